#pragma once

#include <QString>

#include <cstring>

// The system's own words for errno value error, in the user's language, as
// every message that names a failure of the system quotes them.
inline QString SystemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}
