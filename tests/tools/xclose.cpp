// Sends WM_DELETE_WINDOW to the first top-level window whose name matches,
// as a window manager does when the user closes a window.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstring>

// Searches depth first, testing a window before its children, and returns 0 when no name in the
// tree matches exactly.
static Window findByName (Display* d, Window w, const char* name)
{
    char* windowName = nullptr;
    if (XFetchName (d, w, &windowName) && windowName != nullptr)
    {
        const bool match = std::strcmp (windowName, name) == 0;
        XFree (windowName);
        if (match)
            return w;
    }

    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (XQueryTree (d, w, &root, &parent, &children, &count))
    {
        // The loop stops at the first match, yet the child list is still freed below because Xlib
        // allocated it for the caller.
        for (unsigned int i = 0; i < count && found == 0; ++i)
            found = findByName (d, children[i], name);
        if (children != nullptr)
            XFree (children);
    }
    return found;
}

int main (int argc, char** argv)
{
    // Exit codes tell the outcomes apart: 2 for a missing argument, 3 for no display, 1 for no
    // matching window. 0 means the request was sent, not that the window has closed.
    if (argc < 2)
    {
        std::fprintf (stderr, "usage: kavelo-xclose WINDOW-NAME\n");
        return 2;
    }

    Display* d = XOpenDisplay (nullptr);
    if (d == nullptr)
        return 3;

    const Window w = findByName (d, DefaultRootWindow (d), argv[1]);
    if (w == 0)
    {
        XCloseDisplay (d);
        return 1;
    }

    XEvent e {};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom (d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = (long) XInternAtom (d, "WM_DELETE_WINDOW", False);
    e.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window.
    XSendEvent (d, w, False, NoEventMask, &e);
    XFlush (d);
    XCloseDisplay (d);
    return 0;
}
