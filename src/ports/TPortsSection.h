#pragma once

#include <QStringList>

// The settings sheet's section on the card's serial ports, as lines of
// text: what leads in, one line per port, and what follows them; and the
// same in short for a page without room for a line per port, the command
// given once in the lead and a short entry per port, set in columns. A page
// that cannot hold even those keeps the lead and the notes and tells how
// many ports it left out.
struct TPortsSection {
    QStringList Lead;
    QStringList Ports;
    QStringList Notes;
    QStringList ShortLead;
    QStringList ShortPorts;
};
