// pci-card-settings --ports in the port testbed, with no display of any
// kind: the table, the check against --set's clock setting and the exit codes.
#include "PdfFile.h"
#include "PortLayouts.h"
#include "PortTestbed.h"
#include "ProgramRun.h"
#include "ports/PortsText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <ostream>

// Messages name the strings, not their bytes.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

using TRun = TProgramText;

// Debian's setserial configuration the program reads: none unless a test
// gives one.
QString SetserialConfig = QStringLiteral("/nonexistent/serial.conf");

// The program in the testbed, with no display and no runtime folder, as
// under cron, ssh or sudo; settings: NAME=VALUE over the testbed's environment.
TRun RunProgram(const QStringList& arguments, const QStringList& settings = {}) {
    TProgramLaunch launch;
    launch.Program = QStringLiteral(SETTINGS_BINARY);
    launch.Arguments = arguments;
    launch.Environment = TPortTestbed::Environment();
    launch.Unset = ProgramRun::DisplayAndRuntimeFolder;
    launch.Settings = QStringList{QStringLiteral("SETTINGS_SETSERIAL_CONFIG=") + SetserialConfig} + settings;
    return ProgramRun::AsUtf8(ProgramRun::Run(launch));
}

const QString Port4 = QStringLiteral("/dev/ttyS4\t0000:03:00.0\t5a17:0c42\tserial\t16550A\t115200");
const QString Port5 = QStringLiteral("/dev/ttyS5\t0000:03:00.0\t5a17:0c42\tserial\t16550A\t115200");

struct TPortsCase {
    const char* Name;
    QStringList Arguments;
    bool Card; // the standard card in the testbed, else only the board's ttyS0
    int ExitCode;
    QString Output;
    const char* Error; // a part of the one line on standard error; empty for none
};

void PrintTo(const TPortsCase& c, std::ostream* out) {
    *out << c.Name;
}

class PortsCommandLine : public ::testing::TestWithParam<TPortsCase> {};

