#pragma once

#include <QString>

// Writes a fontconfig configuration that names no font folder into folder
// and returns its path: a program started with FONTCONFIG_FILE set to it
// finds no font at all.
QString WriteEmptyFontConfiguration(const QString& folder);
