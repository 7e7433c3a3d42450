#include "ProgramOnScreen.h"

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

#include <stdexcept>

namespace ProgramOnScreen {
namespace {

// Whether the screen shows the photograph's top-left quarter with its
// top-left corner at origin; every 5th pixel.
bool ShowsPhotoAt(const QImage& screen, const QImage& photo, QPoint origin) {
    if (!screen.rect().contains(QRect(origin, photo.size())))
        return false;
    for (int y = 0; y < 100; y += 5)
        for (int x = 0; x < 120; x += 5)
            if (Rgb(screen, origin.x() + x, origin.y() + y) != Rgb(photo, x, y))
                return false;
    return true;
}

} // namespace

QImage BoardPhoto() {
    QFile file(QStringLiteral(":/template/board.jpg"));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("the board photograph is missing");
    const TJPEGImage jpeg(file.readAll());
    return jpeg.Scaled(BoardSize).convertToFormat(QImage::Format_RGB32);
}

const std::vector<TRingPlace>& RingPlaces() {
    static const std::vector<TRingPlace> places = {
        {"ProtocolHighlight1", QRect(232, 337, 14, 22)}, {"ProtocolHighlight2", QRect(521, 110, 14, 22)},
        {"TermoutHighlight", QRect(125, 326, 14, 22)},   {"TerminHighlight", QRect(125, 350, 14, 22)},
        {"ClockHighlight", QRect(404, 152, 22, 14)},
    };
    return places;
}

QRect RingBounds(const QString& highlightName) {
    for (const TRingPlace& place : RingPlaces())
        if (highlightName == QLatin1String(place.Name))
            return place.Bounds;
    throw std::invalid_argument("no ring is named " + highlightName.toStdString());
}

QImage RestLookOver(const QImage& background) {
    QImage look = background;
    const TRingStyle style = RingBlend::RingStyleFor(htSettings);
    RingBlend::DrawRing(look, look.width() - 1, look.height() - 1, style.RestIntensity, style.RingColor, false);
    return look;
}

QPoint ParkPointer(QSize screenSize) {
    if (!screenSize.isValid())
        screenSize = QGuiApplication::primaryScreen()->size();
    const QPoint corner(screenSize.width() - 1, screenSize.height() - 1);
    RealDisplay::MovePointer(corner);
    return corner;
}

QString MainWindowWithHelpClosed(TRunningProgram& program) {
    const QString mainWindow = program.WaitForWindow(QStringLiteral("Setup"));
    RealDisplay::CloseWindow(
        program.WaitForWindowMatching(QStringLiteral("^Instructions for Settings utility")));
    return mainWindow;
}

std::optional<QPoint> FindBoard(const QString& mainWindow) {
    const QImage photo = BoardPhoto();
    const QDeadlineTimer deadline(15000);
    while (!deadline.hasExpired()) {
        const RealDisplay::TWindowPlace window = RealDisplay::WindowPlace(mainWindow);
        const QImage screen = RealDisplay::Screenshot();
        const QRect outer = window.Outer();
        const QPoint centerd = window.Client.topLeft() + QPoint((outer.width() - BoardSize.width()) / 2,
                                                                (outer.height() - BoardSize.height()) / 2);
        for (int menuBar = 0; menuBar <= 100; ++menuBar)
            if (ShowsPhotoAt(screen, photo, centerd + QPoint(0, menuBar)))
                return centerd + QPoint(0, menuBar);
    }
    return std::nullopt;
}

void ClickPopupButton(const QString& popup, TPopupButton button) {
    const QRect client = RealDisplay::WindowPlace(popup).Client;
    const int left = button == TPopupButton::Previous ? PopupLayout::PreviousLeft(client.width())
                     : button == TPopupButton::Next   ? PopupLayout::NextLeft(client.width())
                                                      : PopupLayout::DoneLeft(client.width());
    const int top = client.height() - PopupLayout::ButtonsFromBottom;
    RealDisplay::Activate(popup);
    RealDisplay::MovePointer(
        client.topLeft() + QPoint(left + PopupLayout::ButtonWidth / 2, top + PopupLayout::ButtonHeight / 2));
    RealDisplay::Click();
}

} // namespace ProgramOnScreen
