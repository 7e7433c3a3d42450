#pragma once

#include <QByteArray>
#include <QImage>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

// The X server at DISPLAY, as tests on the real display see and drive it
// through the command line tools of X (xdotool, xwininfo, xprop, import).
// Every function throws std::runtime_error when a tool fails.
namespace RealDisplay {

// Runs program to its end and returns what it wrote to standard output.
QByteArray Tool(const QString& program, const QStringList& arguments, int timeoutMs = 20000);

// The whole screen, in 24-bit colour.
QImage Screenshot();

// The screen inside rect once two screenshots in a row agree: the window
// manager and the program have finished drawing. Throws when it does not
// settle within 20 s.
QImage SettledScreenshot(const QRect& rect);

// Where a top-level window lies: its client area in screen coordinates and
// the frame that the window manager draws around it.
struct TWindowPlace {
    QRect Client;
    QMargins Frame;

    QRect Outer() const { return Client.marginsAdded(Frame); }
};
TWindowPlace WindowPlace(const QString& windowId);

void MovePointer(const QPoint& screenPosition);

// Where the pointer is now.
QPoint PointerPosition();

// Moves the pointer from where it is to screenPosition as a hand does: along
// the straight line, in steps of at most stepPixels, each a motion of its own.
void MovePointerInSteps(const QPoint& screenPosition, int stepPixels = 2);

// Presses and releases the left button where the pointer is.
void Click();

// Makes the window the active one and waits until it is.
void Activate(const QString& windowId);

// Activates the window, then presses each key (xdotool's names, such as
// "Return" or "alt+f") in turn.
void PressKeys(const QString& windowId, const QStringList& keys);

// Whether the window is on the screen. Qt gives a closed window's native
// window up and makes a new one when it shows again: a window gone is not
// viewable.
bool Viewable(const QString& windowId);

// Activates the window and presses Alt+F4, which the window manager turns
// into a close request.
void CloseWindow(const QString& windowId);

} // namespace RealDisplay
