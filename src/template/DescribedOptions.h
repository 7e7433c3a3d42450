#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

// The card's options as the main window's form description lists them, read
// without building a window: what the command line needs to check settings
// against when it shows nothing of the board.
namespace DescribedOptions {

// One option: the caption of its highlight group, the name of the combo box
// on its option panel and that box's items.
struct TOption {
    QString Caption;
    QString BoxName;
    QStringList Items;
};

// The options in the board's order of settings highlights, one per group
// title whose highlight names an option panel with a combo box: the order in
// which the main window lists them before its Settings menu is built. Throws
// EFormError when the program's own description is missing.
std::vector<TOption> Read();
// The same from the description in xml.
std::vector<TOption> Read(const QByteArray& xml);

} // namespace DescribedOptions
