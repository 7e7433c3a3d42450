#pragma once

class TMenuItem;

// What menu items are added to: a form's menu bar (TMainMenu) or an item's
// submenu. An item knows its holder only by this, so that the menu bar sits
// above its items.
class TMenuItemHolder {
public:
    virtual void Add(TMenuItem* item) = 0;

protected:
    ~TMenuItemHolder() = default;

private:
    friend class TMenuItem;
    // Takes item out of the list as the item goes.
    virtual void Detach(TMenuItem* item) = 0;
};
