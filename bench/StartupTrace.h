#pragma once

#include <QEvent>

class QObject;
class QWindow;

// What the start-up benchmark's programs report on standard output, one line
// each: "<what> <microseconds since the epoch>" for a moment, "rss <kB>" for
// the peak resident memory so far, "libraries <count>" for the shared
// libraries mapped into the process, "icon <theme name or -> <sizes>" for the
// icon a window carries (its theme's icon name, or "-" for an icon of the
// program's own, and the sizes it offers). The runner reads the time of the process
// start from the same clock.
namespace StartupTrace {

void ReportMoment(const char* what);
void ReportPeakMemory();
void ReportLibraries();
void ReportIcon(const QWindow* window);

// Whether event, just handled by receiver, has put a frame of window on the
// screen: an expose or an update request of an exposed window paints and
// flushes it before the handling returns.
bool PaintedFrame(const QObject* receiver, const QEvent* event, const QWindow* window);

} // namespace StartupTrace
