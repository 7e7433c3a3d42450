#pragma once

#include <QString>

// Where a file that ships with the program lies, found from the program's
// own folder rather than from how it was started, so that the build tree and
// an installed tree under any prefix both hold: beside the program in the
// build tree, or at its installed place relative to the program's folder.
// Both are absolute.
struct TShippedFile {
    QString BesideProgram;
    QString Installed;

    // name is the file's name in the build tree; installedFromProgram its
    // installed path relative to the installed program's folder.
    static TShippedFile Of(const QString& name, const QString& installedFromProgram);
};
