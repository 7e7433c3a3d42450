#pragma once

#include <QAccessibleWidget>

class TCustomControl;
class TGraphicControl;

// What a screen reader sees of a host of windowless controls: the widget
// with its child widgets, followed by its windowless children in child
// order, which have no widget of their own.
class TCustomControlAccessible : public QAccessibleWidget {
public:
    explicit TCustomControlAccessible(TCustomControl* host);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    // Child widgets lie above the painted surface, and a later windowless
    // child above an earlier one.
    QAccessibleInterface* childAt(int x, int y) const override;

private:
    TCustomControl* Host() const;
    QAccessibleInterface* GraphicChildAt(const QPoint& screenPosition) const;
};
