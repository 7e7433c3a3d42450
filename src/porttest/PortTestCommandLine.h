#pragma once

#include "platform/TExitCode.h"

#include <QString>

// pci-card-settings --test-port DEVICE [--plug]: the loopback test of the
// serial port named, with no window and no display. One line per rate on
// standard output as it ends, then the clock's verdict; why the test could
// not run or stopped on standard error. SIGINT, SIGTERM and SIGHUP end the
// test with the port's settings put back.
namespace PortTestCommandLine {

// Success when every rate passed and the card's clock measured is the one
// Linux's baud base stands for; PortsDiffer when it is another;
// ClockUnknown when every rate passed but the clock cannot be measured;
// TestFailed when a byte was lost or changed, the driver counted a line
// error, nothing came back or the port offers no internal loopback;
// PortUnavailable when another program holds the port or this user may not
// open it; UsageError when the file is no serial port or not there;
// Failure when the system refused a step.
TExitCode Run(const QString& program, const QString& device, bool plug);

} // namespace PortTestCommandLine
