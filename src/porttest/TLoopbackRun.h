#pragma once

#include "porttest/ClockMeasure.h"
#include "porttest/LoopbackTypes.h"
#include "porttest/TSerialLine.h"

#include <functional>
#include <string>
#include <vector>

// The loopback test of one serial port: at each standard rate up to a
// limit, raw 8N1, a pattern goes out and what comes back is compared with
// it and timed; the driver's counts of line errors are read around each
// rate; the times tell the card's clock. Run() does blocking I/O and belongs
// on a thread of its own; Cancel() may be called from any thread.
class TLoopbackRun {
public:
    enum class TLoop {
        Internal, // the UART's own loopback: no plug needed
        Plug,     // a loopback plug on the connector
    };
    enum class TEnd {
        Done,        // every rate ran
        Cancelled,   // Cancel() ended it; the rates before stand
        NothingBack, // not one byte came back at a rate: no plug, or no loopback
        Refused,     // the port could not be opened: see Opened
        NoLoopback,  // the driver offers no internal loopback
        Failure,     // the system refused a step: see Error
    };
    struct TOptions {
        std::string Device;
        TLoop Loop = TLoop::Internal;
        // The highest rate to test; 0 for the baud base Linux uses.
        int MostRate = 0;
    };
    struct TReport {
        TEnd End = TEnd::Failure;
        TSerialLine::TOpened Opened;
        int Error = 0;
        int LinuxBaudBase = 0;
        std::vector<int> Planned;
        std::vector<TRateResult> Rates;
        ClockMeasure::TMeasurement Clock;
    };
    // Called on the running thread as each rate starts (finished null) and
    // ends.
    using TProgress = std::function<void(int rateIndex, int rateCount, const TRateResult* finished)>;

    explicit TLoopbackRun(TOptions options);
    ~TLoopbackRun();
    TLoopbackRun(const TLoopbackRun&) = delete;
    TLoopbackRun& operator=(const TLoopbackRun&) = delete;

    TReport Run(const TProgress& progress = {});
    void Cancel();

    // The standard rates up to mostRate.
    static std::vector<int> Rates(int mostRate);
    // What goes out at rate: every bit pattern in turn, long enough for the
    // slow rates' times to tell the clock and short enough for the fast ones
    // to take a moment.
    static std::vector<unsigned char> Pattern(int rate);

private:
    enum class TWait { Ready, Silent, Cancelled, Failed };

    TEnd RunRates(TSerialLine& line, TReport& report, const TProgress& progress);
    TEnd RunRate(TSerialLine& line, int rate, TRateResult& result, int& error);
    TWait Wait(int fd, short events, int timeoutMs);
    bool Cancelled() const;

    TOptions m_options;
    int m_cancel = -1; // an eventfd, readable once cancelled
};
