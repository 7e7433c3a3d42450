/*
 * Turns the outcome of a loopback test into text for the user. Problem words a run that ended
 * early and passes a port that could not be opened on to Refusal, while FirstDifference,
 * LineErrors and RateVerdict word a single rate and RateLine joins them into one line.
 * ClockVerdict explains the measured clock and leaves the remedy to Fix, which depends on the
 * audience and on the clock setting chosen. Nothing is kept between calls.
 */
#include "porttest/LoopbackText.h"

#include "platform/SystemReason.h"
#include "ports/PortVerdict.h"
#include "settings/ClockSetting.h"

#include <QStringList>

#include <cmath>
#include <iterator>

namespace LoopbackText {

namespace {

QString Hex(int byte) {
    // Only the digits are padded and raised to upper case, so 10 gives 0x0A with a small x.
    return QStringLiteral("0x") + QString::number(byte, 16).rightJustified(2, u'0').toUpper();
}

QString Count(int count, const char* one, const char* many) {
    return QStringLiteral("%1 %2").arg(count).arg(QString::fromLatin1(count == 1 ? one : many));
}

// "four times": how far the card's clock is from Linux's.
QString Times(double factor) {
    // Indexed by the factor itself; 0 and 1 have no word, so the lookup must start at 2.
    static const char* const words[] = {nullptr,      nullptr,     "twice",       "three times", "four times",
                                        "five times", "six times", "seven times", "eight times"};
    const long whole = std::lround(factor);
    // The tolerance lets a quotient count as whole despite floating-point rounding: 460800 /
    // 115200 gives "four times". Other factors, such as 2.5, and those above eight are written as
    // numbers.
    if (std::abs(factor - double(whole)) < 1e-9 && whole >= 2 && whole < long(std::size(words)))
        return QString::fromLatin1(words[whole]);
    return QStringLiteral("%1 times").arg(factor, 0, 'g', 3);
}

QString Holder(const TPortLock::THolder& holder) {
    const QString program =
        holder.Program.empty() ? QStringLiteral("another program") : QString::fromStdString(holder.Program);
    // Without a lock file the holder is known by its exclusive open alone; with one, the file is
    // named as the evidence.
    if (holder.LockFile.empty())
        return QStringLiteral("%1 (process %2) holds it open exclusively. Close that program and start the "
                              "test again.")
            .arg(program)
            .arg(holder.Pid);
    return QStringLiteral("%1 (process %2) holds it: its lock file %3 says so. Close that program and "
                          "start the test again.")
        .arg(program)
        .arg(holder.Pid)
        .arg(QString::fromStdString(holder.LockFile));
}

QString Refusal(const QString& device, const TSerialLine::TOpened& opened) {
    using TProblem = TSerialLine::TProblem;
    switch (opened.Problem) {
    case TProblem::Missing:
        return QStringLiteral("%1 is not there: no such serial port.").arg(device);
    case TProblem::NotSerial:
        return QStringLiteral("%1 is not a serial port.").arg(device);
    case TProblem::NoUart:
        return QStringLiteral("%1 has no UART behind it: Linux found no serial port there.").arg(device);
    case TProblem::NotAllowed:
        return QStringLiteral("You may not open %1. On Debian the users of the group \"dialout\" may use "
                              "serial ports: add yourself with \"sudo adduser $USER dialout\" (or ask "
                              "the administrator to), then log out and in again.")
            .arg(device);
    case TProblem::Busy:
        // The holder is not always known, so the text falls back to an unnamed program.
        if (opened.Holder)
            return QStringLiteral("%1 is in use: ").arg(device) + Holder(*opened.Holder);
        return QStringLiteral("%1 is in use: another program holds it open exclusively. Close that "
                              "program and start the test again.")
            .arg(device);
    case TProblem::Failure:
        return QStringLiteral("%1 could not be opened: %2.").arg(device, SystemReason(opened.Error));
    case TProblem::None:
        break;
    }
    return {};
}

// The text begins with a colon because it completes ClockVerdict's sentence. The command line has
// no Apply button, so there the window is named along with the baud base.
QString Fix(int measured, std::optional<int> chosen, TAudience audience) {
    if (audience == TAudience::CommandLine)
        return QStringLiteral(": the Serial Ports window's Apply sets the baud base to %1.")
            .arg(PortVerdict::Rate(measured));
    if (chosen && *chosen == measured)
        return QStringLiteral(": Apply sets it.");
    // Reached also when no clock is chosen. With 460800 measured and 115200 chosen, the user must
    // change the setting first, as Apply follows the setting and not the measurement.
    return QStringLiteral(": choose %1 for the clock setting, then Apply sets it.").arg(ClockName(measured));
}

} // namespace

QString ClockName(int baudBase) {
    // Whole-number division: with a standard baud base of 115200, 460800 becomes 4X.
    return QStringLiteral("%1X").arg(baudBase / ClockSetting::StandardBaudBase);
}

QString FirstDifference(const TRateResult& result) {
    if (!result.FirstDifference)
        return QStringLiteral("none");
    // A negative Got marks a byte that never arrived, so there is no value to show. The stored
    // index counts from 0 and the text from 1: index 4 reads as byte 5.
    if (result.Got < 0)
        return QStringLiteral("byte %1 (%2) missing")
            .arg(*result.FirstDifference + 1)
            .arg(Hex(result.Expected));
    return QStringLiteral("byte %1: sent %2, got %3")
        .arg(*result.FirstDifference + 1)
        .arg(Hex(result.Expected), Hex(result.Got));
}

QString LineErrors(const TLineErrors& errors) {
    // Must come before the counts are looked at, or a driver that counts nothing would be reported
    // as having no errors.
    if (!errors.Counted)
        return QStringLiteral("not counted by the driver");
    QStringList counted;
    if (errors.Framing)
        counted << Count(errors.Framing, "framing error", "framing errors");
    if (errors.Parity)
        counted << Count(errors.Parity, "parity error", "parity errors");
    if (errors.Overrun)
        counted << Count(errors.Overrun, "overrun", "overruns");
    if (errors.Break)
        counted << Count(errors.Break, "break", "breaks");
    return counted.isEmpty() ? QStringLiteral("none") : counted.join(QStringLiteral(", "));
}

QString RateVerdict(const TRateResult& result) {
    if (result.Passed())
        return QStringLiteral("passed");
    // The order runs from the gravest failure down: nothing received is also fewer than sent, so
    // it has to be tested first, and loss is named before a changed byte.
    if (result.Received == 0)
        return QStringLiteral("failed: nothing came back");
    if (result.Received < result.Sent)
        return QStringLiteral("failed: bytes lost");
    if (result.FirstDifference)
        return QStringLiteral("failed: bytes changed");
    // What remains is a rate that did not pass although its bytes came back in full and unchanged.
    return QStringLiteral("failed: line errors");
}

QString RateLine(const TRateResult& result) {
    const QString difference = result.FirstDifference
                                   ? QStringLiteral("first difference at ") + FirstDifference(result)
                                   : QStringLiteral("all equal");
    const QString errors = !result.Errors.Counted ? QStringLiteral("line errors not counted")
                           : result.Errors.Total() == 0
                               ? QStringLiteral("no line errors")
                               : QStringLiteral("line errors: ") + LineErrors(result.Errors);
    // Each arg call fills the lowest places left: the rate and bytes sent take %1 and %2, the
    // count received %3, and the last three texts %4 to %6.
    return QStringLiteral("%1: %2 sent, %3 back, %4, %5: %6")
        .arg(PortVerdict::Rate(result.Rate), Count(result.Sent, "byte", "bytes"))
        .arg(result.Received)
        .arg(difference, errors, RateVerdict(result));
}

QString Problem(const QString& device, const TLoopbackRun::TReport& report) {
    using TEnd = TLoopbackRun::TEnd;
    switch (report.End) {
    case TEnd::Refused:
        return Refusal(device, report.Opened);
    case TEnd::NoLoopback:
        return QStringLiteral("The driver of %1 offers no loopback of its own: test it with a loopback "
                              "plug.")
            .arg(device);
    case TEnd::NothingBack:
        // Names the last rate reported; back() must not be called on an empty list, hence the 0.
        return QStringLiteral("Nothing came back at %1: without a loopback plug fitted (or with the "
                              "UART's own loopback not working) the port does not hear itself.")
            .arg(PortVerdict::Rate(report.Rates.empty() ? 0 : report.Rates.back().Rate));
    case TEnd::Cancelled:
        return QStringLiteral("The test was cancelled; the port's settings are as they were.");
    case TEnd::Failure:
        return QStringLiteral("The test of %1 stopped: %2.").arg(device, SystemReason(report.Error));
    case TEnd::Done:
        break;
    }
    return {};
}

bool Passed(const TLoopbackRun::TReport& report) {
    // A run without any rates proves nothing, so it does not count as passed even when it ended as
    // Done.
    if (report.End != TLoopbackRun::TEnd::Done || report.Rates.empty())
        return false;
    for (const TRateResult& rate : report.Rates)
        if (!rate.Passed())
            return false;
    return true;
}

QString ClockVerdict(const TLoopbackRun::TReport& report, std::optional<int> chosen, TAudience audience) {
    using TOutcome = ClockMeasure::TOutcome;
    const QString cannot = QStringLiteral("the clock cannot be measured on this port.");
    // The clock is judged only after a complete run; any other ending leaves report.Clock unread.
    if (report.End != TLoopbackRun::TEnd::Done)
        return QStringLiteral("The test did not run through: ") + cannot;
    const ClockMeasure::TMeasurement& clock = report.Clock;
    switch (clock.Outcome) {
    case TOutcome::TooFast:
        return QStringLiteral("The bytes came back faster than any line could carry them, as from a "
                              "virtual UART that does not keep the line's time: ") +
               cannot;
    case TOutcome::Irregular:
        return QStringLiteral("The bytes came back too irregularly: ") + cannot;
    case TOutcome::NoCardClock:
        // For example, a ratio of 2 with Linux at 115200 makes 230400, too far from both 115200
        // and 460800 to be either.
        return QStringLiteral("The bytes came back at %1 times the rate asked for, which no clock "
                              "setting of the card gives: ")
                   .arg(clock.MeasuredRatio, 0, 'g', 3) +
               cannot;
    case TOutcome::Measured:
        break;
    }
    // Measure replaces a value near a card clock by that clock, 450000 by 460800 for instance, so
    // comparing for equality with Linux's base below is sound.
    const int measured = clock.BaudBase;
    const int linuxBase = report.LinuxBaudBase;
    QString text = QStringLiteral("The card runs at %1; Linux uses %2")
                       .arg(ClockName(measured), PortVerdict::Rate(linuxBase));
    if (measured == linuxBase) {
        text += QStringLiteral(", as that clock needs: every rate is right.");
        // Linux and the card agree here, so only the setting in the window can be out of step with
        // the jumper.
        if (audience == TAudience::Window && chosen && *chosen != measured)
            text += QStringLiteral(" The clock setting chosen here is %1: the jumper on the card is at %2.")
                        .arg(ClockName(*chosen), ClockName(measured));
        return text;
    }
    // The larger base is divided by the smaller, so the factor exceeds 1 either way: 460800
    // measured against 115200 reads "four times too fast". Linux's base is not zero here, since
    // Measure gives Measured only for a positive one.
    text += measured > linuxBase
                ? QStringLiteral(", so every rate is %1 too fast").arg(Times(double(measured) / linuxBase))
                : QStringLiteral(", so every rate is %1 too slow").arg(Times(double(linuxBase) / measured));
    return text + Fix(measured, chosen, audience);
}

} // namespace LoopbackText
