#pragma once

#include <QAccessibleActionInterface>
#include <QAccessibleObject>

class QWidget;

// What a screen reader sees of an object that has no children of its own,
// lies on a widget and offers one action, a press. The leaf says on which
// widget and where on it it lies, whether it can be pressed now and what a
// press does, besides its name, role and state.
class TLeafAccessible : public QAccessibleObject, public QAccessibleActionInterface {
public:
    explicit TLeafAccessible(QObject* object) : QAccessibleObject(object) {}

    // The window and the accessible parent are those of the host widget.
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const final;
    int childCount() const final;
    int indexOfChild(const QAccessibleInterface* child) const final;
    // The place on the host in screen coordinates; empty without a host.
    QRect rect() const final;

    void* interface_cast(QAccessible::InterfaceType type) final;
    QStringList actionNames() const final;
    void doAction(const QString& actionName) final;
    QStringList keyBindingsForAction(const QString& actionName) const final;

protected:
    // The widget the object lies on, if any.
    virtual QWidget* Host() const = 0;
    // The object's rectangle in the host's coordinates.
    virtual QRect PlaceOnHost() const = 0;
    virtual bool CanPress() const = 0;
    // Called only when CanPress() holds.
    virtual void Press() = 0;
};
