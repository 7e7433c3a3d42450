/*
 * Prints measurements of the running process to standard output, one short line per call, and
 * tests whether an event has painted a window. The memory and library figures are parsed from
 * Linux's /proc text files; where such a file can't be opened, the call prints nothing. The
 * functions share no state of their own, and each report flushes its line at once, so a reader at
 * the other end of a pipe needn't wait for the buffer to fill.
 */
#include "StartupTrace.h"

#include <QFile>
#include <QIcon>
#include <QSet>
#include <QStringList>
#include <QWindow>

#include <chrono>
#include <cstdio>

namespace StartupTrace {

void ReportMoment(const char* what) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    std::printf("%s %lld\n", what,
                static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(now).count()));
    std::fflush(stdout);
}

void ReportPeakMemory() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            // Skips the six characters of "VmHWM:" and the padding, then drops the unit: "VmHWM:
            // 5120 kB" gives 5120.
            std::printf("rss %lld\n", line.mid(6).trimmed().split(' ').first().toLongLong());
            std::fflush(stdout);
        }
    }
}

void ReportLibraries() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return;
    QSet<QByteArray> libraries;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const qsizetype path = line.indexOf('/');
        // Matching ".so" anywhere after the first slash also takes versioned names such as
        // libc.so.6. The set merges the several mappings of one library.
        if (path >= 0 && line.indexOf(".so", path) >= 0)
            libraries.insert(line.mid(path));
    }
    std::printf("libraries %lld\n", static_cast<long long>(libraries.size()));
    std::fflush(stdout);
}

void ReportIcon(const QWindow* window) {
    const QIcon icon = window->icon();
    QStringList sizes;
    for (const QSize& size : icon.availableSizes())
        sizes << QString::number(size.width());
    std::printf("icon %s %s\n", icon.name().isEmpty() ? "-" : qPrintable(icon.name()),
                sizes.isEmpty() ? "-" : qPrintable(sizes.join(u',')));
    std::fflush(stdout);
}

bool PaintedFrame(const QObject* receiver, const QEvent* event, const QWindow* window) {
    return window && receiver == window && window->isExposed() &&
           (event->type() == QEvent::Expose || event->type() == QEvent::UpdateRequest);
}

} // namespace StartupTrace
