/*
 * Merges two kinds of children into one index range for assistive technology: the child widgets
 * that QAccessibleWidget reports come first, and the host's windowless children follow in
 * GraphicControls order. Counting, lookup by index and reverse lookup all rest on that split, so a
 * change to one of them has to be made in the others. Hit testing goes the other way, from topmost
 * to lowest, and works in screen coordinates until it reaches the windowless children.
 */
#include "platform/TCustomControlAccessible.h"

#include "platform/TCustomControl.h"
#include "platform/TGraphicControl.h"

#include <algorithm>

TCustomControlAccessible::TCustomControlAccessible(TCustomControl* host) : QAccessibleWidget(host) {}

TCustomControl* TCustomControlAccessible::Host() const {
    // The cast holds because the constructor takes nothing but a TCustomControl.
    return static_cast<TCustomControl*>(widget());
}

int TCustomControlAccessible::childCount() const {
    return QAccessibleWidget::childCount() + static_cast<int>(Host()->GraphicControls().size());
}

QAccessibleInterface* TCustomControlAccessible::child(int index) const {
    const int widgetCount = QAccessibleWidget::childCount();
    if (index < widgetCount)
        return QAccessibleWidget::child(index);
    const auto& graphics = Host()->GraphicControls();
    // With 2 child widgets and 3 windowless children, index 3 becomes 1, the second windowless
    // child, while index 5 becomes 3, which is out of range and gives null.
    const auto graphicIndex = static_cast<size_t>(index - widgetCount);
    return graphicIndex < graphics.size() ? QAccessible::queryAccessibleInterface(graphics[graphicIndex])
                                          : nullptr;
}

int TCustomControlAccessible::indexOfChild(const QAccessibleInterface* child) const {
    // Null for a widget's interface, which the base class then looks up.
    auto* control = child ? qobject_cast<TGraphicControl*>(child->object()) : nullptr;
    if (!control)
        return QAccessibleWidget::indexOfChild(child);
    const auto& graphics = Host()->GraphicControls();
    const auto it = std::find(graphics.begin(), graphics.end(), control);
    // A windowless control that belongs to another host is no child of this one.
    if (it == graphics.end())
        return -1;
    return QAccessibleWidget::childCount() + static_cast<int>(it - graphics.begin());
}

QAccessibleInterface* TCustomControlAccessible::childAt(int x, int y) const {
    const QPoint position(x, y);
    for (int i = QAccessibleWidget::childCount() - 1; i >= 0; --i) {
        QAccessibleInterface* widgetChild = QAccessibleWidget::child(i);
        if (widgetChild && !widgetChild->state().invisible && widgetChild->rect().contains(position))
            return widgetChild;
    }
    return GraphicChildAt(position);
}

QAccessibleInterface* TCustomControlAccessible::GraphicChildAt(const QPoint& screenPosition) const {
    const TCustomControl* host = Host();
    // BoundsRect is relative to the host, unlike the screen rectangles that childAt compares for
    // widgets.
    const QPoint position = host->mapFromGlobal(screenPosition);
    const auto& graphics = host->GraphicControls();
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
        if ((*it)->Visible() && (*it)->BoundsRect().contains(position))
            return QAccessible::queryAccessibleInterface(*it);
    }
    return nullptr;
}
