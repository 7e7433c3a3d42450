#pragma once

#include "porttest/ClockMeasure.h"
#include "porttest/TLoopbackRun.h"

#include <QString>

#include <optional>

// The loopback test's results in words, the same in the window and on the
// command line.
namespace LoopbackText {

// What the program is that the words are for: the window can point at its
// Apply button, the command line cannot.
enum class TAudience { Window, CommandLine };

// "9,600: 24 bytes sent, 24 back, all equal, no line errors".
QString RateLine(const TRateResult& result);
// "passed" or what went wrong, in a few words.
QString RateVerdict(const TRateResult& result);
QString FirstDifference(const TRateResult& result);
QString LineErrors(const TLineErrors& errors);

// Why the test did not run or stopped, for a message; empty when every
// rate ran.
QString Problem(const QString& device, const TLoopbackRun::TReport& report);

// What the times told of the card's clock. chosenBaudBase is the clock
// setting chosen in the window, where there is one.
QString ClockVerdict(const TLoopbackRun::TReport& report, std::optional<int> chosenBaudBase,
                     TAudience audience);

// "1X" for 115,200, "4X" for 460,800.
QString ClockName(int baudBase);

// Whether every rate ran and passed.
bool Passed(const TLoopbackRun::TReport& report);

} // namespace LoopbackText
