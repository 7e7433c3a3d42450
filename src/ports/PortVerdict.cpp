/*
 * Compares the baud base Linux uses with the one needed and words the result. Judge tells a match,
 * an unknown baud base and a wrong one apart, and leaves the numbers to Rate and the size of the
 * error to Times.
 */
#include "ports/PortVerdict.h"

#include <QLocale>

namespace PortVerdict {

namespace {

// "twice", "four times", "2.5 times": how far off the rates are.
QString Times(double factor) {
    static const char* const words[] = {nullptr,      nullptr,     "twice",       "three times", "four times",
                                        "five times", "six times", "seven times", "eight times"};
    const long whole = qRound64(factor);
    // Only a factor that is whole, from 2 to 8, gets a word, which also keeps the two null entries
    // out of reach: 460800 / 115200 gives "four times", while 2.5 rounds to 3, differs from it and
    // stays "2.5 times".
    if (qFuzzyCompare(factor, double(whole)) && whole >= 2 && whole < long(std::size(words)))
        return QString::fromLatin1(words[whole]);
    return QStringLiteral("%1 times").arg(QLocale::c().toString(factor, 'g', 3));
}

} // namespace

QString Rate(int baudBase) {
    // The fixed English locale keeps the comma grouping whatever the user's locale.
    return QLocale(QLocale::English).toString(baudBase);
}

TVerdict Judge(int linuxBaudBase, int needed) {
    if (linuxBaudBase == needed)
        return {true,
                QStringLiteral("Linux uses a baud base of %1, as the clock setting needs.").arg(Rate(needed)),
                {}};
    const QString advice = QStringLiteral("Set its baud base to %1: Apply does it now, Keep after restart "
                                          "also at every start.")
                               .arg(Rate(needed));
    // This must come before the division below, which needs a baud base above 0; Number in
    // PortReader gives 0 for an unreadable value.
    if (linuxBaudBase <= 0)
        return {false, QStringLiteral("Linux does not say which baud base it uses."), advice};
    // The UART runs at the rate asked for times the real clock over the one
    // Linux assumes.
    const QString effect = needed > linuxBaudBase
                               ? QStringLiteral("Linux would run every baud rate %1 too fast.")
                                     .arg(Times(double(needed) / linuxBaudBase))
                               : QStringLiteral("Linux would run every baud rate %1 too slow.")
                                     .arg(Times(double(linuxBaudBase) / needed));
    return {false, effect, advice};
}

QString NoClockChosen(const QString& optionCaption) {
    return QStringLiteral("No clock setting is chosen: the %1 box holds text that names none of its items.")
        .arg(optionCaption);
}

} // namespace PortVerdict
