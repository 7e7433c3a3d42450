#pragma once

#include <QString>
#include <QStringList>

class TPrintModule;

// Finds and loads the print module at the first print. The module is looked
// for only at absolute places derived from the program's own file: beside it
// (the build tree), then in the program's library folder as installed. The
// current folder and the environment are never asked.
namespace PrintModuleLoader {

// The places tried, in order.
QStringList Places();
// The loaded module, or nullptr with why in failure.
TPrintModule* Module(QString& failure);
// The module once a print has loaded it, else nullptr; never loads it.
TPrintModule* Loaded();
// Makes Places() this one absolute path; for a test whose own executable
// lies elsewhere than the program's.
void SetPlace(const QString& absolutePath);

} // namespace PrintModuleLoader
