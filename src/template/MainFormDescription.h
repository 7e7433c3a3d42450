#pragma once

#include <QByteArray>

// The main window's form description as the program embeds it. Throws
// EFormError when it is missing.
QByteArray MainFormDescription();
