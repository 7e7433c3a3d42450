#pragma once

#include "printmodule/TPrintModule.h"

#include <chrono>

// How long a print waits for any word from the print server before it ends
// with a message that the server does not answer.
namespace PrintServerWait {

inline constexpr std::chrono::milliseconds Longest = TPrintHost::LongestServerWait;

// Longest, or less: SETTINGS_PRINT_SERVER_WAIT_MS may shorten the wait of a
// started program (never lengthen it), and SetWait that of this process.
std::chrono::milliseconds Wait();
// A wait of zero or less restores the one of the environment.
void SetWait(std::chrono::milliseconds wait);

} // namespace PrintServerWait
