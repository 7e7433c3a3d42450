// The reader built with the card's IDs set (5a17:0c43 and 5a17:0c44): only
// those devices' ports are the card's.
#include "PortTestbed.h"
#include "ports/PortReader.h"
#include "ports/TCardChoice.h"

#include <gtest/gtest.h>

namespace {

TEST(PortFilterTest, BuildSettingListsOnlyTheNamedDevicesPorts) {
    TPortTestbed testbed;
    testbed.AddStandardCard(); // 5a17:0c42, not named
    const QString named = testbed.AddPciController(QStringLiteral("0000:05:00.0"), QStringLiteral("0x5a17"),
                                                   QStringLiteral("0x0c43"), QStringLiteral("serial"));
    testbed.AddPort(8, named);
    ASSERT_EQ(PortReader::CardIds(), QStringList({QStringLiteral("5a17:0c43"), QStringLiteral("5a17:0c44")}));
    const std::vector<TCardPort> ports = PortReader::Read();
    ASSERT_EQ(ports.size(), 1u);
    EXPECT_EQ(ports[0].Device, QStringLiteral("/dev/ttyS8"));
    EXPECT_EQ(ports[0].Slot, QStringLiteral("0000:05:00.0"));
    // Without the setting every PCI port counts.
    EXPECT_EQ(PortReader::Read({}).size(), 3u);
}

// A build that names the card's IDs knows its one card without asking; two
// cards of those IDs it does not tell apart.
TEST(PortFilterTest, BuildSettingMakesTheOnlyNamedDeviceTheCardForCertain) {
    TPortTestbed testbed;
    testbed.AddStandardCard(); // 5a17:0c42, not named
    testbed.AddPort(8, testbed.AddPciController(QStringLiteral("0000:05:00.0"), QStringLiteral("0x5a17"),
                                                QStringLiteral("0x0c43"), QStringLiteral("serial")));
    const TCardChoice one = TCardChoice::Read();
    ASSERT_NE(one.Card(), nullptr);
    EXPECT_EQ(one.Card()->Slot, QStringLiteral("0000:05:00.0"));
    EXPECT_TRUE(one.Certain());
    EXPECT_FALSE(one.NeedsChoice());
    testbed.AddPort(9, testbed.AddPciController(QStringLiteral("0000:06:00.0"), QStringLiteral("0x5a17"),
                                                QStringLiteral("0x0c44"), QStringLiteral("serial")));
    const TCardChoice two = TCardChoice::Read();
    EXPECT_EQ(two.Devices().size(), 2u);
    EXPECT_EQ(two.Card(), nullptr);
    EXPECT_FALSE(two.Certain());
    EXPECT_TRUE(two.NeedsChoice());
    TCardChoice::Remember(QStringLiteral("0000:06:00.0"));
    const TCardChoice chosen = TCardChoice::Read();
    TCardChoice::Remember({});
    ASSERT_NE(chosen.Card(), nullptr);
    EXPECT_EQ(chosen.Card()->Ports.front().Device, QStringLiteral("/dev/ttyS9"));
    EXPECT_TRUE(chosen.Certain());
}

} // namespace

int main(int argc, char** argv) {
    TPortTestbed::RunPreloaded(argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
