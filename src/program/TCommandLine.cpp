/*
 * Turns the command line into one action, with its text and exit code, before any application
 * object exists. The constructor secures the standard descriptors, declares the program's and Qt's
 * options to the parser and lets Decide pick the action; the caller then reads the action and, for
 * help, version or a refusal, has Answer print the text. Arguments are kept twice, decoded for the
 * parser and as raw bytes, so that SheetNativePath can give the sheet's path exactly as typed.
 * Descriptors closed at the start stay on record, because output to them must count as failed.
 */
#include "program/TCommandLine.h"

#include "config/SettingsConfig.h"
#include "platform/ConsoleMessages.h"
#include "platform/SystemReason.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Qt's options that the application object and its platform plugins take
// from the command line, and whether each is followed by a value.
struct TQtOption {
    const char* Name;
    bool TakesValue;
};

// AddQtOptions declares these to the parser, which would otherwise refuse them as unknown;
// TakesValue looks them up to step over their values.
constexpr TQtOption QtOptions[] = {
    {"platform", true},        {"platformpluginpath", true},
    {"platformtheme", true},   {"plugin", true},
    {"qwindowgeometry", true}, {"geometry", true},
    {"qwindowtitle", true},    {"title", true},
    {"qwindowicon", true},     {"icon", true},
    {"display", true},         {"name", true},
    {"visual", true},          {"session", true},
    {"style", true},           {"stylesheet", true},
    {"qmljsdebugger", true},   {"reverse", false},
    {"widgetcount", false},    {"testability", false},
    {"sync", false},           {"nograb", false},
    {"dograb", false},
};

// Whether the option of this name takes the next argument as its value.
bool TakesValue(const QByteArray& name) {
    // The program's own options that take a value. A new one must be named here too, or
    // SheetNativePath would read its value as an argument in its own right.
    if (name == "sheet" || name == "set" || name == "card" || name == "test-port")
        return true;
    for (const TQtOption& qtOption : QtOptions)
        if (name == qtOption.Name)
            return qtOption.TakesValue;
    return false;
}

// An error of 0 means that no reason is known, and the text stays at "write error".
QString WriteError(int error) {
    QString text = QStringLiteral("write error");
    if (error != 0)
        text += QStringLiteral(": ") + SystemReason(error);
    return text;
}

} // namespace

// Decide runs last, as it needs both the record of closed descriptors and the full set of options.
// The program's name is the file name alone: /usr/bin/settings gives "settings", an empty argument
// list "Settings".
TCommandLine::TCommandLine(const QStringList& arguments, const QList<QByteArray>& nativeArguments)
    : m_closedAtStart(OpenClosedStandardDescriptors()),
      m_program(arguments.isEmpty() ? QStringLiteral("Settings") : QFileInfo(arguments.first()).fileName()),
      m_nativeArguments(nativeArguments),
      m_help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help and exit.")),
      m_version({QStringLiteral("v"), QStringLiteral("version")},
                QStringLiteral("Show the program's version and exit.")),
      m_sheet(QStringLiteral("sheet"),
              QStringLiteral("Write the settings sheet, one page of PDF, to <FILE.pdf> (- for standard "
                             "output) and exit; needs no display."),
              QStringLiteral("FILE.pdf")),
      m_set(QStringLiteral("set"),
            QStringLiteral("With --sheet or --ports: choose <VALUE> for <OPTION>, named as the Settings "
                           "menu and the option's combo box show them, in any case. May be repeated, once "
                           "for each option; an option not named takes its first item."),
            QStringLiteral("OPTION=VALUE")),
      m_ports(QStringLiteral("ports"),
              QStringLiteral(
                  "Print the card's serial ports as Linux sees them, one line per port with "
                  "tab-separated columns, and exit; needs no display. With --set, also check each "
                  "port's baud base against the chosen clock setting (exit code 3 when one differs; "
                  "exit code 5 when more than one PCI device has serial ports and --card names none).")),
      m_card(QStringLiteral("card"),
             QStringLiteral("Take the PCI device at <SLOT> (as --ports lists it, e.g. 0000:03:00.0) for the "
                            "card, for --ports, --sheet and the Serial Ports window."),
             QStringLiteral("SLOT")),
      m_testPort(QStringLiteral("test-port"),
                 QStringLiteral("Test the serial port <DEVICE> through the UART's own loopback: send a "
                                "pattern at each standard rate up to Linux's baud base, print one line per "
                                "rate and what the times tell of the card's clock, and exit; needs no "
                                "display. Exit codes: 0 passed, 3 the clock differs from Linux's baud base, "
                                "6 failed, 7 port busy or not allowed, 8 clock not measurable."),
                 QStringLiteral("DEVICE")),
      m_plug(QStringLiteral("plug"),
             QStringLiteral("With --test-port: test through a loopback plug on the connector instead.")) {
    // Qt's options are single words behind one dash, as in -platform xcb.
    m_parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    m_parser.setApplicationDescription(
        QStringLiteral("Shows how to set the jumpers of a PCI serial interface card.\n"
                       "Qt's standard options, such as -platform and -style, are accepted as well."));
    m_parser.addOption(m_help);
    m_parser.addOption(m_version);
    m_parser.addOption(m_sheet);
    m_parser.addOption(m_set);
    m_parser.addOption(m_ports);
    m_parser.addOption(m_card);
    m_parser.addOption(m_testPort);
    m_parser.addOption(m_plug);
    AddQtOptions();
    m_action = Decide(arguments);
}

