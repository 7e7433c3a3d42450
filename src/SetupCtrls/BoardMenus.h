#pragma once

#include "SetupCtrls/SetupTypes.h"

#include <QString>
#include <QStringList>

class TComponent;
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

} // namespace BoardMenus
