#pragma once

#include <QMargins>

#include <optional>

class QWindow;

// The few window manager hints of the X11 desktop conventions that Qt gives
// no API for, written on the program's own windows. Every function does
// nothing on another platform.
namespace X11WindowState {

// Whether the application runs on the X11 backend.
bool Available();

// Adds "not in the task list" and "not in the pager" to the window's
// _NET_WM_STATE, and "above" for a window that stays on top. Only a window
// that is not mapped yet takes them this way: Qt keeps the states that it
// finds there when it maps the window.
void OwnedStatesBeforeMapping(QWindow* window);

// Asks the window manager not to give the window the focus when it maps
// it: the time of the user's last action in it is 0 (_NET_WM_USER_TIME,
// on the window that Qt keeps it on).
void NoFocusBeforeMapping(QWindow* window);

// Asks the window manager, for a mapped window, for the states that
// OwnedStatesBeforeMapping writes, and to take "demands attention" off it.
void AskForOwnedStates(QWindow* window);

// The window that the event, an xcb_generic_event_t, tells was mapped; 0
// for any other event.
unsigned long MappedWindow(const void* event);

// Names owner as the window's owner (WM_TRANSIENT_FOR) on a window that is
// not mapped yet. Qt writes it itself only when it shows the window.
void OwnerBeforeMapping(QWindow* window, const QWindow* owner);

// Makes the window an ordinary one (_NET_WM_WINDOW_TYPE_NORMAL) to the
// window manager, whatever type Qt wrote for it. Qt puts a type it finds on
// the window first when it writes the type again, so the type stays.
void OrdinaryTypeBeforeMapping(QWindow* window);

// The frame that the window manager last wrote that it draws around the
// window (_NET_FRAME_EXTENTS), in the window's device-independent pixels;
// none where it wrote none.
std::optional<QMargins> FrameExtents(const QWindow* window);

// Whether the event, an xcb_generic_event_t, tells that the property of
// that name changed on the window.
bool IsPropertyChange(const void* event, unsigned long window, const char* property);

// Whether the window manager has let the window go (its WM_STATE is gone or
// says withdrawn), as it does a while after the program hid it. Until
// then, it may yet drop the states written for the window's next map.
bool Withdrawn(const QWindow* window);

// The workspace (_NET_WM_DESKTOP) that the window manager shows the window
// on, or -1 when none is set or the window is on every workspace.
int Desktop(const QWindow* window);

// Asks for the window to be put on that workspace: set on a window that is
// not mapped yet, and asked of the window manager once it is.
void SetDesktop(QWindow* window, int desktop);

} // namespace X11WindowState
