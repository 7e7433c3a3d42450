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

// Whether the event, an xcb_generic_event_t, tells that the window manager
// wrote a new _NET_FRAME_EXTENTS on the window.
bool IsFrameExtentsChange(const void* event, unsigned long window);

// The workspace (_NET_WM_DESKTOP) that the window manager shows the window
// on, or -1 when none is set or the window is on every workspace.
int Desktop(const QWindow* window);

// Asks for the window to be put on that workspace: set on a window that is
// not mapped yet, and asked of the window manager once it is.
void SetDesktop(QWindow* window, int desktop);

} // namespace X11WindowState
