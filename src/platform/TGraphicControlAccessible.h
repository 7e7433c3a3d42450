#pragma once

#include <QAccessibleActionInterface>
#include <QAccessibleObject>

class TGraphicControl;

// What a screen reader sees of a windowless control: a button, or a toggle
// button where the control has an on state, with the control's name and
// state in words, lying where the control is painted on its host, which it
// presses the way the pointer clicks it.
class TGraphicControlAccessible : public QAccessibleObject, public QAccessibleActionInterface {
public:
    explicit TGraphicControlAccessible(TGraphicControl* control);

    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

    QString text(QAccessible::Text type) const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    // The control's rectangle in screen coordinates.
    QRect rect() const override;

    void* interface_cast(QAccessible::InterfaceType type) override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    TGraphicControl* Control() const;
    bool Showing() const;
    QString Name() const;
    void PressLikeThePointer();
};
