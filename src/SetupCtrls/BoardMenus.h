#pragma once

#include "SetupCtrls/SetupTypes.h"
#include "platform/TComponent.h"

#include <QString>
#include <QStringList>

class TMainMenu;
class TMenuItem;

// The category menus that highlights add to a board's main menu, and the
// group items in them.
namespace BoardMenus {

// "&Settings", "&Calibration" or "&Options".
QString CategoryCaption(THighlightType type);
// The name stem of the category menu: "Settings", "Calibration" or "Options".
QString CategoryStem(THighlightType type);
// The captions of the top-level items a new category menu goes in front of.
QStringList CaptionsAfter(THighlightType type);

// stem followed by the smallest number from 1 up that names no component of owner.
QString UniqueName(const TComponent& owner, const QString& stem);

// Where a group item stands: its category menu and its index there.
struct TItemPlace {
    TMenuItem* Category = nullptr;
    int Index = -1;
    TMenuItem* Item() const;
};
// The first item captioned title in a category menu of the type.
TItemPlace FindGroupItem(const TMainMenu& menu, THighlightType type, const QString& title);

// Adds the group item captioned title, named from itemName, to the type's
// category menu, which is made in its place among the top-level items if
// missing. Nothing is added where the category already holds the title, and
// no item for an empty title.
void RegisterGroupItem(TMainMenu& menu, THighlightType type, const QString& title, const QString& itemName,
                       const TNotifyEvent& onClick);

// The item step items away from the group item in its category menu, going
// round at the ends; none without a group item.
TMenuItem* WalkTarget(const TMainMenu& menu, THighlightType type, const QString& title, int step);

} // namespace BoardMenus
