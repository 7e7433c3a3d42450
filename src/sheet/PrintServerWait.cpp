/*
 * Takes the wait set in this process if it is above zero, else the environment's, else Longest,
 * and caps the first two at Longest.
 */
#include "sheet/PrintServerWait.h"

#include <QtGlobal>

#include <algorithm>

namespace PrintServerWait {

namespace {

std::chrono::milliseconds& SetValue() {
    static std::chrono::milliseconds wait{0};
    return wait;
}

std::chrono::milliseconds FromEnvironment() {
    bool valid = false;
    const int wait = qEnvironmentVariableIntValue("SETTINGS_PRINT_SERVER_WAIT_MS", &valid);
    // Text that is not an integer, zero and negative numbers all give Longest.
    return valid && wait > 0 ? std::min(Longest, std::chrono::milliseconds(wait)) : Longest;
}

} // namespace

std::chrono::milliseconds Wait() {
    return SetValue().count() > 0 ? std::min(Longest, SetValue()) : FromEnvironment();
}

void SetWait(std::chrono::milliseconds wait) {
    SetValue() = wait;
}

} // namespace PrintServerWait
