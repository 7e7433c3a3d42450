/*
 * Reads and changes the window properties by which an X11 window manager decides how to treat a
 * window, using the xcb connection that Qt already holds. What has to be in place when a window
 * appears is written straight into its properties, so those functions must run before it is
 * mapped. For a mapped window a client message to the root window asks the window manager instead.
 * The readers wait for the server's reply and fall back to a neutral answer when there is none.
 * Without an X11 connection the functions do nothing or return that neutral answer.
 */
#include "platform/X11WindowState.h"

#include <QGuiApplication>
#include <QHash>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace X11WindowState {
namespace {

// Null before the application object exists and on a platform other than X11, such as Wayland. The
// connection belongs to Qt, so it must not be closed here.
xcb_connection_t* Connection() {
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// Atoms are interned once: each look-up is a round trip to the server.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    // Shared by all callers and not locked, so these functions must stay on one thread.
    static QHash<QByteArray, xcb_atom_t> interned;
    const QByteArray key(name);
    if (const auto found = interned.constFind(key); found != interned.constEnd())
        return *found;
    // The 0 lets the server create an atom that nobody has named yet, so an unknown name still
    // yields a usable atom.
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, uint16_t(key.size()), name);
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    // A failed look-up is not stored, so the next call asks the server again.
    if (!reply)
        return xcb_atom_t(XCB_ATOM_NONE);
    interned.insert(key, reply->atom);
    return reply->atom;
}

// Reads a property that holds a list of atoms, at most 1024 of them.
std::vector<xcb_atom_t> AtomList(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property) {
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, window, property, XCB_ATOM_ATOM, 0, 1024);
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    // A property that is not set also gets a reply, with format 0 and no type, and so counts as an
    // empty list.
    if (!reply || reply->format != 32 || reply->type != XCB_ATOM_ATOM)
        return {};
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes and an atom takes 4: a value of 12 bytes gives 3 atoms.
    return std::vector<xcb_atom_t>(atoms, atoms + xcb_get_property_value_length(reply.get()) / 4);
}

// The root window of the first screen in the server's list.
xcb_window_t RootOf(xcb_connection_t* connection) {
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

// The states of a window that the main window owns.
std::vector<const char*> OwnedStates(const QWindow* window) {
    std::vector<const char*> owned{"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"};
    if (window->flags() & Qt::WindowStaysOnTopHint)
        owned.insert(owned.end(), {"_NET_WM_STATE_ABOVE", "_NET_WM_STATE_STAYS_ON_TOP"});
    return owned;
}

// Asks the window manager to add a state to a mapped window or take it off.
void ChangeState(xcb_connection_t* connection, const QWindow* window, bool add, const char* state) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window->winId());
    message.type = Atom(connection, "_NET_WM_STATE");
    // 1 adds the state and 0 removes it. The next field names the state; the one after stays 0,
    // since a message could carry a second state.
    message.data.data32[0] = add ? 1 : 0;
    message.data.data32[1] = Atom(connection, state);
    message.data.data32[3] = 1; // from a normal application
    // Window managers listen on the root window under these two masks; the window meant is the one
    // named inside the message.
    xcb_send_event(connection, 0, RootOf(connection),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
}

} // namespace

bool Available() {
    return Connection() != nullptr;
}

void OwnedStatesBeforeMapping(QWindow* window) {
    xcb_connection_t* connection = Connection();
    if (!connection || !window)
        return;
    const xcb_atom_t netWmState = Atom(connection, "_NET_WM_STATE");
    // The property is replaced as a whole below, so states already set are read first and kept. A
    // list with only a modal state, for example, ends up with three entries, or five for a window
    // that stays on top.
    std::vector<xcb_atom_t> states = AtomList(connection, xcb_window_t(window->winId()), netWmState);
    for (const char* name : OwnedStates(window)) {
        const xcb_atom_t state = Atom(connection, name);
        if (std::find(states.begin(), states.end(), state) == states.end())
            states.push_back(state);
    }
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()), netWmState,
                        XCB_ATOM_ATOM, 32, uint32_t(states.size()), states.data());
    // xcb buffers requests; without the flush this one could reach the server after the window is
    // mapped.
    xcb_flush(connection);
}

// A user time of 0 tells the window manager not to give the window focus when it is mapped.
void NoFocusBeforeMapping(QWindow* window) {
    xcb_connection_t* connection = Connection();
    if (!connection || !window)
        return;
    // A window may keep its user time on a separate window that this property names; the time must
    // then be written there, as window managers look for it there.
    auto target = xcb_window_t(window->winId());
    const xcb_get_property_cookie_t cookie = xcb_get_property(
        connection, 0, target, Atom(connection, "_NET_WM_USER_TIME_WINDOW"), XCB_ATOM_WINDOW, 0, 1);
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply.get()) >= 4)
        target = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
    const uint32_t never = 0;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, target, Atom(connection, "_NET_WM_USER_TIME"),
                        XCB_ATOM_CARDINAL, 32, 1, &never);
    xcb_flush(connection);
}

