// A window with two splitter bars for a real pointer to hover and drag (driven by
// splitter_drag.sh with xdotool under Xvfb). It writes what it sees, one event a
// line, to the log file named by its first argument, and quits once the file named
// by its second argument appears (or after 40 s):
//
//   bar V|H x y w h          the bars' desktop bounds, once the window shows
//   ready
//   hover V|H 1|0            the framework's mouse-enter and mouse-exit on a bar
//   paint V|H handle|plain   whether a bar painted its handle (on change)
//   cursor SHAPE N WxH NAME  the X server's current cursor, on change: its serial N, the
//                            extent W x H of its opaque pixels and the SHAPE that gives
//                            (wide, tall or other), and its name ("-" without one; cursor
//                            themes name theirs, e.g. sb_h_double_arrow)
//   drag V|H delta at pos    an onDrag delta and the bar's desktop x (V) or y (H) after the layout followed it
//
// The vertical bar is moved inside its panel by each drag; the horizontal bar stays
// put in its panel and the panel itself is moved, so its parent moves under the drag.

#include "look/Palette.h"
#include "look/widgets/SplitterBar.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace
{
    std::FILE* logFile = nullptr;

    void logLine (const juce::String& line)
    {
        if (logFile != nullptr)
        {
            std::fputs ((line + "\n").toRawUTF8(), logFile);
            std::fflush (logFile);
        }
    }

    // The X server's cursor, classified by the extent of its opaque pixels: the
    // left-right resize arrow is clearly wider than tall, the up-down one taller
    // than wide; the cursor's name, when a theme gave it one, says the same.
    class XCursorProbe
    {
    public:
        XCursorProbe()
        {
            display = XOpenDisplay (nullptr);
            int eventBase = 0, errorBase = 0;
            if (display != nullptr && ! XFixesQueryExtension (display, &eventBase, &errorBase))
            {
                XCloseDisplay (display);
                display = nullptr;
            }
        }

        ~XCursorProbe()
        {
            if (display != nullptr)
                XCloseDisplay (display);
        }

        /** The current cursor's shape and serial number (a new number for every cursor the server makes). */
        juce::String describe() const
        {
            if (display == nullptr)
                return "unavailable";

            auto* image = XFixesGetCursorImage (display);
            if (image == nullptr)
                return "unavailable";

            const auto serial = juce::String ((juce::int64) image->cursor_serial);
            const auto name = juce::String (image->name != nullptr && image->name[0] != 0 ? image->name : "-");

            int left = image->width, right = -1, top = image->height, bottom = -1;
            for (int y = 0; y < image->height; ++y)
                for (int x = 0; x < image->width; ++x)
                    if (((image->pixels[y * image->width + x] >> 24) & 0xFF) > 0x40)
                    {
                        left = std::min (left, x);
                        right = std::max (right, x);
                        top = std::min (top, y);
                        bottom = std::max (bottom, y);
                    }

            XFree (image);

            if (right < 0)
                return "other " + serial + " 0x0 " + name;

            const auto w = right - left + 1, h = bottom - top + 1;
            return juce::String (w * 4 >= h * 5 ? "wide " : h * 4 >= w * 5 ? "tall " : "other ") + serial
                   + " " + juce::String (w) + "x" + juce::String (h) + " " + name;
        }

    private:
        Display* display = nullptr;
    };

    // The framework installs its forgiving X error handlers only for an application
    // object of its own; without one, Xlib's default handler would end the program at
    // the first harmless error (the window properties that a server without a window
    // manager does not know).
    int ignoreXError (Display*, XErrorEvent*)   { return 0; }

    class LoggedBar : public SplitterBar
    {
    public:
        LoggedBar (int barOrientation, juce::String nameToUse) : SplitterBar (barOrientation), tag (nameToUse) {}

        void mouseEnter (const juce::MouseEvent&) override  { logLine ("hover " + tag + " 1"); }
        void mouseExit (const juce::MouseEvent&) override   { logLine ("hover " + tag + " 0"); }

        void paint (juce::Graphics& g) override
        {
            SplitterBar::paint (g);
            const auto handle = isMouseOverOrDragging();
            if (handle != lastPaintedHandle)
                logLine ("paint " + tag + (handle ? " handle" : " plain"));
            lastPaintedHandle = handle;
        }

        const juce::String tag;

    private:
        int lastPaintedHandle = -1;
    };

    class Content : public juce::Component, private juce::Timer
    {
    public:
        explicit Content (juce::File doneFile) : done (doneFile)
        {
            setSize (420, 320);
            addAndMakeVisible (topPanel);
            addAndMakeVisible (bottomPanel);
            topPanel.addAndMakeVisible (vertical);
            bottomPanel.addAndMakeVisible (horizontal);

            vertical.onDrag = [this] (int delta)
            {
                splitX += delta;
                resized();
                logLine ("drag V " + juce::String (delta) + " at " + juce::String (vertical.getScreenX()));
            };

            horizontal.onDrag = [this] (int delta)
            {
                panelY += delta;
                resized();
                logLine ("drag H " + juce::String (delta) + " at " + juce::String (horizontal.getScreenY()));
            };

            startTimer (10);
        }

        void paint (juce::Graphics& g) override   { g.fillAll (Palette::background); }

        void resized() override
        {
            topPanel.setBounds (0, 0, getWidth(), 150);
            vertical.setBounds (splitX, 0, 8, 150);
            bottomPanel.setBounds (0, panelY, getWidth(), 100);
            horizontal.setBounds (0, 40, getWidth(), 8);
        }

        int exitCode = 0;

    private:
        void timerCallback() override
        {
            if (! announced && isShowing() && getPeer() != nullptr)
            {
                for (auto* bar : { &vertical, &horizontal })
                {
                    const auto b = bar->getScreenBounds();
                    logLine ("bar " + bar->tag + " " + juce::String (b.getX()) + " " + juce::String (b.getY()) + " "
                             + juce::String (b.getWidth()) + " " + juce::String (b.getHeight()));
                }
                logLine ("ready");
                announced = true;
            }

            if (const auto shape = cursor.describe(); shape != lastShape)
            {
                logLine ("cursor " + shape);
                lastShape = shape;
            }

            if (done.existsAsFile() || juce::Time::getMillisecondCounter() - started > 40000)
            {
                if (! done.existsAsFile())
                {
                    logLine ("timeout");
                    exitCode = 2;
                }
                stopTimer();
                juce::MessageManager::getInstance()->stopDispatchLoop();
            }
        }

        juce::File done;
        juce::Component topPanel, bottomPanel;
        LoggedBar vertical { 1, "V" }, horizontal { 0, "H" };
        int splitX = 200, panelY = 170;
        bool announced = false;
        XCursorProbe cursor;
        juce::String lastShape;
        const juce::uint32 started = juce::Time::getMillisecondCounter();
    };

    class TestWindow : public juce::DocumentWindow
    {
    public:
        explicit TestWindow (Content* content)
            : juce::DocumentWindow ("Splitter Window Test", Palette::background, 0)
        {
            setContentOwned (content, true);
            setTopLeftPosition (200, 150);
            setVisible (true);
        }
    };
}

int main (int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf (stderr, "usage: %s LOG-FILE DONE-FILE\n", argv[0]);
        return 64;
    }

    logFile = std::fopen (argv[1], "w");
    if (logFile == nullptr)
        return 65;

    XSetErrorHandler (ignoreXError);

    int rc = 0;
    {
        juce::ScopedJuceInitialiser_GUI gui;
        auto* content = new Content (juce::File (juce::String (argv[2])));
        auto window = std::make_unique<TestWindow> (content);
        juce::MessageManager::getInstance()->runDispatchLoop();
        rc = content->exitCode;
        window = nullptr;
    }

    logLine ("end");
    std::fclose (logFile);
    return rc;
}
