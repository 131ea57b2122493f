// Asks the window with the given title to close, as a window manager does
// when its close button is pressed: a WM_DELETE_WINDOW client message. The
// end-to-end test runs under Xvfb without a window manager, so the program's
// windows are the root window's direct children.
//
// usage: close-window TITLE   (exit status 1 when no such window exists)

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::string window_title(Display* display, Window window)
{
    XTextProperty property {};
    if (!XGetWMName(display, window, &property) || !property.value)
        return {};
    std::string title(reinterpret_cast<char const*>(property.value), property.nitems);
    XFree(property.value);
    return title;
}

Window find_window(Display* display, std::string const& title)
{
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return 0;
    for (unsigned index = 0; index < count && !found; ++index) {
        if (window_title(display, children[index]) == title)
            found = children[index];
    }
    XFree(children);
    return found;
}

}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: close-window TITLE\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "close-window: no X display\n");
        return 2;
    }
    Window const window = find_window(display, argv[1]);
    if (!window) {
        std::fprintf(stderr, "close-window: no window titled %s\n", argv[1]);
        XCloseDisplay(display);
        return 1;
    }
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
    XCloseDisplay(display);
    return 0;
}
