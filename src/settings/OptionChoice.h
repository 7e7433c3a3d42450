#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// A setting named on the command line, found among the card's options: an
// option by its caption and one of its items, both matched ignoring case.
namespace OptionChoice {

// An option's caption and its combo box's items.
struct TOptionItems {
    QString Caption;
    QStringList Items;
};

// Where a setting was found: the option's and the item's places, or what is
// wrong, naming what would be valid.
struct TChoice {
    int Option = -1;
    int Item = -1;
    QString Failure;
};

TChoice Find(const std::vector<TOptionItems>& options, const QString& option, const QString& value);
// The same for one "OPTION=VALUE".
TChoice FindSetting(const std::vector<TOptionItems>& options, const QString& setting);

} // namespace OptionChoice
