// The serial ports' pure pieces: the clock setting's baud base, the verdict
// in words, the build setting of the card's IDs, the UART names, the
// commands by hand and the --ports table; and the machine's own serial port
// read through the kernel's serial driver.
#include "config/SettingsConfig.h"
#include "ports/ByHandCommands.h"
#include "ports/PortReader.h"
#include "ports/PortVerdict.h"
#include "ports/PortsText.h"
#include "ports/SetserialBoot.h"
#include "settings/ClockSetting.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <linux/serial.h>
#include <optional>
#include <ostream>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// One clock setting as text with the baud base it must give; std::nullopt stands for text that is
// to be refused.
struct TClockCase {
    const char* Setting;
    std::optional<int> Needed;
};

class NeededBaudBaseTest : public testing::TestWithParam<TClockCase> {};

TEST_P(NeededBaudBaseTest, ClockSettingGivesItsMultipleOfTheStandardBaudBase) {
    EXPECT_EQ(ClockSetting::NeededBaudBase(QString::fromUtf8(GetParam().Setting)), GetParam().Needed);
}

// The number before the X multiplies 115200, so 4X gives 4 * 115200 = 460800 and 8X gives 921600.
// Either case of the letter and spaces around the text are accepted. A zero factor, a missing
// number, words after the X and empty text give no value, so a caller can tell a bad setting from
// a real rate.
INSTANTIATE_TEST_SUITE_P(Settings, NeededBaudBaseTest,
                         testing::Values(TClockCase{"1X", 115200}, TClockCase{"4X", 460800},
                                         TClockCase{"4x", 460800}, TClockCase{" 2X ", 230400},
                                         TClockCase{"8X", 921600}, TClockCase{"0X", std::nullopt},
                                         TClockCase{"X", std::nullopt}, TClockCase{"4X clock", std::nullopt},
                                         TClockCase{"", std::nullopt}));

// Linux is the baud base the kernel works with and Needed the one the card's clock calls for. A
// Linux value of 0 means that it is unknown.
struct TJudgeCase {
    const char* Name;
    int Linux;
    int Needed;
    bool Matches;
    const char* Effect; // a part of it
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TJudgeCase. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const TJudgeCase& c, std::ostream* out) {
    *out << c.Name;
}

class JudgeTest : public testing::TestWithParam<TJudgeCase> {};

TEST_P(JudgeTest, SaysWhatLinuxDoesAndWhatToDo) {
    const TJudgeCase& c = GetParam();
    const PortVerdict::TVerdict verdict = PortVerdict::Judge(c.Linux, c.Needed);
    EXPECT_EQ(verdict.Matches, c.Matches);
    EXPECT_TRUE(verdict.Effect.contains(QString::fromUtf8(c.Effect))) << verdict.Effect.toStdString();
    // A match must leave the advice empty; every other case, the unknown baud base included, must
    // name the needed rate in the form that Rate() writes.
    if (c.Matches) {
        EXPECT_TRUE(verdict.Advice.isEmpty());
    } else {
        EXPECT_TRUE(verdict.Advice.contains(PortVerdict::Rate(c.Needed))) << verdict.Advice.toStdString();
    }
}

// The factor is Needed / Linux. The kernel divides its baud base by the wanted rate: at 9600 baud
// a base of 115200 gives the divisor 12, and a clock that really has the base 460800 then runs at
// 460800 / 12 = 38400, four times too fast. 115200 / 100000 = 1.152 is written as 1.15, and a base
// of 0 must get its own wording since no factor can be formed from it.
INSTANTIATE_TEST_SUITE_P(Cases, JudgeTest,
                         testing::Values(TJudgeCase{"Both1X", 115200, 115200, true, "115,200"},
                                         TJudgeCase{"Both4X", 460800, 460800, true, "460,800"},
                                         TJudgeCase{"JumperAt4XLinuxAt1X", 115200, 460800, false,
                                                    "Linux would run every baud rate four times too fast"},
                                         TJudgeCase{"JumperAt1XLinuxAt4X", 460800, 115200, false,
                                                    "Linux would run every baud rate four times too slow"},
                                         TJudgeCase{"Twice", 230400, 460800, false, "twice too fast"},
                                         TJudgeCase{"OddClock", 100000, 115200, false, "1.15 times too fast"},
                                         TJudgeCase{"Unknown", 0, 460800, false, "does not say"}),
                         [](const testing::TestParamInfo<TJudgeCase>& info) {
                             // googletest builds the test's name from this text, so each Name must
                             // be unique within the suite and hold no spaces or punctuation.
                             return std::string(info.param.Name);
                         });

