#pragma once

#include <QString>

// The baud base helper writes its rules only below folders that root alone
// may change (/tmp and /var/tmp are open to all), so the tests that let it
// keep a rule need a build tree outside such folders.
namespace RootOnlyFolders {

// The first folder from / down to path, path itself included, that someone
// else than root may change, or an empty string when there is none.
QString FirstOpenToOthers(const QString& path);

// Why the tests' helper cannot keep a rule in the build tree, or an empty
// string when it can: not running as root, or a folder open to others.
QString WhyTheHelperCannotKeepRules();

} // namespace RootOnlyFolders
