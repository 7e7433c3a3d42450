#pragma once

#include "ports/TCardPort.h"

#include <QString>
#include <QStringList>

#include <vector>

// Debian's setserial package sets the serial ports again at every start,
// after udev, from its boot configuration: the administrator's
// /etc/serial.conf where there is one, else the settings it recorded itself
// in /var/lib/setserial/autoserial.conf. A baud base recorded there undoes
// the program's boot rule. The program only reads these files; they are
// setserial's.
namespace SetserialBoot {

// One port's line: the device file and the baud base it sets.
struct TEntry {
    QString Device;
    int BaudBase = 0;
};

// The file setserial's boot script reads. SETTINGS_SETSERIAL_CONFIG names
// another, for tests.
QString ConfigFile();
// The port lines of setserial's configuration text: comment lines and lines
// that set no baud base are left out.
std::vector<TEntry> Parse(const QString& text);
// The entries of ConfigFile(); none when it is not there or cannot be read.
std::vector<TEntry> Read();

// For each of ports that entries set to a baud base other than needed, one
// sentence that says so and what to change; empty when none.
QStringList Conflicts(const std::vector<TCardPort>& ports, const std::vector<TEntry>& entries, int needed,
                      const QString& configFile);

} // namespace SetserialBoot