struct TIdsCase {
    const char* Name;
    const char* Setting;
    QStringList Ids;
};

class CardIdsTest : public testing::TestWithParam<TIdsCase> {};

// The lists are compared in order, so the parsed pairs must also keep the order in which the
// setting names them.
TEST_P(CardIdsTest, BuildSettingReadsAsLowerCaseVendorDevicePairs) {
    EXPECT_EQ(PortReader::ParseIds(QString::fromUtf8(GetParam().Setting)), GetParam().Ids);
}

// Semicolons, commas and spaces separate the pairs. Each half loses its 0x, turns to lower case
// and is padded to four digits, so 0xc42 becomes 0c42. An entry with one half, with three parts or
// with digits that are not hexadecimal is dropped alone, and the valid pair after it still counts.
INSTANTIATE_TEST_SUITE_P(
    Settings, CardIdsTest,
    testing::Values(TIdsCase{"Empty", "", {}}, TIdsCase{"One", "5a17:0c42", {"5a17:0c42"}},
                    TIdsCase{"CMakeList", "5A17:0C42;5a17:0c43", {"5a17:0c42", "5a17:0c43"}},
                    TIdsCase{"HexPrefixesAndShortIds", "0x5a17:0xc42", {"5a17:0c42"}},
                    TIdsCase{"CommasAndSpaces", "5a17:0c42, 1b2c:0001", {"5a17:0c42", "1b2c:0001"}},
                    TIdsCase{"GarbageLeftOut", "5a17;zz:0c42;5a17:0c42:1;5a17:0c43", {"5a17:0c43"}}),
    [](const testing::TestParamInfo<TIdsCase>& info) { return std::string(info.param.Name); });

// A plain TEST uses CardIdsTest just as a suite name and gets no parameter. The parameterized
// cases above run as Settings/CardIdsTest, so the two do not clash.
TEST(CardIdsTest, FilterListsOnlyTheNamedDevicesAndEveryDeviceWithoutNames) {
    const QStringList ids{QStringLiteral("5a17:0c42"), QStringLiteral("5a17:0c43")};
    EXPECT_TRUE(PortReader::Listed(QStringLiteral("0x5a17"), QStringLiteral("0x0c42"), ids));
    // The device's own IDs are normalized like the setting's: 5A17 and C43 become 5a17:0c43, the
    // second pair of the list.
    EXPECT_TRUE(PortReader::Listed(QStringLiteral("5A17"), QStringLiteral("C43"), ids));
    EXPECT_FALSE(PortReader::Listed(QStringLiteral("0x5a17"), QStringLiteral("0x0c44"), ids));
    // Vendor and device swapped must not match, as the pair is ordered.
    EXPECT_FALSE(PortReader::Listed(QStringLiteral("0x0c42"), QStringLiteral("0x5a17"), ids));
    // An empty list means no filter, not that nothing is listed.
    EXPECT_TRUE(PortReader::Listed(QStringLiteral("0x8086"), QStringLiteral("0x1234"), {}));
}

// The numbers are the kernel's port type constants, as TIOCGSERIAL reports them in the type field.
// A number without a known name keeps its value in the text, so 99 and -1 stay recognizable.
TEST(UartNameTest, KernelNumbersNameTheirUarts) {
    EXPECT_EQ(PortReader::UartName(4), QStringLiteral("16550A"));
    EXPECT_EQ(PortReader::UartName(0), QStringLiteral("no UART found"));
    EXPECT_EQ(PortReader::UartName(10), QStringLiteral("16C950"));
    EXPECT_EQ(PortReader::UartName(24), QStringLiteral("XR17V35x"));
    EXPECT_EQ(PortReader::UartName(99), QStringLiteral("type 99"));
    EXPECT_EQ(PortReader::UartName(-1), QStringLiteral("type -1"));
}

