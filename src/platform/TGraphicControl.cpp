/*
 * Keeps the place, visibility and enabled state of a control that has no widget, and passes what
 * changes on to its windowed parent. Geometry and state setters return early when nothing changes,
 * otherwise they store the value and have the parent repaint the rectangle. Without a parent they
 * only store it. Accessibility notices are sent only while a screen reader is active.
 */
#include "platform/TGraphicControl.h"

#include "platform/TCustomControl.h"
#include "platform/TEventTable.h"

#include <QAccessible>

TGraphicControl::TGraphicControl(TComponent* owner) : TComponent(owner) {}

TGraphicControl::~TGraphicControl() {
    SetParentControl(nullptr);
}

void TGraphicControl::SetParentControl(TCustomControl* parent) {
    if (parent == m_parent)
        return;
    if (m_parent) {
        // Must come before m_parent changes: Invalidate reaches the old parent through it, and
        // that parent has to repaint the area the control leaves.
        Invalidate();
        m_parent->RemoveGraphicControl(this);
    }
    m_parent = parent;
    setParent(parent);
    if (m_parent) {
        m_parent->InsertGraphicControl(this);
        Invalidate();
    }
}

void TGraphicControl::SetParentComponent(TComponent* parent) {
    // A parent that is no TCustomControl casts to null, which leaves the control without a parent.
    SetParentControl(dynamic_cast<TCustomControl*>(parent));
}

void TGraphicControl::SetBounds(int left, int top, int width, int height) {
    const QRect bounds(left, top, width, height);
    if (bounds == m_bounds)
        return;
    // Called on both sides of the assignment because Invalidate reads m_bounds: moving a control
    // 20 wide from left 10 to left 50 dirties columns 10 to 29, then 50 to 69.
    Invalidate();
    m_bounds = bounds;
    Invalidate();
}

void TGraphicControl::SetVisible(bool visible) {
    if (visible == m_visible)
        return;
    m_visible = visible;
    // Goes to the parent directly, since Invalidate does nothing once m_visible is false and a
    // control just hidden would stay on screen.
    if (m_parent)
        m_parent->InvalidateRect(m_bounds);
}

void TGraphicControl::SetEnabled(bool enabled) {
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    Invalidate();
}

void TGraphicControl::Invalidate() {
    if (m_parent && m_visible)
        m_parent->InvalidateRect(m_bounds);
}

void TGraphicControl::BringToFront() {
    if (m_parent)
        m_parent->BringGraphicControlToFront(this);
}

const TEventTable& TGraphicControl::Events() const {
    static constexpr TEventTable::TEntry events[] = {
        {"OnClick", &BindMember<TGraphicControl, &TGraphicControl::OnClick>},
    };
    static const TEventTable table{events, &TComponent::Events()};
    return table;
}

void TGraphicControl::Click() {
    if (OnClick)
        OnClick(this);
}

void TGraphicControl::SetAccessibleTitle(const QString& title) {
    if (title == m_accessibleTitle)
        return;
    m_accessibleTitle = title;
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void TGraphicControl::AccessibleDescriptionChanged() {
    if (m_parent)
        m_parent->GraphicControlDescribedStateChanged(this);
    // Without a screen reader listening, the event would only build the
    // control's accessible interface for nothing.
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent description(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&description);
    // Only a title makes the name carry the state; without one the name is AccessibleName, so no
    // name change is announced.
    if (m_accessibleTitle.isEmpty())
        return;
    QAccessibleEvent name(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&name);
}

void TGraphicControl::AccessibleCheckedChanged() {
    if (!QAccessible::isActive())
        return;
    QAccessible::State changed;
    // Marks which state bit changed, not its new value, so it is true also when the toggle goes
    // off.
    changed.checked = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}
