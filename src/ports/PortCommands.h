#pragma once

#include "ports/TCardPort.h"

#include <QString>

#include <vector>

// The commands an administrator types to give the card's ports a baud base
// by hand, now and at every start.
namespace PortCommands {

// The program's one udev rule file.
QString RuleFile();
// setserial /dev/ttyS4 baud_base 460800
QString Setserial(const QString& device, int baudBase);
// The rule that sets the baud base of every port of the PCI device at slot
// whenever the port appears.
QString UdevRule(const QString& slot, int baudBase);
// For every port, its setserial line, then one rule per PCI slot and where
// it goes.
QString ByHand(const std::vector<TCardPort>& ports, int baudBase);

} // namespace PortCommands