int TCommandLine::OpenClosedStandardDescriptors() {
    int closed = 0;
    for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor) {
        // Only EBADF means closed; after another error the descriptor is left as it is.
        if (fcntl(descriptor, F_GETFD) != -1 || errno != EBADF)
            continue;
        // Recorded at once, since after the open below the descriptor can no longer be told from
        // one that was open all along.
        closed |= 1 << descriptor;
        // The lowest free number: this one, as those below it are open now.
        const int opened = open("/dev/null", descriptor == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        // If the number came out different, dup2 puts the file where it belongs and the spare
        // descriptor is closed.
        if (opened >= 0 && opened != descriptor) {
            dup2(opened, descriptor);
            close(opened);
        }
    }
    return closed;
}

// Decoding can lose bytes that are not valid in the locale's encoding, which is why
// NativeArguments exists beside this.
QStringList TCommandLine::Arguments(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// Same order and indexes as Arguments, with the bytes untouched, so a file name that does not
// decode can still be opened.
QList<QByteArray> TCommandLine::NativeArguments(int argc, char** argv) {
    QList<QByteArray> arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QByteArray(argv[i]);
    return arguments;
}

// The parser gives only text; this walks the arguments as it does, an
// option's value either after "=" or in the next argument, up to "--".
QByteArray TCommandLine::SheetNativePath() const {
    const QString path = SheetPath();
    // Starts at 1, past the program's name.
    for (qsizetype i = 1; i < m_nativeArguments.size(); ++i) {
        const QByteArray& argument = m_nativeArguments[i];
        if (argument == "--")
            break;
        // A lone "-" is no option; it is the value that stands for standard output.
        if (!argument.startsWith('-') || argument == "-")
            continue;
        // One dash or two are alike, as the parser is set to read them. The split is at the first
        // "=", so --sheet=a=b.pdf gives the name "sheet" and the value "a=b.pdf".
        const QByteArray option = argument.mid(argument.startsWith("--") ? 2 : 1);
        const qsizetype equals = option.indexOf('=');
        const QByteArray name = equals < 0 ? option : option.left(equals);
        if (name == "sheet") {
            // Past the end of the list, value() gives an empty array instead of failing.
            const QByteArray value = equals < 0 ? m_nativeArguments.value(i + 1) : option.mid(equals + 1);
            // Only where it is the value the parser read.
            if (QString::fromLocal8Bit(value) == path)
                return value;
            break;
        }
        // Steps over the value, which may itself look like an option: in "-title --sheet --sheet
        // a.pdf" the first --sheet is the title.
        if (equals < 0 && TakesValue(name))
            ++i;
    }
    // Reached when no raw argument matched the parser's text; that text is then encoded as a file
    // name.
    return QFile::encodeName(path);
}

// A refusal goes to standard error, help and version to standard output. Only the latter two are
// checked for having been written.
TExitCode TCommandLine::Answer() const {
    if (m_action == TAction::Run)
        return ExitCode();
    if (m_action == TAction::Fail) {
        ConsoleMessages::PrintLine(m_text, stderr);
        return ExitCode();
    }
    // As GNU programs do: an answer that did not reach its reader is a
    // failure, also where standard output was closed.
    if ((m_closedAtStart & (1 << STDOUT_FILENO)) != 0) {
        // /dev/null now stands in for the closed descriptor, so a print would seem to succeed.
        // EBADF is the reason that a write to the closed one would have given.
        ConsoleMessages::PrintError(m_program, WriteError(EBADF));
        return TExitCode::Failure;
    }
    if (!ConsoleMessages::PrintLine(m_text, stdout)) {
        ConsoleMessages::PrintError(m_program, WriteError(errno));
        return TExitCode::Failure;
    }
    return ExitCode();
}

void TCommandLine::AddQtOptions() {
    for (const TQtOption& qtOption : QtOptions) {
        QCommandLineOption option(QString::fromLatin1(qtOption.Name));
        // A value name is what makes the parser expect a value; without one it treats the option
        // as a switch.
        if (qtOption.TakesValue)
            option.setValueName(QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        m_parser.addOption(option);
    }
}

// Returns at the first check that settles the matter, so the order sets which message the user
// sees. Each Fail leaves its message in m_text for Answer to print.
TCommandLine::TAction TCommandLine::Decide(const QStringList& arguments) {
    if (!m_parser.parse(arguments)) {
        m_text = UsageError(m_parser.errorText());
        return TAction::Fail;
    }
    // A stray argument is a mistake that the help would hide, as an unknown
    // option is.
    if (!m_parser.positionalArguments().isEmpty()) {
        m_text = UsageError(
            QStringLiteral("Unexpected argument '%1'.").arg(m_parser.positionalArguments().first()));
        return TAction::Fail;
    }
    // Help comes before version, and both before the checks of conflicting options: --help with
    // two --sheet options still shows the help.
    if (m_parser.isSet(m_help)) {
        m_text = HelpText();
        return TAction::ShowHelp;
    }
    if (m_parser.isSet(m_version)) {
        m_text = m_program + QLatin1Char(' ') + QString::fromUtf8(SettingsConfig::Version);
        return TAction::ShowVersion;
    }
    if (m_parser.values(m_sheet).size() > 1) {
        m_text = UsageError(QStringLiteral("--sheet may be given only once."));
        return TAction::Fail;
    }
    if (const QString twice = SetTwice(); !twice.isEmpty()) {
        m_text = UsageError(twice);
        return TAction::Fail;
    }
    if (m_parser.isSet(m_sheet) && m_parser.isSet(m_ports)) {
        m_text = UsageError(QStringLiteral("--ports and --sheet cannot be given together."));
        return TAction::Fail;
    }
    // Each path in this block returns, so the check for --plug below meets only a --plug without
    // --test-port.
    if (m_parser.isSet(m_testPort)) {
        if (m_parser.isSet(m_sheet) || m_parser.isSet(m_ports) || m_parser.isSet(m_set) ||
            m_parser.isSet(m_card)) {
            m_text = UsageError(
                QStringLiteral("--test-port cannot be given with --sheet, --ports, --set or --card."));
            return TAction::Fail;
        }
        if (m_parser.values(m_testPort).size() > 1) {
            m_text = UsageError(QStringLiteral("--test-port may be given only once."));
            return TAction::Fail;
        }
        return TAction::TestPort;
    }
    if (m_parser.isSet(m_plug)) {
        m_text = UsageError(QStringLiteral("--plug needs --test-port DEVICE."));
        return TAction::Fail;
    }
    if (m_parser.values(m_card).size() > 1) {
        m_text = UsageError(QStringLiteral("--card may be given only once."));
        return TAction::Fail;
    }
    // Compiled once. The pattern requires the domain and a function from 0 to 7: 0000:03:00.0
    // fits, 03:00.0 does not. It tests the form only, not whether such a device exists.
    static const QRegularExpression slot(
        QStringLiteral("^[0-9a-fA-F]{4,8}:[0-9a-fA-F]{2}:[0-9a-fA-F]{2}\\.[0-7]$"));
    if (m_parser.isSet(m_card) && !slot.match(CardSlot()).hasMatch()) {
        m_text = UsageError(
            QStringLiteral("--card '%1' is no PCI slot such as 0000:03:00.0.").arg(m_parser.value(m_card)));
        return TAction::Fail;
    }
    // The port list always goes to standard output, the sheet only when its path is "-"; a sheet
    // written to a file passes even with standard output closed.
    const bool toStandardOutput =
        (m_parser.isSet(m_sheet) && SheetPath() == QLatin1String("-")) || m_parser.isSet(m_ports);
    if (toStandardOutput && (m_closedAtStart & (1 << STDOUT_FILENO)) != 0) {
        // The command line itself is in order here, so the text does not point to --help and the
        // exit code is set to Failure.
        m_text =
            QStringLiteral("%1: standard output is closed; there is nowhere to write to.").arg(m_program);
        m_failCode = TExitCode::Failure;
        return TAction::Fail;
    }
    if (m_parser.isSet(m_sheet))
        return TAction::WriteSheet;
    if (m_parser.isSet(m_ports))
        return TAction::ListPorts;
    // Must follow the two returns above: at this point neither --sheet nor --ports is given, and
    // --set has nothing to apply to.
    if (m_parser.isSet(m_set)) {
        m_text = UsageError(QStringLiteral("--set needs --sheet FILE.pdf or --ports."));
        return TAction::Fail;
    }
    // At most --card and Qt's own options are left, and both go with the window.
    return TAction::Run;
}

// An option given twice with two values is a mistake, as two --sheet are:
// neither value can be taken as the one meant. Names and values match in any
// case, as --set matches them.
QString TCommandLine::SetTwice() const {
    // Keys are case-folded names; values stay as typed, for the message.
    QHash<QString, QString> chosen;
    for (const QString& setting : m_parser.values(m_set)) {
        const qsizetype equals = setting.indexOf(u'=');
        // A setting without "=" names no value to compare and is passed over here.
        if (equals < 0)
            continue;
        const QString option = setting.left(equals);
        const QString value = setting.mid(equals + 1);
        // Clock=A followed by clock=a is accepted as a repeat; Clock=A followed by clock=B is
        // reported.
        const auto earlier = chosen.constFind(option.toCaseFolded());
        if (earlier != chosen.constEnd() && earlier->compare(value, Qt::CaseInsensitive) != 0)
            return QStringLiteral("--set names \"%1\" twice, with \"%2\" and \"%3\".")
                .arg(option, *earlier, value);
        chosen.insert(option.toCaseFolded(), value);
    }
    return {};
}

QString TCommandLine::HelpText() const {
    // The parser's own usage line names the program only once an application
    // object exists, which is not the case here.
    const QString help = m_parser.helpText();
    // Replaces the parser's first line and keeps the rest from the first line break on. The name
    // is filled in before the help is appended, so percent signs in the help are not taken as
    // places to fill.
    return QStringLiteral("Usage: %1 [options]").arg(m_program) + help.mid(help.indexOf(QLatin1Char('\n')));
}

QString TCommandLine::UsageError(const QString& error) const {
    // Both texts go in with a single arg call, so a "%1" that the user typed and the error quotes
    // is not replaced in turn.
    return QStringLiteral("%1: %2 Try '%1 --help'.").arg(m_program, error);
}
