/*
 * Reduces a title to plainer forms, one without ampersands and one usable as an identifier.
 */
#include "SetupCtrls/TitleNames.h"

#include <algorithm>
#include <iterator>

namespace TitleNames {
namespace {

bool IsIdentifierStart(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
}

bool IsIdentifierPart(QChar c) {
    return IsIdentifierStart(c) || (c >= u'0' && c <= u'9');
}

} // namespace

QString StripAmpersands(const QString& s) {
    QString stripped = s;
    stripped.remove(u'&');
    return stripped;
}

QString MakeItemName(const QString& s) {
    // "&2nd Line-3" starts at "n" and becomes "ndLine3"; "42" has no possible start and gives the
    // empty string.
    const auto start = std::find_if(s.cbegin(), s.cend(), IsIdentifierStart);
    if (start == s.cend())
        return QString();
    QString name(*start);
    std::copy_if(start + 1, s.cend(), std::back_inserter(name), IsIdentifierPart);
    return name;
}

} // namespace TitleNames
