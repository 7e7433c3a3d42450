#pragma once

#include <QPoint>
#include <QSize>
#include <optional>

// The cursor position and the primary screen's size, behind one seam that
// tests can set.
class TScreen {
public:
    static QPoint CursorPos();
    static QSize PrimarySize();

    static void SetCursorPosOverride(std::optional<QPoint> position);
    static void SetPrimarySizeOverride(std::optional<QSize> size);
};
