#pragma once

#include "porttest/LoopbackTypes.h"

#include <optional>
#include <vector>

// The card's clock from the times at which looped bytes came back. A UART
// sends each byte in a fixed number of bit times; the bit time is its clock
// divided by the divisor that Linux chose for the rate asked for, from the
// clock Linux assumes (the baud base). So the rate the bytes really came
// back at, over the rate asked for, is the card's clock over Linux's.
namespace ClockMeasure {

// The clocks the card's clock jumper offers, as baud bases: 1X and 4X.
const std::vector<int>& CardBaudBases();

// Bytes per second from one rate's arrivals: the median slope between any
// two arrivals (robust against a late read and against a UART that hands
// over its FIFO's bytes in bursts). Nothing when the arrivals span too
// little to tell.
std::optional<double> BytesPerSecond(const std::vector<TArrival>& arrivals);

enum class TOutcome {
    Measured,    // BaudBase holds the card's clock over 16
    TooFast,     // bytes came back faster than a line could carry them: a virtual UART
    Irregular,   // the rates disagree, or no rate took long enough to tell
    NoCardClock, // regular, but no clock setting of the card gives that rate
};

struct TMeasurement {
    TOutcome Outcome = TOutcome::Irregular;
    int BaudBase = 0;         // the card's clock over 16, where measured
    double MeasuredRatio = 0; // the real rate over the rate asked for, where regular
};

// Judges the rates that ran, at bitsPerByte (10 for 8N1), with Linux's baud
// base linuxBaudBase. Only rates whose bytes took long enough on the line
// count.
TMeasurement Measure(const std::vector<TRateResult>& rates, int linuxBaudBase, int bitsPerByte = 10);

// Whether a rate's bytes take long enough on the line at rate, asked for,
// for their times to tell the clock.
bool LongEnough(int rate, int bytes, int bitsPerByte = 10);

} // namespace ClockMeasure