void AskForOwnedStates(QWindow* window) {
    xcb_connection_t* connection = Connection();
    if (!connection || !window)
        return;
    // Asked whatever the property lists: it may list what the program wrote
    // and not what the window manager took.
    for (const char* name : OwnedStates(window))
        ChangeState(connection, window, true, name);
    // A window manager may set this state on a window that it showed without focus.
    ChangeState(connection, window, false, "_NET_WM_STATE_DEMANDS_ATTENTION");
    xcb_flush(connection);
}

// Returns the window that a map event is about, or 0, which is no window's id, for any other
// event. The top bit only marks an event sent by another client, so it is masked off: 0x93 counts
// as 0x13, a map event.
unsigned long MappedWindow(const void* event) {
    const auto* generic = static_cast<const xcb_generic_event_t*>(event);
    if ((generic->response_type & ~0x80) != XCB_MAP_NOTIFY)
        return 0;
    return static_cast<const xcb_map_notify_event_t*>(event)->window;
}

void OwnerBeforeMapping(QWindow* window, const QWindow* owner) {
    xcb_connection_t* connection = Connection();
    if (!connection || !window || !owner)
        return;
    const auto ownerId = xcb_window_t(owner->winId());
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()),
                        XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &ownerId);
    xcb_flush(connection);
}

// Replaces the whole list of types, so that the ordinary one is the only one left.
void OrdinaryTypeBeforeMapping(QWindow* window) {
    xcb_connection_t* connection = Connection();
    if (!connection || !window)
        return;
    const xcb_atom_t normal = Atom(connection, "_NET_WM_WINDOW_TYPE_NORMAL");
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()),
                        Atom(connection, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &normal);
    xcb_flush(connection);
}

// The property lists left, right, top and bottom in device pixels, while QMargins takes left, top,
// right, bottom. With a ratio of 2, the values 2, 2, 56, 4 become left 1, top 28, right 1, bottom
// 2.
std::optional<QMargins> FrameExtents(const QWindow* window) {
    xcb_connection_t* connection = Connection();
    if (!connection || !window)
        return std::nullopt;
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, xcb_window_t(window->winId()), Atom(connection, "_NET_FRAME_EXTENTS"),
                         XCB_ATOM_CARDINAL, 0, 4);
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    // Four values of 4 bytes each; a window that has no frame extents yet gives nullopt.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 16)
        return std::nullopt;
    const auto* extents = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    const qreal ratio = window->devicePixelRatio();
    const auto logical = [ratio](uint32_t pixels) { return qRound(qreal(pixels) / ratio); };
    // Left, right, top, bottom.
    return QMargins(logical(extents[0]), logical(extents[2]), logical(extents[1]), logical(extents[3]));
}

bool IsPropertyChange(const void* event, unsigned long window, const char* property) {
    xcb_connection_t* connection = Connection();
    const auto* generic = static_cast<const xcb_generic_event_t*>(event);
    if (!connection || !window || (generic->response_type & ~0x80) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto* notify = static_cast<const xcb_property_notify_event_t*>(event);
    return notify->window == xcb_window_t(window) && notify->atom == Atom(connection, property);
}

// The window manager keeps WM_STATE on the windows it manages. True also when there is nothing to
// wait for: no connection, no native window or no such property.
bool Withdrawn(const QWindow* window) {
    xcb_connection_t* connection = Connection();
    // The handle is checked before winId, which would create a native window just to answer the
    // question.
    if (!connection || !window || !window->handle())
        return true;
    const xcb_atom_t wmState = Atom(connection, "WM_STATE");
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, xcb_window_t(window->winId()), wmState, wmState, 0, 1);
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return true;
    constexpr uint32_t withdrawnState = 0; // as ICCCM numbers the states
    return *static_cast<const uint32_t*>(xcb_get_property_value(reply.get())) == withdrawnState;
}

// Returns -1 both when the desktop is unknown and when the window is on all desktops (0xFFFFFFFF).
// SetDesktop ignores negative numbers, so a result can be handed on to it unchecked.
int Desktop(const QWindow* window) {
    xcb_connection_t* connection = Connection();
    if (!connection || !window)
        return -1;
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, xcb_window_t(window->winId()), Atom(connection, "_NET_WM_DESKTOP"),
                         XCB_ATOM_CARDINAL, 0, 1);
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return -1;
    const uint32_t desktop = *static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    return desktop == 0xFFFFFFFFu ? -1 : int(desktop);
}

// Works before and after mapping: the property serves a window still to be mapped, the message one
// that already is.
void SetDesktop(QWindow* window, int desktop) {
    xcb_connection_t* connection = Connection();
    if (!connection || !window || desktop < 0)
        return;
    const auto id = xcb_window_t(window->winId());
    const xcb_atom_t netWmDesktop = Atom(connection, "_NET_WM_DESKTOP");
    const auto value = uint32_t(desktop);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, netWmDesktop, XCB_ATOM_CARDINAL, 32, 1,
                        &value);
    // A mapped window is the window manager's: it moves it on request.
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = netWmDesktop;
    message.data.data32[0] = value;
    message.data.data32[1] = 1; // from a normal application
    xcb_send_event(connection, 0, RootOf(connection),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
}

} // namespace X11WindowState
