#pragma once

#include "platform/TExitCode.h"

#include <QString>
#include <QStringList>

// pci-card-settings --ports: the card's ports as text on standard output,
// one line per port with tab-separated columns, with no window and no
// display. With settings ("OPTION=VALUE" as --set takes them) every port is
// also checked against the clock setting they choose.
namespace PortsCommandLine {

// The ports are the card's as TCardChoice knows it: the device --card named,
// else the only one; without a clock setting every device's while several
// stand. Returns Success when ports are listed and, with settings, all match;
// PortsDiffer when a port's baud base is not the one the clock setting needs;
// CardNotChosen when settings ask for a verdict and several devices may be
// the card (they are listed instead, and one line on standard error asks
// for --card); NoPorts when no port of the card is found (one line on
// standard error);
// UsageError when a setting names an unknown option or value; Failure when
// the text could not be written.
TExitCode Run(int argc, char** argv, const QString& program, const QStringList& settings);

} // namespace PortsCommandLine
