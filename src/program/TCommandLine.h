#pragma once

#include "platform/TExitCode.h"

#include <QByteArray>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>

// The program's command line, read before the application object exists so
// that --help and --version answer without a display. Qt's own options
// (-platform, -style, ...) are accepted here and left in the arguments for
// the application object, which acts on them.
class TCommandLine {
public:
    enum class TAction {
        Run,         // start the program
        ShowHelp,    // print Text() on standard output, exit with ExitCode()
        ShowVersion, // the same
        Fail,        // print Text() on standard error, exit with ExitCode()
        WriteSheet,  // write the settings sheet to SheetPath() with SheetSettings(), no window
        ListPorts,   // print the card's serial ports, checked against SheetSettings() when given
        TestPort,    // the loopback test of TestPortDevice(), through a plug where Plug()
    };

    // arguments[0] is the program as it was started; its file name names the
    // program in the texts. nativeArguments are the same in the system's own
    // bytes, where a file name comes from; without them the text's bytes
    // serve.
    explicit TCommandLine(const QStringList& arguments, const QList<QByteArray>& nativeArguments = {});

    static QStringList Arguments(int argc, char** argv);
    static QList<QByteArray> NativeArguments(int argc, char** argv);

    TAction Action() const { return m_action; }
    QString Text() const { return m_text; }
    TExitCode ExitCode() const { return m_action == TAction::Fail ? m_failCode : TExitCode::Success; }
    // The program's file name, which heads its messages.
    QString Program() const { return m_program; }
    // The file that --sheet names, and each OPTION=VALUE of --set in order.
    QString SheetPath() const { return m_parser.value(m_sheet); }
    // The same file byte for byte as the command line gave it, which need not
    // be text: in SheetPath() bytes that are not UTF-8 have become U+FFFD.
    QByteArray SheetNativePath() const;
    QStringList SheetSettings() const { return m_parser.values(m_set); }
    // The PCI slot that --card names as the card's; empty when not given.
    QString CardSlot() const { return m_parser.value(m_card).toLower(); }
    // The serial port that --test-port names, and whether --plug was given.
    QString TestPortDevice() const { return m_parser.value(m_testPort); }
    bool Plug() const { return m_parser.isSet(m_plug); }
    // Qt's platform as chosen with -platform; empty when not chosen there.
    QString QtPlatform() const { return m_parser.value(QStringLiteral("platform")); }

    // Opens /dev/null on each of the descriptors 0 to 2 that is closed, so
    // that no file the program opens later takes its number and gets what is
    // meant for standard input, output or error; returns a bit (1 << fd) for
    // each. The constructor calls it first.
    static int OpenClosedStandardDescriptors();

    // Prints Text() where Action() says and returns ExitCode(), or
    // TExitCode::Failure with a message on standard error when the text
    // could not be written; nothing when the action is Run.
    TExitCode Answer() const;

private:
    void AddQtOptions();
    TAction Decide(const QStringList& arguments);
    QString SetTwice() const;
    QString HelpText() const;
    QString UsageError(const QString& error) const;

    // Before any other member: nothing may open a file before the check.
    int m_closedAtStart;
    QString m_program;
    QList<QByteArray> m_nativeArguments;
    QCommandLineParser m_parser;
    const QCommandLineOption m_help;
    const QCommandLineOption m_version;
    const QCommandLineOption m_sheet;
    const QCommandLineOption m_set;
    const QCommandLineOption m_ports;
    const QCommandLineOption m_card;
    const QCommandLineOption m_testPort;
    const QCommandLineOption m_plug;
    TExitCode m_failCode = TExitCode::UsageError;
    TAction m_action = TAction::Run;
    QString m_text;
};
