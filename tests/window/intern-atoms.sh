#!/usr/bin/env bash
# Interns the window-manager atoms on a bare X server, as a desktop's window manager
# would have: the framework looks some of them up without creating them (WM_PROTOCOLS
# among them) and then sends property changes that the server refuses, which ends the
# program. Atoms live as long as the server.
exec python3 - <<'PY'
import ctypes, ctypes.util, sys
names = """WM_PROTOCOLS WM_TAKE_FOCUS WM_DELETE_WINDOW _NET_WM_PING WM_CHANGE_STATE WM_STATE
_NET_WM_WINDOW_TYPE _NET_WM_WINDOW_TYPE_NORMAL _NET_WM_WINDOW_TYPE_COMBO _NET_WM_STATE
_NET_WM_STATE_HIDDEN _NET_WM_STATE_SKIP_TASKBAR _NET_WM_STATE_ABOVE _NET_WM_STATE_FULLSCREEN
_MOTIF_WM_HINTS _NET_WM_ALLOWED_ACTIONS _NET_WM_ACTION_RESIZE _NET_WM_ACTION_FULLSCREEN
_NET_WM_ACTION_MINIMIZE _NET_WM_ACTION_CLOSE _NET_FRAME_EXTENTS""".split()
x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
display = x11.XOpenDisplay(None)
if not display:
    sys.exit("intern-atoms: no X display")
for name in names:
    x11.XInternAtom(display, name.encode(), 0)
x11.XCloseDisplay(display)
PY
