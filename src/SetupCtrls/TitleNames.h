#pragma once

#include <QString>

// The forms of a highlight's title that the popup window and the menus use.
namespace TitleNames {

// s with every "&" removed: the caption without its shortcut marks.
QString StripAmpersands(const QString& s);

// The identifier form of s: leading characters up to the first ASCII letter or
// "_" are dropped, and after it every character that is not an ASCII letter,
// digit or "_". A valid identifier and the empty string come out unchanged.
QString MakeItemName(const QString& s);

} // namespace TitleNames
