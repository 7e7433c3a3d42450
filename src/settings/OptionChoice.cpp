/*
 * Looks up an option and its value by name and reports either their indices or a message listing
 * the valid names. FindSetting() splits the text and leaves the lookup to Find(), which matches
 * the option first, because the values to search depend on it.
 */
#include "settings/OptionChoice.h"

namespace OptionChoice {

namespace {

QString Quoted(const QStringList& names) {
    QStringList quoted;
    for (const QString& name : names)
        quoted << u'"' + name + u'"';
    return quoted.join(QStringLiteral(", "));
}

// Trims only the name sought, not the list's entries; the first match wins, and -1 means none.
int IndexIgnoringCase(const QStringList& names, const QString& name) {
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace

TChoice Find(const std::vector<TOptionItems>& options, const QString& option, const QString& value) {
    QStringList captions;
    for (const TOptionItems& items : options)
        captions << items.Caption;
    TChoice choice;
    choice.Option = IndexIgnoringCase(captions, option);
    if (choice.Option < 0) {
        // Both texts go in with one arg() call, so a "%2" typed by the user is not taken for a
        // placeholder.
        choice.Failure =
            QStringLiteral("unknown option \"%1\"; the options are %2").arg(option, Quoted(captions));
        return choice;
    }
    const QStringList& items = options[std::size_t(choice.Option)].Items;
    choice.Item = IndexIgnoringCase(items, value);
    // Option stays set here while Item is -1, so callers must test Failure rather than Option
    // alone.
    if (choice.Item < 0)
        choice.Failure = QStringLiteral("\"%1\" has no value \"%2\"; its values are %3")
                             .arg(captions[choice.Option], value, Quoted(items));
    return choice;
}

TChoice FindSetting(const std::vector<TOptionItems>& options, const QString& setting) {
    const qsizetype equals = setting.indexOf(u'=');
    if (equals < 0) {
        TChoice choice;
        choice.Failure = QStringLiteral("--set takes OPTION=VALUE, not \"%1\"").arg(setting);
        return choice;
    }
    // Splits at the first equals sign, so "A=B=C" means option "A" with value "B=C". Spaces around
    // the sign do no harm, as the lookup trims both halves.
    return Find(options, setting.left(equals), setting.mid(equals + 1));
}

} // namespace OptionChoice
