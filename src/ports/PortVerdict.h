#pragma once

#include <QString>

// Whether Linux drives a port with the clock that the card's clock jumper
// gives it, in plain words. Linux cannot see the jumper: it divides the
// clock it assumes, its baud base, by the rate asked for.
namespace PortVerdict {

// 460800 as "460,800".
QString Rate(int baudBase);

struct TVerdict {
    bool Matches = false;
    // One sentence: what Linux does with the port as it stands.
    QString Effect;
    // One sentence: what to do; empty when nothing needs doing.
    QString Advice;
};
// The verdict on a port whose baud base in Linux is linuxBaudBase when the
// clock setting needs needed.
TVerdict Judge(int linuxBaudBase, int needed);

// What stands where a verdict would while the clock box holds text that
// names none of its items.
QString NoClockChosen(const QString& optionCaption);

} // namespace PortVerdict
