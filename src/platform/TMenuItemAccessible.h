#pragma once

#include "platform/TLeafAccessible.h"

class QMenu;
class TMenuItem;

// What a screen reader sees of a menu item that can carry a check mark: a
// checkable menu item, checked or, in its description, "not checked", also
// while the item shows no space for a mark. It lies where its menu draws it
// and is the focused item while its menu highlights it; a press chooses it.
class TMenuItemAccessible : public TLeafAccessible {
public:
    explicit TMenuItemAccessible(TMenuItem* item);

    QString text(QAccessible::Text type) const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;

protected:
    // The item's menu.
    QWidget* Host() const override;
    // Where the menu draws the item.
    QRect PlaceOnHost() const override;
    bool CanPress() const override;
    void Press() override;

private:
    QAction* Action() const;
    // The open or closed menu that holds the item, if any.
    QMenu* Menu() const;
};
