#pragma once

#include <QString>

// Why a file cannot be written at path, in the words and the language of the
// system as Qt reports them to the program; empty when it can be written
// (nothing is left behind either way).
QString WriteFailureReason(const QString& path);
