/*
 * Looks at and operates an X display through command-line tools: import for pictures, xwininfo and
 * xprop for windows, xdotool for pointer and keys. The calls pass through Tool, which starts a
 * process, waits for it and turns a failure into std::runtime_error. The tools inherit the DISPLAY
 * in force at the moment of the call, so they follow a TPrivateDisplay while one lives. Input
 * functions return when the tool has ended, not when the program has reacted; callers poll for the
 * effect.
 */
#include "RealDisplay.h"

#include <QColorSpace>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace RealDisplay {
namespace {

[[noreturn]] void Fail(const QString& what) {
    throw std::runtime_error(what.toStdString());
}

// Returns the number in the first match's first group, so pattern needs one capturing group:
// "Width:\s+(\d+)" on "Width: 800" gives 800.
int Field(const QByteArray& text, const QString& pattern) {
    const QRegularExpressionMatch match = QRegularExpression(pattern).match(QString::fromLocal8Bit(text));
    if (!match.hasMatch())
        Fail(QStringLiteral("no \"%1\" in: %2").arg(pattern, QString::fromLocal8Bit(text)));
    return match.captured(1).toInt();
}

} // namespace

// The time applies to the start and to the run separately, so a call can take up to twice
// timeoutMs. Arguments go to the program directly, without a shell; the joined text serves only
// the error messages.
QByteArray Tool(const QString& program, const QStringList& arguments, int timeoutMs) {
    QProcess process;
    process.start(program, arguments);
    const QString call = program + QLatin1Char(' ') + arguments.join(QLatin1Char(' '));
    if (!process.waitForStarted(timeoutMs))
        Fail(call + QStringLiteral(": cannot start"));
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        Fail(call + QStringLiteral(": no end within %1 ms").arg(timeoutMs));
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        Fail(call + QStringLiteral(": failed with %1: %2")
                        .arg(process.exitCode())
                        .arg(QString::fromLocal8Bit(process.readAllStandardError())));
    return process.readAllStandardOutput();
}

QImage Screenshot() {
    QTemporaryDir directory;
    if (!directory.isValid())
        Fail(QStringLiteral("no temporary directory for a screenshot"));
    const QString file = directory.filePath(QStringLiteral("screen.png"));
    Tool(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), file});
    // Loaded into memory here, before the temporary directory and its file go at the return.
    QImage screen(file);
    if (screen.isNull())
        Fail(QStringLiteral("unreadable screenshot"));
    // The file names sRGB; the pixels are the screen's values and compare as they are.
    screen.setColorSpace(QColorSpace());
    // One fixed format, whatever the PNG held, so that screenshots can be compared with each other
    // and with a test's own pictures.
    return screen.convertToFormat(QImage::Format_RGB32);
}

QImage SettledScreenshot(const QRect& rect) {
    QImage last;
    QImage settled;
    // Settled means that two screenshots in a row agree within rect; changes elsewhere do not
    // matter. The first one has only the null image to compare with, so at least two are taken. A
    // null rect takes in the whole screen.
    const bool done = QTest::qWaitFor(
        [&] {
            const QImage now = Screenshot().copy(rect);
            if (now == last) {
                settled = now;
                return true;
            }
            last = now;
            return false;
        },
        20000);
    if (!done)
        throw std::runtime_error("the screen does not settle");
    return settled;
}

TWindowPlace WindowPlace(const QString& windowId) {
    const QByteArray info = Tool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), windowId});
    TWindowPlace place;
    // The position may be negative, for a window partly off the screen; the size may not.
    place.Client = QRect(Field(info, QStringLiteral("Absolute upper-left X:\\s+(-?\\d+)")),
                         Field(info, QStringLiteral("Absolute upper-left Y:\\s+(-?\\d+)")),
                         Field(info, QStringLiteral("Width:\\s+(\\d+)")),
                         Field(info, QStringLiteral("Height:\\s+(\\d+)")));
    // A window without this property is no error: Frame then keeps its initial value. For "= 1, 2,
    // 30, 4" the left margin is 1, the top 30, the right 2 and the bottom 4.
    const QByteArray extents = Tool(QStringLiteral("xprop"),
                                    {QStringLiteral("-id"), windowId, QStringLiteral("_NET_FRAME_EXTENTS")});
    const QString number = QStringLiteral("(\\d+)");
    const QString list = QStringLiteral("=\\s*") + number + QStringLiteral(",\\s*") + number +
                         QStringLiteral(",\\s*") + number + QStringLiteral(",\\s*") + number;
    const QRegularExpressionMatch match = QRegularExpression(list).match(QString::fromLocal8Bit(extents));
    if (match.hasMatch()) {
        // The property lists left, right, top, bottom.
        place.Frame = QMargins(match.captured(1).toInt(), match.captured(3).toInt(),
                               match.captured(2).toInt(), match.captured(4).toInt());
    }
    return place;
}

void MovePointer(const QPoint& screenPosition) {
    Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(screenPosition.x()),
                                     QString::number(screenPosition.y())});
}

QPoint PointerPosition() {
    const QByteArray location =
        Tool(QStringLiteral("xdotool"), {QStringLiteral("getmouselocation"), QStringLiteral("--shell")});
    return QPoint(Field(location, QStringLiteral("X=(-?\\d+)")),
                  Field(location, QStringLiteral("Y=(-?\\d+)")));
}

void MovePointerInSteps(const QPoint& screenPosition, int stepPixels) {
    const QPoint start = PointerPosition();
    const QPoint distance = screenPosition - start;
    // The longer axis divided by stepPixels, rounded up, and at least one step. From (0, 0) to
    // (100, 30) with 40 pixels that is 139 / 40 = 3 steps: (33, 10), (66, 20), (100, 30).
    // Multiplying before dividing makes the last step land exactly on the target.
    const int steps =
        std::max(1, (std::max(std::abs(distance.x()), std::abs(distance.y())) + stepPixels - 1) /
                        std::max(1, stepPixels));
    for (int step = 1; step <= steps; ++step)
        MovePointer(start + QPoint(distance.x() * step / steps, distance.y() * step / steps));
}

void Click() {
    Tool(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")});
}

void Activate(const QString& windowId) {
    // With --sync xdotool returns only once the window is active, so input sent next does not
    // reach the window that was active before.
    Tool(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), windowId});
}

void PressKeys(const QString& windowId, const QStringList& keys) {
    // The keys below are sent without naming a window and go to whichever has the focus, so the
    // window must be active first.
    Activate(windowId);
    for (const QString& key : keys)
        Tool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), key});
}

bool Viewable(const QString& windowId) {
    // xwininfo fails for a window that no longer exists, which counts as not viewable. A destroyed
    // window and a merely hidden one therefore both give false.
    try {
        return Tool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), windowId})
            .contains("Map State: IsViewable");
    } catch (const std::runtime_error&) {
        return false;
    }
}

void CloseWindow(const QString& windowId) {
    // Only sends the key; the window may still be there on return, so a caller waits with
    // Viewable.
    PressKeys(windowId, {QStringLiteral("alt+F4")});
}

} // namespace RealDisplay
