#pragma once

#include <QString>

// Qt's notices about its runtime folder ("QStandardPaths: XDG_RUNTIME_DIR not
// set, defaulting to ...", and those about a folder of the wrong owner or
// mode): Qt prints them on standard error wherever the environment lacks a
// runtime folder of the user's own, as under cron, ssh or sudo, and then goes
// on with a folder it picks itself. The program keeps nothing there, so the
// notice tells its user nothing and would stand before the program's own
// output on the command line.
namespace RuntimeDirNotice {

// Drops exactly these notices from then on; every other message goes to the
// handler that was installed before. Call it before the application object
// exists, which is when Qt looks for the folder.
void Silence();

// Whether a message is one of these notices.
bool IsRuntimeDirNotice(const QString& message);

} // namespace RuntimeDirNotice
