#pragma once

#include <QAccessibleActionInterface>
#include <QAccessibleObject>

class QMenu;
class TMenuItem;

// What a screen reader sees of a menu item that can carry a check mark: a
// checkable menu item, checked or, in its description, "not checked", also
// while the item shows no space for a mark. It lies where its menu draws it
// and is the focused item while its menu highlights it; a press chooses it.
class TMenuItemAccessible : public QAccessibleObject, public QAccessibleActionInterface {
public:
    explicit TMenuItemAccessible(TMenuItem* item);

    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

    QString text(QAccessible::Text type) const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    // The item's rectangle on its menu, in screen coordinates.
    QRect rect() const override;

    void* interface_cast(QAccessible::InterfaceType type) override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    QAction* Action() const;
    // The open or closed menu that holds the item, if any.
    QMenu* Menu() const;
};