TEST_P(PortsCommandLine, PrintsTheTableAndEndsWithItsExitCode) {
    const TPortsCase& c = GetParam();
    TPortTestbed testbed;
    if (c.Card)
        testbed.AddStandardCard();
    else
        testbed.AddPlatformPort();
    const TRun run = RunProgram(QStringList{QStringLiteral("--ports")} + c.Arguments);
    EXPECT_EQ(run.ExitCode, c.ExitCode) << run.Errors.toStdString();
    EXPECT_EQ(run.Output, c.Output);
    if (*c.Error) {
        EXPECT_TRUE(run.Errors.contains(QString::fromUtf8(c.Error))) << run.Errors.toStdString();
        EXPECT_EQ(run.Errors.count(u'\n'), 1) << run.Errors.toStdString();
    } else {
        EXPECT_EQ(run.Errors, QString());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PortsCommandLine,
    ::testing::Values(TPortsCase{"Listed", {}, true, 0, Port4 + u'\n' + Port5 + u'\n', ""},
                      TPortsCase{"OneXMatches",
                                 {QStringLiteral("--set"), QStringLiteral("Clock Rate=1X")},
                                 true,
                                 0,
                                 Port4 + QStringLiteral("\t115200\tmatches\n") + Port5 +
                                     QStringLiteral("\t115200\tmatches\n"),
                                 ""},
                      TPortsCase{"FourXDiffers",
                                 {QStringLiteral("--set"), QStringLiteral("clock rate=4x")},
                                 true,
                                 3,
                                 Port4 + QStringLiteral("\t460800\tdiffers\n") + Port5 +
                                     QStringLiteral("\t460800\tdiffers\n"),
                                 ""},
                      TPortsCase{
                          "NoCardPort", {}, false, 4, QString(), "No serial port of the card was found"},
                      TPortsCase{"UnknownValue",
                                 {QStringLiteral("--set"), QStringLiteral("Clock Rate=3X")},
                                 true,
                                 2,
                                 QString(),
                                 "\"Clock Rate\" has no value \"3X\""},
                      TPortsCase{"WithSheet",
                                 {QStringLiteral("--sheet"), QStringLiteral("card.pdf")},
                                 true,
                                 2,
                                 QString(),
                                 "--ports and --sheet cannot be given together"}),
    [](const ::testing::TestParamInfo<TPortsCase>& info) { return std::string(info.param.Name); });

// --ports pays only for the ports and the options' items: it loads no Qt
// platform plugin, so it makes no application object for windows, builds no
// window and decodes no picture, with settings or without. The dynamic
// linker's log names every library the program loads, plugins included.
TEST(PortsCommandLineCost, LoadsNoPlatformPluginWithOrWithoutSettings) {
    TPortTestbed testbed;
    testbed.AddStandardCard();
    for (const QStringList& arguments :
         {QStringList{QStringLiteral("--ports")},
          QStringList{QStringLiteral("--ports"), QStringLiteral("--set"), QStringLiteral("Clock Rate=4X")}}) {
        QTemporaryDir folder;
        const QString log = folder.filePath(QStringLiteral("loaded"));
        const TRun run = RunProgram(
            arguments, {QStringLiteral("LD_DEBUG=files"), QStringLiteral("LD_DEBUG_OUTPUT=") + log});
        EXPECT_EQ(run.ExitCode, arguments.size() == 1 ? 0 : 3) << run.Errors.toStdString();
        EXPECT_TRUE(run.Output.startsWith(Port4)) << run.Output.toStdString();
        QByteArray loaded;
        for (const QFileInfo& file : QDir(folder.path()).entryInfoList(QDir::Files)) {
            QFile part(file.filePath());
            if (part.open(QIODevice::ReadOnly))
                loaded += part.readAll();
        }
        ASSERT_TRUE(loaded.contains("libudev")) << "no log of the loaded libraries";
        EXPECT_FALSE(loaded.contains("/platforms/")) << arguments.join(u' ').toStdString();
    }
}

// The first column of each line: the device files, or the slots of a device list.
QStringList FirstColumn(const QString& output) {
    QStringList column;
    for (const QString& line : output.split(u'\n', Qt::SkipEmptyParts))
        column << line.section(u'\t', 0, 0);
    return column;
}

class PortsCommandLineLayouts : public ::testing::TestWithParam<TPortLayout> {
protected:
    void SetUp() override { GetParam().Build(testbed); }
    TPortTestbed testbed;
};

// A check against the clock judges the card's ports alone: where several
// devices may be the card, it lists them and asks for --card.
TEST_P(PortsCommandLineLayouts, SetJudgesTheCardsPortsOrAsksWhichDeviceIsTheCard) {
    const TPortLayout& layout = GetParam();
    const TRun run =
        RunProgram({QStringLiteral("--ports"), QStringLiteral("--set"), QStringLiteral("Clock Rate=4X")});
    if (layout.CandidateDevices > 1) {
        EXPECT_EQ(run.ExitCode, 5) << run.Errors.toStdString();
        const QStringList listedSlots = FirstColumn(run.Output);
        EXPECT_EQ(listedSlots.size(), layout.CandidateDevices) << run.Output.toStdString();
        EXPECT_TRUE(listedSlots.contains(QString::fromLatin1(TPortTestbed::CardSlot)))
            << run.Output.toStdString();
        EXPECT_TRUE(run.Errors.contains(QStringLiteral("--card SLOT"))) << run.Errors.toStdString();
        EXPECT_EQ(run.Errors.count(u'\n'), 1) << run.Errors.toStdString();
    } else {
        EXPECT_EQ(run.ExitCode, 3) << run.Errors.toStdString();
        EXPECT_EQ(FirstColumn(run.Output), layout.CardNodes);
    }
    // The only device there is, or the one named, is judged alone.
    const TRun named = RunProgram({QStringLiteral("--ports"), QStringLiteral("--card"),
                                   QString::fromLatin1(TPortTestbed::CardSlot), QStringLiteral("--set"),
                                   QStringLiteral("Clock Rate=4X")});
    EXPECT_EQ(named.ExitCode, 3) << named.Errors.toStdString();
    EXPECT_EQ(FirstColumn(named.Output), layout.CardNodes);
    for (const QString& line : named.Output.split(u'\n', Qt::SkipEmptyParts)) {
        const bool settable = layout.SettableNodes.contains(line.section(u'\t', 0, 0));
        EXPECT_TRUE(
            line.endsWith(settable ? QStringLiteral("\t460800\tdiffers") : QStringLiteral("\tno UART")))
            << line.toStdString();
    }
    // Listing alone shows every device's ports.
    const TRun listed = RunProgram({QStringLiteral("--ports")});
    EXPECT_EQ(listed.ExitCode, 0) << listed.Errors.toStdString();
    EXPECT_EQ(FirstColumn(listed.Output), layout.CandidateNodes);
}

INSTANTIATE_TEST_SUITE_P(Machines, PortsCommandLineLayouts, ::testing::ValuesIn(PortLayouts::All()),
                         [](const ::testing::TestParamInfo<TPortLayout>& info) {
                             return std::string(info.param.Name);
                         });

struct TCardCase {
    const char* Name;
    const char* Slot;
    int ExitCode;
    const char* Error; // a part of the one line on standard error
};

void PrintTo(const TCardCase& c, std::ostream* out) {
    *out << c.Name;
}

class PortsCommandLineCard : public ::testing::TestWithParam<TCardCase> {};

TEST_P(PortsCommandLineCard, CardNamedWithoutADeviceThereOrMalformedEndsWithItsExitCode) {
    const TCardCase& c = GetParam();
    TPortTestbed testbed;
    testbed.AddStandardCard();
    const TRun run =
        RunProgram({QStringLiteral("--ports"), QStringLiteral("--card"), QString::fromLatin1(c.Slot)});
    EXPECT_EQ(run.ExitCode, c.ExitCode) << run.Errors.toStdString();
    EXPECT_EQ(run.Output, QString());
    EXPECT_TRUE(run.Errors.contains(QString::fromLatin1(c.Error))) << run.Errors.toStdString();
    EXPECT_EQ(run.Errors.count(u'\n'), 1) << run.Errors.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PortsCommandLineCard,
    ::testing::Values(TCardCase{"NoDeviceThere", "0000:09:00.0", 4, "of a PCI device at 0000:09:00.0"},
                      TCardCase{"NotASlot", "ttyS4", 2, "--card 'ttyS4' is no PCI slot"},
                      TCardCase{"QuoteInside", "0000:03:00.0\"", 2, "is no PCI slot"}),
    [](const ::testing::TestParamInfo<TCardCase>& info) { return std::string(info.param.Name); });

TEST(PortsCommandLineApplied, PortsSetToTheClocksBaudBaseMatch) {
    TPortTestbed testbed;
    testbed.AddStandardCard();
    // Set as the helper sets them; the sysfs clock follows.
    for (const char* device : {"/dev/ttyS4", "/dev/ttyS5"}) {
        const int fd = open(device, O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        ASSERT_GE(fd, 0) << device;
        serial_struct settings = {};
        ASSERT_EQ(ioctl(fd, TIOCGSERIAL, &settings), 0);
        settings.baud_base = 460800;
        ASSERT_EQ(ioctl(fd, TIOCSSERIAL, &settings), 0);
        close(fd);
    }
    const TRun run =
        RunProgram({QStringLiteral("--ports"), QStringLiteral("--set"), QStringLiteral("Clock Rate=4X")});
    EXPECT_EQ(run.ExitCode, 0) << run.Errors.toStdString();
    EXPECT_EQ(run.Output.count(QStringLiteral("\t460800\t460800\tmatches\n")), 2) << run.Output.toStdString();
}

// A boot configuration of Debian's setserial that sets a port of the card
// otherwise is told on standard error, without changing the table or the
// exit code, and on the sheet.
TEST(PortsCommandLineSetserial, BootConfigurationThatUndoesTheRuleIsNoted) {
    TPortTestbed testbed;
    testbed.AddStandardCard();
    QTemporaryDir folder;
    SetserialConfig = folder.filePath(QStringLiteral("serial.conf"));
    QFile config(SetserialConfig);
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write("/dev/ttyS4 uart 16550A port 0xe000 irq 17 baud_base 115200 spd_normal skip_test\n"
                 "/dev/ttyS5 uart 16550A port 0xe008 irq 17 baud_base 460800 spd_normal skip_test\n");
    config.close();
    const TRun run =
        RunProgram({QStringLiteral("--ports"), QStringLiteral("--card"), QStringLiteral("0000:03:00.0"),
                    QStringLiteral("--set"), QStringLiteral("Clock Rate=4X")});
    const QString sheet = folder.filePath(QStringLiteral("card.pdf"));
    const TRun sheetRun =
        RunProgram({QStringLiteral("--card"), QStringLiteral("0000:03:00.0"), QStringLiteral("--sheet"),
                    sheet, QStringLiteral("--set"), QStringLiteral("Clock Rate=4X")});
    SetserialConfig = QStringLiteral("/nonexistent/serial.conf");
    EXPECT_EQ(run.ExitCode, 3);
    EXPECT_EQ(run.Output.count(u'\n'), 2);
    EXPECT_EQ(run.Errors.count(u'\n'), 1) << run.Errors.toStdString();
    EXPECT_TRUE(run.Errors.contains(
        QStringLiteral("note: Debian's setserial sets /dev/ttyS4 to a baud base of 115,200")))
        << run.Errors.toStdString();
    EXPECT_TRUE(run.Errors.contains(config.fileName()));
    ASSERT_EQ(sheetRun.ExitCode, 0) << sheetRun.Errors.toStdString();
    const QString text = PdfFile::Text(sheet).simplified();
    EXPECT_TRUE(text.contains(QStringLiteral("Debian's setserial sets /dev/ttyS4 to a baud base of 115,200")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("sets /dev/ttyS5"))) << text.toStdString();
}

// The settings sheet written in the testbed names the card's ports, the
// baud base the clock needs and the command that sets it, below the table
// and inside the page's margins.
TEST(PortsSheetSection, NamesThePortsTheBaudBaseAndTheCommandInsideThePage) {
    TPortTestbed testbed;
    testbed.AddStandardCard();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("card.pdf"));
    const TRun run = RunProgram(
        {QStringLiteral("--sheet"), path, QStringLiteral("--set"), QStringLiteral("Clock Rate=4X")});
    ASSERT_EQ(run.ExitCode, 0) << run.Errors.toStdString();
    const QString text = PdfFile::Text(path).simplified();
    EXPECT_TRUE(text.contains(QStringLiteral("Serial ports in Linux"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Linux must use a baud base of 460,800"))) << text.toStdString();
    for (const char* port : {"ttyS4", "ttyS5"})
        EXPECT_TRUE(
            text.contains(QStringLiteral("/dev/%1 (0000:03:00.0): Linux uses 115,200, differs. setserial "
                                         "/dev/%1 baud_base 460800")
                              .arg(QLatin1String(port))))
            << text.toStdString();
    // Everything the page holds stays inside its margins of 43 points: the
    // rendered page's bottom 0.5 inch is white.
    const int dpi = 50;
    const QImage page = PdfFile::Rendered(path, dpi, folder.path());
    ASSERT_FALSE(page.isNull());
    int lowestInk = -1;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if ((page.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                lowestInk = y;
    EXPECT_LT(lowestInk, page.height() - dpi / 2) << "ink below the margin";
    const QList<PdfFile::TWord> words = PdfFile::Words(path);
    const auto last = std::find_if(words.rbegin(), words.rend(), [](const PdfFile::TWord& word) {
        return word.Text == QLatin1String("460800");
    });
    ASSERT_NE(last, words.rend());
    EXPECT_GT(lowestInk, last->Box.top() * dpi / 72) << "the section is on the page";
}

} // namespace
