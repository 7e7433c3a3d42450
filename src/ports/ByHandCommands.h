#pragma once

#include "ports/TCardPort.h"

#include <QString>

#include <vector>

// The commands an administrator types to give the card's ports a baud base
// by hand, now and at every start. The file for every start is the one the
// baud base helper keeps, with its header and its rules, so that the
// helper's Keep and Forget go on from a file made by hand.
namespace ByHandCommands {

// The program's one udev rule file, in the folder the build names.
QString RuleFile();
// The rule file's first line, which marks it as the program's own.
QString Header();
// setserial /dev/ttyS4 baud_base 460800
QString Setserial(const QString& device, int baudBase);
// The rule that sets the baud base of every port of the card that port
// belongs to (its PCI slot, vendor and device) whenever the port appears:
// the installed helper run with the port's name.
QString UdevRule(const TCardPort& port, int baudBase);
// The whole rule file for the cards of ports: the header and one rule per slot.
QString RuleFileText(const std::vector<TCardPort>& ports, int baudBase);
// For every port, its setserial line, then where the rule file goes and,
// last, the file's lines as they stand.
QString ByHand(const std::vector<TCardPort>& ports, int baudBase);

} // namespace ByHandCommands
