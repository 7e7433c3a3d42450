/*
 * Finds and drives the program's windows by what is on the screen. The expected board picture and
 * ring places come from the same form description and blending code that the program uses, while
 * window places, screenshots and input go through RealDisplay. FindBoard ties the two together: it
 * computes the candidate corners from the window's place and compares the photograph with a
 * screenshot at them. Tests usually park the pointer before the program starts and close the help
 * window before they look for the board.
 */
#include "ProgramOnScreen.h"

#include "FormBoard.h"
#include "RealDisplay.h"
#include "SetupCtrls/PopupLayout.h"
#include "SetupCtrls/RingBlend.h"
#include "TestImages.h"
#include "platform/TJPEGImage.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QTest>

#include <stdexcept>

namespace ProgramOnScreen {
namespace {

// Whether the screen shows the photograph's top-left quarter with its
// top-left corner at origin; every 5th pixel.
bool ShowsPhotoAt(const QImage& screen, const QImage& photo, QPoint origin) {
    // The whole photograph has to fit on the screen at origin, which also keeps the pixel reads
    // below inside the screenshot. The samples are 24 columns by 20 rows, and a single differing
    // pixel rejects the place.
    if (!screen.rect().contains(QRect(origin, photo.size())))
        return false;
    for (int y = 0; y < 100; y += 5)
        for (int x = 0; x < 120; x += 5)
            if (Rgb(screen, origin.x() + x, origin.y() + y) != Rgb(photo, x, y))
                return false;
    return true;
}

} // namespace

QSize BoardSize() {
    return FormBoard::Size();
}

QImage BoardPhoto() {
    QFile file(QStringLiteral(":/template/board.jpg"));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("the board photograph is missing");
    const TJPEGImage jpeg(file.readAll());
    // The same pixel format as RealDisplay::Screenshot returns, so that colours compare exactly.
    return jpeg.Scaled(BoardSize()).convertToFormat(QImage::Format_RGB32);
}

const std::vector<TRingPlace>& RingPlaces() {
    // Read once, at the first call; the returned reference stays valid for the rest of the run.
    static const std::vector<TRingPlace> places = [] {
        std::vector<TRingPlace> read;
        for (const auto& highlight : FormBoard::Geometry().Highlights())
            read.push_back({highlight.Name.toStdString(), highlight.Bounds.toRect()});
        return read;
    }();
    return places;
}

QRect RingBounds(const QString& highlightName) {
    return FormBoard::Ring(highlightName);
}

QImage RestLookOver(const QImage& background) {
    return RingBlend::PrepareRingLooks(background, htSettings).RestBitmap;
}

QPoint ParkPointer(QSize screenSize) {
    // The default QSize() is invalid and selects the primary screen, which needs a running
    // QGuiApplication. A screen of 1920 by 1080 gives the corner (1919, 1079).
    if (!screenSize.isValid())
        screenSize = QGuiApplication::primaryScreen()->size();
    const QPoint corner(screenSize.width() - 1, screenSize.height() - 1);
    RealDisplay::MovePointer(corner);
    return corner;
}

// The help window is closed as a user does, with Alt+F4 on it, and is gone
// before the test goes on. On a busy machine the first key now and then has
// no effect though the window is active and has the focus; the key is
// pressed again, as the user would, while the window stays.
QString MainWindowWithHelpClosed(TRunningProgram& program) {
    const QString mainWindow = program.WaitForWindow(QStringLiteral("Setup"));
    const QString help = program.WaitForWindowMatching(QStringLiteral("^Instructions for Settings utility"));
    const QDeadlineTimer deadline(60000);
    // One attempt has 5 s to take effect. The deadline is checked only between attempts, so the
    // last one may end somewhat after the 60 s.
    do {
        RealDisplay::CloseWindow(help);
        if (QTest::qWaitFor([&] { return !RealDisplay::Viewable(help); }, 5000))
            return mainWindow;
    } while (!deadline.hasExpired());
    throw std::runtime_error("the help window does not close");
}

std::vector<QPoint> BoardOrigins(const RealDisplay::TWindowPlace& mainWindow) {
    const QRect outer = mainWindow.Outer();
    // With a client corner at (10, 30), an outer size of 1020 by 660 and a board of 800 by 600,
    // the first place is (120, 60) and the last (120, 160).
    const QPoint centred = mainWindow.Client.topLeft() + QPoint((outer.width() - BoardSize().width()) / 2,
                                                                (outer.height() - BoardSize().height()) / 2);
    std::vector<QPoint> origins;
    for (int menuBar = 0; menuBar <= 100; ++menuBar)
        origins.push_back(centred + QPoint(0, menuBar));
    return origins;
}

std::optional<QPoint> FindBoard(const QString& mainWindow) {
    const QImage photo = BoardPhoto();
    const QDeadlineTimer deadline(15000);
    while (!deadline.hasExpired()) {
        // The window's place is read anew for each screenshot, so a window that the window manager
        // still moves after mapping is found in a later round.
        const std::vector<QPoint> origins = BoardOrigins(RealDisplay::WindowPlace(mainWindow));
        const QImage screen = RealDisplay::Screenshot();
        for (const QPoint origin : origins)
            if (ShowsPhotoAt(screen, photo, origin))
                return origin;
    }
    return std::nullopt;
}

void ClickPopupButton(const QString& popup, TPopupButton button) {
    // The place is measured before the popup is activated, so this relies on activation not moving
    // it.
    const QRect client = RealDisplay::WindowPlace(popup).Client;
    const int left = button == TPopupButton::Previous ? PopupLayout::PreviousLeft(client.width())
                     : button == TPopupButton::Next   ? PopupLayout::NextLeft(client.width())
                                                      : PopupLayout::DoneLeft(client.width());
    const int top = client.height() - PopupLayout::ButtonsFromBottom;
    // Raised first, so that no other window covers the button and takes the click.
    RealDisplay::Activate(popup);
    RealDisplay::MovePointer(
        client.topLeft() + QPoint(left + PopupLayout::ButtonWidth / 2, top + PopupLayout::ButtonHeight / 2));
    RealDisplay::Click();
}

} // namespace ProgramOnScreen
