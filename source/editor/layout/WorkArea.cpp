// X11 is reached through the framework's own connection and symbol table.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/layout/WorkArea.h"

namespace
{
    /** The desktop's work area from the root window's _NET_WORKAREA (the current desktop's
        entry), in physical pixels; empty when the property is absent. */
    juce::Rectangle<int> netWorkArea()
    {
       #if JUCE_LINUX || JUCE_BSD
        // Asks only for an existing X11 connection; without one the result is empty and the caller
        // falls back to the display's own area.
        auto* xws = juce::XWindowSystem::getInstanceWithoutCreating();
        auto* x = juce::X11Symbols::getInstance();
        if (xws == nullptr || x == nullptr)
            return {};

        auto* display = xws->getDisplay();
        if (display == nullptr)
            return {};

        // Held until the function returns, so it covers every Xlib call below.
        juce::XWindowSystemUtilities::ScopedXLock lock;
        const auto root = x->xDefaultRootWindow (display);

        // Fills out only when the property has the expected type and format, so callers pass an
        // empty vector and read false as having no value.
        auto readCardinals = [&] (const char* name, long maxItems, std::vector<long>& out)
        {
            // True means look up only: a name nobody has registered gives None and is not created.
            const auto atom = x->xInternAtom (display, name, True);
            if (atom == None)
                return false;

            Atom type = None;
            int format = 0;
            unsigned long count = 0, remaining = 0;
            unsigned char* data = nullptr;
            const int status = x->xGetWindowProperty (display, root, atom, 0, maxItems, False, XA_CARDINAL,
                                                      &type, &format, &count, &remaining, &data);
            // Xlib hands over format 32 data as an array of long, even where long is 64 bits,
            // hence the cast to long below.
            if (status == Success && data != nullptr && type == XA_CARDINAL && format == 32)
                out.assign ((long*) data, (long*) data + count);
            // Xlib allocated the data, so it is freed even when its type was rejected.
            if (data != nullptr)
                x->xFree (data);
            return ! out.empty();
        };

        std::vector<long> area, current;
        // Each desktop takes four values, x, y, width and height, so this reads up to 64 desktops.
        if (! readCardinals ("_NET_WORKAREA", 4 * 64, area) || area.size() < 4)
            return {};

        size_t desktop = 0;
        // With three desktops, index 2 needs element 11 of 12 and is accepted; index 3 would need
        // element 15, so the first entry is used.
        if (readCardinals ("_NET_CURRENT_DESKTOP", 1, current) && (size_t) current[0] * 4 + 3 < area.size())
            desktop = (size_t) current[0];

        return { (int) area[desktop * 4], (int) area[desktop * 4 + 1],
                 (int) area[desktop * 4 + 2], (int) area[desktop * 4 + 3] };
       #else
        return {};
       #endif
    }
}

juce::Rectangle<int> clipToWorkArea (juce::Rectangle<int> displayArea, juce::Rectangle<int> workArea)
{
    const auto clipped = displayArea.getIntersection (workArea);
    return clipped.isEmpty() ? displayArea : clipped;
}

juce::Rectangle<int> desktopWorkArea (juce::Rectangle<int> screenArea)
{
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    // Tries the display under the rectangle, then the primary one, then a fixed size, so the
    // result is usable without a display.
    const auto* display = displays.getDisplayForRect (screenArea);
    if (display == nullptr)
        display = displays.getPrimaryDisplay();
    if (display == nullptr)
        return { 0, 0, 1920, 1080 };

    const auto userArea = display->userArea;
    const auto work = netWorkArea();
    if (work.isEmpty())
        return userArea;

    // _NET_WORKAREA is in physical pixels; the displays are in logical ones.
    const double scale = display->scale > 0 ? display->scale : 1.0;
    // Converted before clipping because both rectangles must be in the same pixels: at scale 2, a
    // width of 3840 becomes 1920.
    const auto logical = work.toDouble() / scale;
    return clipToWorkArea (userArea, logical.toNearestInt());
}
