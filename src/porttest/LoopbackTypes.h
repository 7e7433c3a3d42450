#pragma once

#include <optional>
#include <string>
#include <vector>

// What one loopback test of a serial port found, in plain C++ so that the
// thread that runs it needs nothing of Qt.

// When bytes came back: after the byte of this index (from 0) had arrived,
// the read that brought it returned at Seconds after the rate's start.
struct TArrival {
    int LastIndex = 0;
    double Seconds = 0;
};

// The line errors the driver counted while one rate ran (TIOCGICOUNT).
struct TLineErrors {
    bool Counted = false; // false where the driver counts none
    int Framing = 0;
    int Parity = 0;
    int Overrun = 0; // the UART's and the driver's buffer's
    int Break = 0;
    int Total() const { return Framing + Parity + Overrun + Break; }
};

struct TRateResult {
    int Rate = 0;
    int Sent = 0;
    int Received = 0;
    // The first byte that came back other than it was sent, or was missing.
    std::optional<int> FirstDifference;
    int Expected = 0; // the byte sent there
    int Got = -1;     // the byte received there; -1 where none came
    TLineErrors Errors;
    std::vector<TArrival> Arrivals;
    bool Passed() const { return Received == Sent && !FirstDifference && Errors.Total() == 0; }
};
