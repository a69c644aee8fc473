/*
 * Lets tests ask the X server directly about windows and the pointer, apart from the connection of
 * the code under test. The one-shot helpers each open a TestConnection, do their requests and
 * close it on return, so they share no display state. Two connections live longer: the one
 * keepX11ServerUp holds, and the watcher's, whose event queue gathers window creations between
 * calls. Where a helper only sends requests, an XSync makes the server process them before the
 * result is used.
 */
#include "Graphics/OpenGL/Tests/X11WindowTestSupport.h"

#include "Graphics/OpenGL/native/LinuxGLPlatform.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>

namespace graphics::test
{
namespace
{

/** A connection for one question, closed after it. */
struct TestConnection
{
    TestConnection()
    {
        LinuxGLPlatform::initialiseXThreads();
        display = XOpenDisplay (nullptr);
    }

    ~TestConnection()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }

    Display* display = nullptr;
};

// Xlib's default handler ends the process on a protocol error such as BadWindow; this one lets the
// failed call simply return 0.
int ignoreTestXError (Display*, XErrorEvent*)   { return 0; }

} // namespace

bool keepX11ServerUp()
{
    // The static initialiser runs once, so a failed open is remembered too and later calls keep
    // returning false.
    static Display* const keeper = [] { LinuxGLPlatform::initialiseXThreads(); return XOpenDisplay (nullptr); }();
    return keeper != nullptr;
}

juce::uint64 makeGoneX11Window()
{
    TestConnection connection;

    if (connection.display == nullptr)
        return 0;

    auto* display = connection.display;
    const auto window = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 1, 1, 0, 0, 0);
    XDestroyWindow (display, window);
    // The round trip ensures the server has handled both the creation and the destruction before
    // the id is handed out.
    XSync (display, False);
    return (juce::uint64) window;
}

X11WindowState readX11WindowState (juce::uint64 window)
{
    X11WindowState state;
    TestConnection connection;

    if (connection.display == nullptr || window == 0)
        return state;

    auto* display = connection.display;
    // The error handler is global to the process, not per connection, so the previous one must be
    // put back before returning.
    auto previous = XSetErrorHandler (ignoreTestXError);
    XWindowAttributes attributes {};

    if (XGetWindowAttributes (display, (Window) window, &attributes) != 0)
    {
        state.exists = true;
        // A window that is mapped under an unmapped ancestor (IsUnviewable) counts as mapped as
        // well.
        state.mapped = attributes.map_state != IsUnmapped;
        state.overrideRedirect = attributes.override_redirect != 0;
        Window child = 0;
        // attributes.x and y are relative to the parent, which may be a window manager's frame;
        // translating the window's own (0, 0) gives its position on the root.
        XTranslateCoordinates (display, (Window) window, attributes.root, 0, 0, &state.x, &state.y, &child);
        state.width = attributes.width;
        state.height = attributes.height;

        char* name = nullptr;

        if (XFetchName (display, (Window) window, &name) != 0 && name != nullptr)
        {
            state.title = juce::String::fromUTF8 (name);
            XFree (name);
        }

        XClassHint hint {};

        if (XGetClassHint (display, (Window) window, &hint) != 0)
        {
            state.className = hint.res_class != nullptr ? juce::String (hint.res_class) : juce::String();
            XFree (hint.res_name);
            XFree (hint.res_class);
        }
    }

    // Errors still on their way must arrive while the ignoring handler is installed, hence the
    // sync before it is replaced.
    XSync (display, False);
    XSetErrorHandler (previous);
    return state;
}

X11WindowCreationWatcher::X11WindowCreationWatcher()
{
    LinuxGLPlatform::initialiseXThreads();
    auto* x = XOpenDisplay (nullptr);

    if (x != nullptr)
    {
        // On the root, this mask reports only its direct children, so windows nested inside others
        // are not heard.
        XSelectInput (x, DefaultRootWindow (x), SubstructureNotifyMask);
        // Once this returns the selection is in force, so a window created right after
        // construction is not missed.
        XSync (x, False);
    }

    display = x;
}

X11WindowCreationWatcher::~X11WindowCreationWatcher()
{
    if (display != nullptr)
        XCloseDisplay (static_cast<Display*> (display));
}

std::vector<X11WindowCreationWatcher::Made> X11WindowCreationWatcher::takeMadeWindows()
{
    std::vector<Made> made;
    auto* x = static_cast<Display*> (display);

    if (x == nullptr)
        return made;

    // Pulls in the events of creations the server has already processed, so the loop below can
    // drain them without blocking.
    XSync (x, False);
    XEvent event;

    while (XCheckTypedEvent (x, CreateNotify, &event))
        made.push_back ({ (juce::uint64) event.xcreatewindow.window, event.xcreatewindow.x, event.xcreatewindow.y,
                          event.xcreatewindow.width, event.xcreatewindow.height });

    return made;
}

bool warpTestPointer (int x, int y)
{
    TestConnection connection;

    if (connection.display == nullptr)
        return false;

    // With None as source the move is unconditional, and with the root as destination x and y are
    // absolute.
    XWarpPointer (connection.display, None, DefaultRootWindow (connection.display), 0, 0, 0, 0, x, y);
    XSync (connection.display, False);
    return true;
}

std::pair<int, int> queryTestPointer()
{
    TestConnection connection;

    if (connection.display == nullptr)
        return { -1, -1 };

    Window root = 0, child = 0;
    int x = -1, y = -1, windowX = 0, windowY = 0;
    unsigned int mask = 0;
    XQueryPointer (connection.display, DefaultRootWindow (connection.display), &root, &child, &x, &y, &windowX, &windowY, &mask);
    return { x, y };
}

bool sendScreenChangeTo (juce::uint64 window)
{
    TestConnection connection;
    int eventBase = 0, errorBase = 0;

    if (connection.display == nullptr || ! XRRQueryExtension (connection.display, &eventBase, &errorBase))
        return false;

    XEvent event {};
    auto& change = reinterpret_cast<XRRScreenChangeNotifyEvent&> (event);
    // The server assigns extension event numbers at run time, so the type is the queried base plus
    // the event's offset.
    change.type = eventBase + RRScreenChangeNotify;
    change.display = connection.display;
    change.window = (Window) window;
    change.root = DefaultRootWindow (connection.display);
    change.width = DisplayWidth (connection.display, DefaultScreen (connection.display));
    change.height = DisplayHeight (connection.display, DefaultScreen (connection.display));
    // An empty event mask delivers the event to the client that created the window, whatever it
    // selected. The result only tells that the event could be encoded, not that it was received.
    const auto sent = XSendEvent (connection.display, (Window) window, False, 0, &event) != 0;
    XSync (connection.display, False);
    return sent;
}

} // namespace graphics::test
