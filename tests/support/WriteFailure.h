#pragma once

#include <QString>

// Why a file cannot be written at path, in the words and the language of the
// system (its strerror), as the program must report it; empty when it can be
// written (nothing is left behind either way).
QString WriteFailureReason(const QString& path);

// The system's own words for errno error, in the test's language.
QString SystemReason(int error);