// Sample data for the tests below: ttyS4 and ttyS5 share slot 0000:03:00.0, while ttyS6 sits alone
// in 0000:04:00.0. Against a needed baud base of 460800 the first two differ and the third
// matches. Several tests rely on this order and these values.
std::vector<TCardPort> TwoPortsOnTwoCards() {
    // The values are given by position, so a member added in the middle of TCardPort would shift
    // those after it. The 4 is the UART type and 115200 the baud base.
    TCardPort first{QStringLiteral("ttyS4"),
                    QStringLiteral("/dev/ttyS4"),
                    QStringLiteral("0000:03:00.0"),
                    QStringLiteral("5a17"),
                    QStringLiteral("0c42"),
                    QStringLiteral("serial"),
                    4,
                    115200,
                    QStringLiteral("Serial card maker"),
                    QStringLiteral("Two-port serial card")};
    TCardPort second = first;
    second.Name = QStringLiteral("ttyS5");
    second.Device = QStringLiteral("/dev/ttyS5");
    TCardPort third = first;
    third.Name = QStringLiteral("ttyS6");
    third.Device = QStringLiteral("/dev/ttyS6");
    third.Slot = QStringLiteral("0000:04:00.0");
    // No driver name here, which the table has to show as a dash to keep its columns.
    third.Driver.clear();
    third.BaudBase = 460800;
    return {first, second, third};
}

TEST(PortCommandsTest, ByHandGivesEachPortItsSetserialLineAndEachSlotOneRule) {
    const QString text = ByHandCommands::ByHand(TwoPortsOnTwoCards(), 460800);
    // The newline in the searched text pins the end of the line, so nothing may follow the rate.
    // ttyS6 gets its command as well, although its baud base is already 460800.
    EXPECT_TRUE(text.contains(QStringLiteral("setserial /dev/ttyS4 baud_base 460800\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("setserial /dev/ttyS5 baud_base 460800\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("setserial /dev/ttyS6 baud_base 460800\n")));
    // ttyS4 and ttyS5 share this slot, yet the rule for it may appear once.
    EXPECT_EQ(text.count(QStringLiteral("KERNELS==\"0000:03:00.0\"")), 1);
    EXPECT_EQ(text.count(QStringLiteral("KERNELS==\"0000:04:00.0\"")), 1);
    EXPECT_TRUE(text.contains(ByHandCommands::RuleFile()));
    // The text must close with the whole rule file, starting on a line of its own. chopped(1)
    // takes off the file's final newline, which the commands by hand leave out.
    EXPECT_TRUE(text.endsWith(QLatin1Char('\n') +
                              ByHandCommands::RuleFileText(TwoPortsOnTwoCards(), 460800).chopped(1)))
        << text.toStdString();
}

// The file by hand is the helper's: its header first, then one rule per
// card that names the card's slot, vendor and device and runs the installed
// helper with the port and the slot.
TEST(PortCommandsTest, RuleFileHoldsTheHeaderAndOneRulePerCard) {
    const QStringList lines = ByHandCommands::RuleFileText(TwoPortsOnTwoCards(), 460800).split(u'\n');
    // Header, two rules and the empty piece that split() yields after the final newline make four.
    // The assertion stops the test here, as the indexes below would otherwise run past the end.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], ByHandCommands::Header());
    EXPECT_TRUE(lines[0].startsWith(u'#'));
    // The three captures are the slot matched by KERNELS, the helper's path and the slot handed to
    // the helper. udev replaces %k with the kernel's device name, so one rule serves each port of
    // its card. The anchors allow nothing before or after the rule.
    const QRegularExpression rule(QStringLiteral(
        R"re(^ACTION=="add", SUBSYSTEM=="tty", KERNELS=="([^"]+)", ATTRS\{vendor\}=="0x5a17", )re"
        R"re(ATTRS\{device\}=="0x0c42", RUN\+="(/[^" ]+) now /dev/%k 460800 ([^"]+)"$)re"));
    for (const auto& [line, slot] :
         {std::pair{1, QStringLiteral("0000:03:00.0")}, std::pair{2, QStringLiteral("0000:04:00.0")}}) {
        const QRegularExpressionMatch match = rule.match(lines[line]);
        ASSERT_TRUE(match.hasMatch()) << lines[line].toStdString();
        EXPECT_EQ(match.captured(1), slot);
        EXPECT_EQ(match.captured(2), QString::fromUtf8(SettingsConfig::BaudHelperInstalledPath));
        EXPECT_EQ(match.captured(3), slot);
    }
    EXPECT_EQ(lines[3], QString());
    EXPECT_TRUE(ByHandCommands::RuleFile().endsWith(u'/' + QString::fromUtf8(SettingsConfig::UdevRulesFile)));
}

TEST(PortsTextTest, TableHasOneTabSeparatedLinePerPortAndTheVerdictWithAClock) {
    const std::vector<TCardPort> ports = TwoPortsOnTwoCards();
    // Without a clock there are six columns, and the last line has no newline after it. The empty
    // driver of ttyS6 shows as a dash.
    EXPECT_EQ(PortsText::Table(ports, std::nullopt),
              QStringLiteral("/dev/ttyS4\t0000:03:00.0\t5a17:0c42\tserial\t16550A\t115200\n"
                             "/dev/ttyS5\t0000:03:00.0\t5a17:0c42\tserial\t16550A\t115200\n"
                             "/dev/ttyS6\t0000:04:00.0\t5a17:0c42\t-\t16550A\t460800"));
    // A clock adds two columns, the needed baud base and the verdict.
    const QStringList checked = PortsText::Table(ports, 460800).split(u'\n');
    ASSERT_EQ(checked.size(), 3);
    EXPECT_TRUE(checked[0].endsWith(QStringLiteral("\t115200\t460800\tdiffers")));
    EXPECT_TRUE(checked[2].endsWith(QStringLiteral("\t460800\t460800\tmatches")));
    // One differing port is enough to fail the whole list; ttyS6 alone passes.
    EXPECT_FALSE(PortsText::AllMatch(ports, 460800));
    EXPECT_TRUE(PortsText::AllMatch({ports[2]}, 460800));
}

TEST(PortsTextTest, NoneFoundNamesWhatWasLookedFor) {
    EXPECT_TRUE(PortsText::NoneFound({}).contains(QStringLiteral("PCI device")));
    const QString withIds = PortsText::NoneFound({QStringLiteral("5a17:0c42"), QStringLiteral("5a17:0c43")});
    EXPECT_TRUE(withIds.contains(QStringLiteral("5a17:0c42 or 5a17:0c43"))) << withIds.toStdString();
    // Counting full stops checks for a single sentence, which works because the IDs contain none.
    EXPECT_EQ(withIds.count(u'.'), 1) << "one sentence";
}

// Debian's setserial configuration as its boot script reads it: one port
// per line in setserial's own words, comments and its autosave markers.
TEST(SetserialBootTest, ParseTakesEachPortsLineWithItsBaudBase) {
    // Just the first two device lines give an entry: leading spaces and a tab between words are
    // accepted. ttyS6 has no baud_base, ttyS7 has no value after it, ttyS8 has a word instead of a
    // number, and ttyS9 lacks the /dev/ path.
    const std::vector<SetserialBoot::TEntry> entries = SetserialBoot::Parse(
        QStringLiteral("###AUTOSAVE-ONCE###\n"
                       "#\n"
                       "# Multiport card\n"
                       "/dev/ttyS4 uart 16550A port 0xe000 irq 17 baud_base 115200 spd_normal skip_test\n"
                       "  /dev/ttyS5\tuart 16550A port 0xe008 irq 17 baud_base 460800\n"
                       "/dev/ttyS6 uart unknown port 0x0000 irq 0\n"
                       "/dev/ttyS7 baud_base\n"
                       "/dev/ttyS8 baud_base fast\n"
                       "ttyS9 baud_base 115200\n"));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].Device, QStringLiteral("/dev/ttyS4"));
    EXPECT_EQ(entries[0].BaudBase, 115200);
    EXPECT_EQ(entries[1].Device, QStringLiteral("/dev/ttyS5"));
    EXPECT_EQ(entries[1].BaudBase, 460800);
}

