#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include "RunningProgram.h"

#include <optional>
#include <vector>

// What the running program shows on the real display, as tests find and
// drive it: the board image on the main window and the popup windows' buttons.
namespace ProgramOnScreen {

inline const QSize BoardSize(600, 542);

// The photograph as the board image draws it: stretched to its size.
QImage BoardPhoto();

// The rings of the main window's board, by the names of their highlights,
// and where each lies on the board image.
struct TRingPlace {
    const char* Name;
    QRect Bounds;
};
const std::vector<TRingPlace>& RingPlaces();
// Where the highlight of that name lies on the board image; throws
// std::invalid_argument for a name that is no ring's.
QRect RingBounds(const QString& highlightName);

// A settings ring's resting look over background, the photograph beneath it.
QImage RestLookOver(const QImage& background);

// Moves the pointer to the bottom-right pixel of a screen of screenSize (the
// test's own screen when none is given), out of every window's way, so that
// no ring is hovered while the program starts; returns where it rests.
QPoint ParkPointer(QSize screenSize = QSize());

// Waits for the program's main window and for the help window that comes up
// over it at start, and closes the help window with Alt+F4, which only hides
// it (Enter would press Start and begin the walk). Returns the main window.
QString MainWindowWithHelpClosed(TRunningProgram& program);

// Where the board image's top-left corner is on the screen. It stands centred
// on the main window's outer size, in the coordinates of the client area below
// the menu bar, whose height is looked for. Waits up to 15 s for the
// photograph's top-left quarter, which no highlight covers, to be painted.
std::optional<QPoint> FindBoard(const QString& mainWindow);

// Clicks a popup window's button in the row at the bottom of its client area:
// Previous at the left, Next in the middle, Done at the right.
enum class TPopupButton { Previous, Next, Done };
void ClickPopupButton(const QString& popup, TPopupButton button);

} // namespace ProgramOnScreen
