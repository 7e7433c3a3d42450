#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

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

// A settings ring's resting look over background, the photograph beneath it.
QImage RestLookOver(const QImage& background);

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
