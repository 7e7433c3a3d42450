#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

class QWidget;

// The cursor position and the monitors, behind one seam that tests can set.
class TScreen {
public:
    static QPoint CursorPos();
    // The monitor that shows window, in screen coordinates: windows placed
    // by position are placed relative to its corner and kept inside it.
    static QRect MonitorOf(const QWidget* window);

    static void SetCursorPosOverride(std::optional<QPoint> position);
    // One monitor that stands in for every screen.
    static void SetMonitorOverride(std::optional<QRect> monitor);
};
