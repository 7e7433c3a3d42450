#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include "RealDisplay.h"
#include "RunningProgram.h"

#include <optional>
#include <string>
#include <vector>

// What the running program shows on the real display, as tests find and
// drive it: the board image on the main window and the popup windows' buttons.
namespace ProgramOnScreen {

// The board image's size, as the program's embedded form description sets it.
QSize BoardSize();

// The photograph as the board image draws it: stretched to its size.
QImage BoardPhoto();

// The rings of the main window's board, by the names of their highlights,
// and where each lies on the board image, as the program's embedded form
// description places them, in its order.
struct TRingPlace {
    std::string Name;
    QRect Bounds;
};
const std::vector<TRingPlace>& RingPlaces();
// Where the highlight of that name lies on the board image; throws
// std::runtime_error for a name that is no ring's.
QRect RingBounds(const QString& highlightName);

// A settings ring's resting look over background, the photograph beneath it,
// as the program blends it.
QImage RestLookOver(const QImage& background);

// Moves the pointer to the bottom-right pixel of a screen of screenSize (the
// test's own screen when none is given), out of every window's way, so that
// no ring is hovered while the program starts; returns where it rests.
QPoint ParkPointer(QSize screenSize = QSize());

// Waits for the program's main window and for the help window that comes up
// over it at start, and closes the help window with Alt+F4, which only hides
// it (Enter would press Start and begin the walk). Returns the main window.
QString MainWindowWithHelpClosed(TRunningProgram& program);

// Where the board image's top-left corner may be on the screen: it stands
// centred on the main window's outer size, in the coordinates of the client
// area below the menu bar, whose height is the one unknown. One place for each
// menu bar height from 0 to 100 pixels, in that order.
std::vector<QPoint> BoardOrigins(const RealDisplay::TWindowPlace& mainWindow);

// Where the board image's top-left corner is on the screen: the first of its
// origins at which the photograph's top-left quarter, which no highlight
// covers, is painted. Waits up to 15 s for it.
std::optional<QPoint> FindBoard(const QString& mainWindow);

// Clicks a popup window's button in the row at the bottom of its client area:
// Previous at the left, Next in the middle, Done at the right.
enum class TPopupButton { Previous, Next, Done };
void ClickPopupButton(const QString& popup, TPopupButton button);

} // namespace ProgramOnScreen
