/*
 * Finds out whether setserial's boot configuration would put a port back to a baud base that the
 * clock setting does not want. ConfigFile picks the file, Read takes its text through Parse into
 * entries, and Conflicts compares these with the ports and words one sentence with a remedy for
 * each clash. Conflicts is handed the path and must be given the one the entries came from.
 */
#include "ports/SetserialBoot.h"

#include "ports/PortVerdict.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace SetserialBoot {

namespace {

const QString AdministratorsFile = QStringLiteral("/etc/serial.conf");
const QString RecordedFile = QStringLiteral("/var/lib/setserial/autoserial.conf");

// What to do about one conflicting line, by whose file it is in.
QString Remedy(const QString& configFile, const TEntry& entry, int needed) {
    // The path alone decides: a file other than the recorded one, such as an overriding one, gets
    // the advice to edit its line.
    if (configFile == RecordedFile)
        return QStringLiteral("Set the port's baud base first (Apply) and then have setserial record the "
                              "ports once more (dpkg-reconfigure setserial, AUTOSAVE ONCE), or choose KERNEL "
                              "there so that setserial leaves the ports to the kernel and the udev rule.");
    return QStringLiteral("Change \"baud_base %1\" to \"baud_base %2\" on the line of %3 in %4.")
        .arg(entry.BaudBase)
        .arg(needed)
        .arg(entry.Device, configFile);
}

} // namespace

QString ConfigFile() {
    const QString overridden = qEnvironmentVariable("SETTINGS_SETSERIAL_CONFIG");
    if (!overridden.isEmpty())
        return overridden;
    // setserial's boot script takes the administrator's file where there is one.
    return QFile::exists(AdministratorsFile) ? AdministratorsFile : RecordedFile;
}

std::vector<TEntry> Parse(const QString& text) {
    std::vector<TEntry> entries;
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    for (const QString& line : text.split(u'\n')) {
        const QStringList words = line.trimmed().split(spaces, Qt::SkipEmptyParts);
        if (words.isEmpty() || words.front().startsWith(u'#') ||
            !words.front().startsWith(QLatin1String("/dev/")))
            continue;
        // For "/dev/ttyS4 uart 16550A baud_base 4000000" the word after baud_base gives 4000000. A
        // line without that word, with nothing after it or with a value that is no int leaves ok
        // false and is skipped.
        const qsizetype at = words.indexOf(QStringLiteral("baud_base"));
        bool ok = false;
        const int baudBase = at >= 0 && at + 1 < words.size() ? words[at + 1].toInt(&ok) : 0;
        if (ok && baudBase > 0)
            entries.push_back({words.front(), baudBase});
    }
    return entries;
}

std::vector<TEntry> Read() {
    QFile file(ConfigFile());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // At most 1 MiB (1 << 20 bytes) is taken; lines beyond it are not seen.
    return Parse(QString::fromUtf8(file.read(1 << 20)));
}

QStringList Conflicts(const std::vector<TCardPort>& ports, const std::vector<TEntry>& entries, int needed,
                      const QString& configFile) {
    QStringList sentences;
    for (const TCardPort& port : ports) {
        if (!port.HasUart())
            continue;
        // The last line for a port is the one that stays in effect.
        const auto entry = std::find_if(entries.rbegin(), entries.rend(),
                                        [&port](const TEntry& each) { return each.Device == port.Device; });
        // With 4000000 needed, a last entry of 115200 is reported, while one of 4000000, or no
        // entry for the port, is not.
        if (entry == entries.rend() || entry->BaudBase == needed)
            continue;
        sentences << QStringLiteral(
                         "Debian's setserial sets %1 to a baud base of %2 at every start (%3), after "
                         "the udev rule, which it undoes. %4")
                         .arg(port.Device, PortVerdict::Rate(entry->BaudBase), configFile,
                              Remedy(configFile, *entry, needed));
    }
    return sentences;
}

} // namespace SetserialBoot
