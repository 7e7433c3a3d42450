#pragma once

#include <QStringList>

// The settings sheet's section on the card's serial ports, as lines of
// text: what leads in, one line per port, and what follows them. A page
// that cannot hold every port line keeps the lead and the notes and tells
// how many ports it left out.
struct TPortsSection {
    QStringList Lead;
    QStringList Ports;
    QStringList Notes;
};