// Pairs a configuration file with the remedy that belongs to it, as the advice depends on which
// file holds the line.
struct TBootCase {
    const char* Name;
    const char* File;
    const char* Remedy; // a part of the sentence
};

class SetserialConflictTest : public testing::TestWithParam<TBootCase> {};

// Only a port of the card that the file sets to another baud base is named,
// the last line for it counting, with what to change in whose file.
TEST_P(SetserialConflictTest, NamesEachPortTheFileSetsOtherwiseAndWhatToChange) {
    const std::vector<TCardPort> ports = TwoPortsOnTwoCards();
    // For 460800 this leaves one conflict: the second ttyS4 line overrides the first, ttyS5
    // already agrees, ttyS0 is not among the card's ports, and ttyS6 has no line at all.
    const std::vector<SetserialBoot::TEntry> entries{{QStringLiteral("/dev/ttyS4"), 460800},
                                                     {QStringLiteral("/dev/ttyS4"), 115200},
                                                     {QStringLiteral("/dev/ttyS5"), 460800},
                                                     {QStringLiteral("/dev/ttyS0"), 115200}};
    const QString file = QString::fromLatin1(GetParam().File);
    const QStringList conflicts = SetserialBoot::Conflicts(ports, entries, 460800, file);
    ASSERT_EQ(conflicts.size(), 1) << conflicts.join(u'\n').toStdString();
    EXPECT_TRUE(conflicts[0].startsWith(
        QStringLiteral("Debian's setserial sets /dev/ttyS4 to a baud base of 115,200")))
        << conflicts[0].toStdString();
    EXPECT_TRUE(conflicts[0].contains(file));
    EXPECT_TRUE(conflicts[0].contains(QString::fromLatin1(GetParam().Remedy))) << conflicts[0].toStdString();
    // With 115200 needed the roles swap: the last ttyS4 line agrees and ttyS5 at 460800 is the one
    // conflict.
    EXPECT_TRUE(SetserialBoot::Conflicts(ports, entries, 115200, file).size() == 1) << "ttyS5 then";
    EXPECT_TRUE(SetserialBoot::Conflicts(ports, {}, 460800, file).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, SetserialConflictTest,
    testing::Values(
        TBootCase{"Administrators", "/etc/serial.conf",
                  "Change \"baud_base 115200\" to \"baud_base 460800\" on the line of /dev/ttyS4"},
        TBootCase{"Recorded", "/var/lib/setserial/autoserial.conf", "dpkg-reconfigure setserial"}),
    [](const testing::TestParamInfo<TBootCase>& info) { return std::string(info.param.Name); });

// What the serial driver itself answers for a device file through
// TIOCGSERIAL, as the baud base helper asks it; needs the right to open it.
struct TKernelSettings {
    int BaudBase = 0;
    int UartType = 0;
    QString Error; // the system's reason when the request failed; empty on success
};
// Failure is reported through Error alone, with both numbers left at 0, so callers must look at
// Error before using them.
TKernelSettings ReadFromDriver(const char* device) {
    TKernelSettings settings;
    // O_NONBLOCK keeps open() from waiting for a carrier signal, O_NOCTTY keeps the port from
    // becoming the process's controlling terminal, and O_CLOEXEC keeps the descriptor out of
    // programs started later.
    const int fd = open(device, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        settings.Error = QString::fromLocal8Bit(std::strerror(errno));
        return settings;
    }
    serial_struct serial = {};
    if (ioctl(fd, TIOCGSERIAL, &serial) == 0) {
        settings.BaudBase = serial.baud_base;
        settings.UartType = serial.type;
    } else {
        // errno has to be read before close() below, which may overwrite it.
        settings.Error = QString::fromLocal8Bit(std::strerror(errno));
    }
    close(fd);
    return settings;
}

// The machine's own first serial port, read through the serial driver as
// the helper reads it, agrees with its sysfs clock, which is where the
// program reads a port's baud base.
TEST(KernelSerialPortTest, DriverBaudBaseAgreesWithSysfsUartclk) {
    QFile uartclk(QStringLiteral("/sys/class/tty/ttyS0/uartclk"));
    // The test needs real hardware, so a machine without the port, or a user without the right to
    // open it, skips the test rather than failing it.
    if (!QFile::exists(QStringLiteral("/dev/ttyS0")) || !uartclk.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "this machine has no serial port ttyS0";
    const TKernelSettings settings = ReadFromDriver("/dev/ttyS0");
    if (!settings.Error.isEmpty())
        GTEST_SKIP() << "/dev/ttyS0 cannot be read here: " << settings.Error.toStdString();
    // A standard UART samples at 16 times the baud rate, so a clock of 1843200 Hz gives 1843200 /
    // 16 = 115200. trimmed() removes the newline that sysfs adds.
    const int sysfsBaudBase = uartclk.readAll().trimmed().toInt() / 16;
    // Recorded properties go into googletest's XML or JSON report, so the machine's values can be
    // read there even when the test passes.
    RecordProperty("ttyS0_baud_base", settings.BaudBase);
    RecordProperty("ttyS0_uart", PortReader::UartName(settings.UartType).toStdString());
    std::cout << "/dev/ttyS0: baud base " << settings.BaudBase
              << " through TIOCGSERIAL, uartclk / 16 = " << sysfsBaudBase << ", UART "
              << PortReader::UartName(settings.UartType).toStdString() << '\n';
    EXPECT_EQ(settings.BaudBase, sysfsBaudBase);
    // toInt() gives 0 for text that is not a number, so two zeros could agree above; this check
    // rules that out.
    EXPECT_GT(settings.BaudBase, 0);
}

} // namespace
