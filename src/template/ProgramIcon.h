#pragma once

#include <QIcon>

// The icon of every window of the program. The installed icon theme has
// every size the package installs, under the desktop entry's name, and
// serves the large ones; the program carries one small icon of its own for
// where no theme has its icon, such as a build tree. The theme's files are
// decoded only when a window asks for their size.
QIcon ProgramIcon();
