// The editor in a real window on the build's virtual display, its four splitters dragged
// by the X pointer (XTest) in steps of 20 px, 100 px out and back. After each step the
// window's pixels, as the X server holds them, are compared with the editor painted
// afresh at the same layout: a part of the window that a layout change moved but nothing
// repainted shows up as a difference. The input is silent and the oscilloscope shows a
// 50 ms trace, so that no view moves on its own.
//
//   KaveloRepaintWindow ARTIFACT-DIR
//
// Writes a line per check to ARTIFACT-DIR/repaint_window.log and, at the first check that
// differs, the screen, the fresh paint and their difference as PNGs; the window after the
// last check is saved as repaint_window.png. Exit code 0 when every check matched.

#include "editor/KaveloAudioProcessorEditor.h"
#include "engine/KaveloAudioProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace
{
    // The framework installs its forgiving X error handlers only for an application
    // object of its own; without one, Xlib's default handler would end the program at
    // the first harmless error (window properties that a bare server does not know).
    int ignoreXError (Display*, XErrorEvent*)   { return 0; }

    void setParameter (KaveloAudioProcessor& p, const char* id, float value)
    {
        auto* param = p.parameters.getParameter (id);
        param->setValueNotifyingHost (param->convertTo0to1 (value));
    }

    /** The pointer and the screen of the X server, on a connection of our own. */
    class XScreen
    {
    public:
        XScreen() : display (XOpenDisplay (nullptr)) {}
        ~XScreen() { if (display != nullptr) XCloseDisplay (display); }

        bool isOpen() const noexcept { return display != nullptr; }

        void moveTo (juce::Point<int> p)
        {
            XTestFakeMotionEvent (display, -1, p.x, p.y, CurrentTime);
            XSync (display, False);
        }

        void button (bool down)
        {
            XTestFakeButtonEvent (display, 1, down ? True : False, CurrentTime);
            XSync (display, False);
        }

        /** The screen's pixels in an area, as an RGB image. */
        juce::Image grab (juce::Rectangle<int> area)
        {
            juce::Image result (juce::Image::RGB, area.getWidth(), area.getHeight(), true);
            XSync (display, False);
            auto* xi = XGetImage (display, DefaultRootWindow (display), area.getX(), area.getY(),
                                  (unsigned) area.getWidth(), (unsigned) area.getHeight(), AllPlanes, ZPixmap);
            if (xi == nullptr)
                return {};

            auto channel = [] (unsigned long pixel, unsigned long mask)
            {
                int shift = 0;
                while (mask != 0 && (mask & 1) == 0) { mask >>= 1; ++shift; }
                return (juce::uint8) (((pixel >> shift) & mask) * 255 / (mask == 0 ? 1 : mask));
            };

            for (int y = 0; y < area.getHeight(); ++y)
                for (int x = 0; x < area.getWidth(); ++x)
                {
                    const auto p = XGetPixel (xi, x, y);
                    result.setPixelAt (x, y, juce::Colour (channel (p, xi->red_mask), channel (p, xi->green_mask),
                                                           channel (p, xi->blue_mask)));
                }
            XDestroyImage (xi);
            return result;
        }

    private:
        Display* display = nullptr;
    };

    struct Difference
    {
        int pixels = 0;
        juce::Rectangle<int> bounds;
        juce::Image picture;
    };

    /** Pixels whose colour differs by more than a trace of rounding in any channel. */
    Difference compare (const juce::Image& screen, const juce::Image& fresh)
    {
        Difference d;
        d.picture = juce::Image (juce::Image::RGB, screen.getWidth(), screen.getHeight(), true);
        for (int y = 0; y < screen.getHeight(); ++y)
            for (int x = 0; x < screen.getWidth(); ++x)
            {
                const auto a = screen.getPixelAt (x, y), b = fresh.getPixelAt (x, y);
                const int delta = std::max ({ std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                                              std::abs (a.getBlue() - b.getBlue()) });
                if (delta > 6)
                {
                    ++d.pixels;
                    d.bounds = d.bounds.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : d.bounds.getUnion ({ x, y, 1, 1 });
                    d.picture.setPixelAt (x, y, juce::Colours::white);
                }
            }
        return d;
    }

    /** Runs the steps one by one on the message thread, each after its own delay. */
    class Script : private juce::Timer
    {
    public:
        struct Step
        {
            int delayMs;
            std::function<void()> action;
        };

        void add (int delayMs, std::function<void()> action) { steps.push_back ({ delayMs, std::move (action) }); }

        void run (std::function<void()> whenDone)
        {
            done = std::move (whenDone);
            next = 0;
            startTimer (steps.empty() ? 1 : steps.front().delayMs);
        }

    private:
        void timerCallback() override
        {
            stopTimer();
            steps[next].action();
            if (++next < steps.size())
                startTimer (std::max (1, steps[next].delayMs));
            else
                done();
        }

        std::vector<Step> steps;
        size_t next = 0;
        std::function<void()> done;
    };

    class RepaintCheck
    {
    public:
        RepaintCheck (juce::File artifactDirectory)
            : out (artifactDirectory), log (artifactDirectory.getChildFile ("repaint_window.log"))
        {
            log.replaceWithText ("");
            setParameter (processor, "scopeMs", 50.0f);   // a triggered trace, flat in silence

            window = std::make_unique<juce::DocumentWindow> ("Kavelo Suite Repaint Test", juce::Colours::black, 0);
            window->setUsingNativeTitleBar (false);
            window->setContentNonOwned (&editor, true);
            window->setTopLeftPosition (80, 60);
            window->setVisible (true);
        }

        ~RepaintCheck()
        {
            window->clearContentComponent();
        }

        bool start()
        {
            if (! screen.isOpen())
            {
                note ("no X display");
                return false;
            }

            // The views' glides come to rest; then one whole repaint, so that every check
            // starts from a window painted at its present state. (The first paint of a few
            // controls' texts comes out a shade different, in anti-aliasing only, from every
            // later paint of the same text: that is not what this test is about.)
            script.add (2000, [this] { editor.repaint(); });
            script.add (500, [this] { check ("settled"); });
            for (auto* bar : { &editor.meterSplitter, &editor.spectrumSplitter, &editor.scopeSplitter })
                dragInSteps (*bar);

            // Side by side: spectrum and spectrogram share the top panel, with a splitter between.
            // The spectrogram stays frozen: its time labels follow the measured frame interval,
            // which moves from frame to frame.
            script.add (100, [this]
            {
                setParameter (processor, "sgFreeze", 1.0f);
                setParameter (processor, "spectrogram", 1.0f);
                setParameter (processor, "sgSplit", 1.0f);
            });
            script.add (800, [this] { check ("side by side"); });
            dragInSteps (editor.spectrogramSplitter);

            script.add (100, [this]
            {
                const auto picture = screen.grab (editorArea());
                juce::PNGImageFormat png;
                if (auto stream = out.getChildFile ("repaint_window.png").createOutputStream())
                {
                    stream->setPosition (0);
                    stream->truncate();
                    png.writeImageToStream (picture, *stream);
                }
            });

            script.run ([this]
            {
                note (juce::String (checks) + " checks, " + juce::String (failures) + " with stale pixels");
                juce::MessageManager::getInstance()->stopDispatchLoop();
            });
            return true;
        }

        int failures = 0;

    private:
        juce::Rectangle<int> editorArea() const { return editor.getScreenBounds(); }

        void dragInSteps (SplitterBar& bar)
        {
            auto* b = &bar;
            const auto name = b == &editor.meterSplitter ? juce::String ("meter")
                            : b == &editor.spectrumSplitter ? juce::String ("spectrum")
                            : b == &editor.scopeSplitter ? juce::String ("scope") : juce::String ("spectrogram");
            auto origin = std::make_shared<juce::Point<int>>();

            script.add (200, [this, b, origin]
            {
                *origin = b->getScreenBounds().getCentre();
                screen.moveTo (*origin);
            });
            script.add (150, [this] { screen.button (true); });

            const bool alongX = b->getOrientation() == 1;
            const int offsets[] { -20, -40, -60, -80, -100, -80, -60, -40, -20, 0 };
            for (int offset : offsets)
            {
                script.add (120, [this, origin, offset, alongX]
                {
                    screen.moveTo (*origin + (alongX ? juce::Point<int> (offset, 0) : juce::Point<int> (0, offset)));
                });
                script.add (250, [this, name, offset] { check (name + " splitter at " + juce::String (offset) + " px"); });
            }
            script.add (100, [this] { screen.button (false); });
            script.add (250, [this, name] { check (name + " splitter released"); });
        }

        void check (const juce::String& what)
        {
            // A busy server may show the last blit a little late, so a difference gets a few
            // more looks; stale pixels stay whatever the wait.
            const auto fresh = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
            juce::Image screenPicture;
            Difference d;
            for (int attempt = 0; attempt < 6; ++attempt)
            {
                if (auto* peer = editor.getPeer())
                    peer->performAnyPendingRepaintsNow();
                juce::Thread::sleep (60 + 100 * attempt);   // the blit reaches the server

                screenPicture = screen.grab (editorArea());
                if (! screenPicture.isValid() || screenPicture.getWidth() != fresh.getWidth())
                    continue;
                d = compare (screenPicture, fresh);
                if (d.pixels == 0)
                    break;
            }
            ++checks;

            if (! screenPicture.isValid() || screenPicture.getWidth() != fresh.getWidth())
            {
                ++failures;
                note (what + ": no picture of the window");
                return;
            }

            note (what + ": " + juce::String (d.pixels) + " pixels differ" + (d.pixels > 0 ? " in " + d.bounds.toString() : juce::String()));
            if (d.pixels == 0)
                return;

            if (failures++ == 0)
            {
                save (screenPicture, "repaint_window_screen.png");
                save (fresh, "repaint_window_fresh.png");
                save (d.picture, "repaint_window_difference.png");
            }
        }

        void save (const juce::Image& image, const juce::String& name)
        {
            const auto file = out.getChildFile (name);
            file.deleteFile();
            if (auto stream = file.createOutputStream())
                juce::PNGImageFormat().writeImageToStream (image, *stream);
        }

        void note (const juce::String& line)
        {
            log.appendText (line + "\n");
            std::printf ("%s\n", line.toRawUTF8());
            std::fflush (stdout);
        }

        juce::File out, log;
        KaveloAudioProcessor processor;
        KaveloAudioProcessorEditor editor { processor };
        std::unique_ptr<juce::DocumentWindow> window;
        XScreen screen;
        Script script;
        int checks = 0;
    };
}

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf (stderr, "usage: %s ARTIFACT-DIR\n", argv[0]);
        return 64;
    }

    XSetErrorHandler (ignoreXError);

    int rc = 0;
    {
        juce::ScopedJuceInitialiser_GUI gui;
        const juce::File out (juce::File::getCurrentWorkingDirectory().getChildFile (juce::String (argv[1])));
        out.createDirectory();

        auto check = std::make_unique<RepaintCheck> (out);
        if (check->start())
            juce::MessageManager::getInstance()->runDispatchLoop();
        else
            rc = 2;
        rc = rc != 0 ? rc : (check->failures > 0 ? 1 : 0);
        check = nullptr;
    }
    return rc;
}
