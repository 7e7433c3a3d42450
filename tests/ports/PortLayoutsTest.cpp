// The reader and the card's choice on machines laid out as real ones: only
// a serial-core port of a PCI function is ever taken for a port of the
// card, and which function is the card is known for certain only where the
// build's IDs leave one, or the user chose it.
#include "PortLayouts.h"
#include "PortTestbed.h"
#include "ports/PortReader.h"
#include "ports/TCardChoice.h"

#include <gtest/gtest.h>

#include <ostream>

// Messages name the strings, not their bytes.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

QStringList NodesOf(const std::vector<TCardPort>& ports) {
    QStringList nodes;
    for (const TCardPort& port : ports)
        nodes << port.Device;
    return nodes;
}

const QStringList CardIds{QString::fromLatin1(PortLayouts::CardIds)};

class PortLayoutsTest : public ::testing::TestWithParam<TPortLayout> {
protected:
    void SetUp() override { GetParam().Build(testbed); }
    TPortTestbed testbed;
};

TEST_P(PortLayoutsTest, ReaderListsTheSerialCorePortsOfPciFunctionsAndNothingElse) {
    const TPortLayout& layout = GetParam();
    EXPECT_EQ(NodesOf(PortReader::Read({})), layout.CandidateNodes);
    EXPECT_EQ(PortReader::Devices({}).size(), std::size_t(layout.CandidateDevices));
    EXPECT_EQ(NodesOf(PortReader::Read(CardIds)), layout.NodesOfCardIds);
    EXPECT_EQ(PortReader::Devices(CardIds).size(), std::size_t(layout.DevicesOfCardIds));
    // Every port the reader gives is the card's or another PCI function's,
    // with the function's own slot and IDs.
    for (const TCardPort& port : PortReader::Read({})) {
        SCOPED_TRACE(port.Device.toStdString());
        EXPECT_TRUE(port.Slot.startsWith(QStringLiteral("0000:0")) && port.Slot.size() == 12);
        EXPECT_NE(port.Slot, QStringLiteral("0000:00:14.0")) << "the USB controller";
        EXPECT_NE(port.Slot, QStringLiteral("0000:00:1e.0")) << "the LPSS function";
        EXPECT_NE(port.Slot, QString::fromLatin1(TPortTestbed::RootPortSlot)) << "a bridge";
    }
}

TEST_P(PortLayoutsTest, CardIsCertainOnlyWhereTheIdsLeaveOneFunctionOrTheUserChoseIt) {
    const TPortLayout& layout = GetParam();
    const TCardChoice unnamed(PortReader::Devices({}), {}, {});
    EXPECT_FALSE(unnamed.Certain()) << "a build without IDs never guesses";
    EXPECT_TRUE(unnamed.NeedsChoice());
    // Reading may take the only function for the card.
    EXPECT_EQ(unnamed.Card() != nullptr, layout.CandidateDevices == 1);
    EXPECT_EQ(NodesOf(unnamed.Ports()), layout.CandidateNodes);

    const TCardChoice named(PortReader::Devices(CardIds), CardIds, {});
    EXPECT_EQ(named.Certain(), layout.DevicesOfCardIds == 1);
    EXPECT_EQ(named.NeedsChoice(), layout.DevicesOfCardIds > 1);

    for (const QStringList& ids : {QStringList(), CardIds}) {
        const TCardChoice chosen(PortReader::Devices(ids), ids, QString::fromLatin1(TPortTestbed::CardSlot));
        ASSERT_NE(chosen.Card(), nullptr);
        EXPECT_TRUE(chosen.Certain());
        EXPECT_FALSE(chosen.NeedsChoice());
        EXPECT_EQ(NodesOf(chosen.Ports()), layout.CardNodes);
        EXPECT_EQ(chosen.Card()->Ids(), CardIds.front());
    }
}

TEST_P(PortLayoutsTest, PortsWithoutAUartAreKnownAsSuch) {
    const TPortLayout& layout = GetParam();
    QStringList withUart;
    for (const TCardPort& port :
         TCardChoice(PortReader::Devices({}), {}, QString::fromLatin1(TPortTestbed::CardSlot)).Ports())
        if (port.HasUart())
            withUart << port.Device;
    EXPECT_EQ(withUart, layout.SettableNodes);
}

INSTANTIATE_TEST_SUITE_P(Machines, PortLayoutsTest, ::testing::ValuesIn(PortLayouts::All()),
                         [](const ::testing::TestParamInfo<TPortLayout>& info) {
                             return std::string(info.param.Name);
                         });

// The names udev's hardware database gives the function stand beside its
// slot and IDs, so that the user can tell the card from the rest.
TEST(PortDevicesTest, EachFunctionIsDescribedWithItsSlotIdsNameDriverAndPorts) {
    TPortTestbed testbed;
    PortLayouts::Named("SerialOverLan").Build(testbed);
    const std::vector<TSerialDevice> devices = PortReader::Devices({});
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(
        devices[0].Description(),
        QStringLiteral("0000:03:00.0, 5a17:0c42: Serial card maker Two-port serial card (serial, 2 ports)"));
    EXPECT_EQ(devices[1].Description(),
              QStringLiteral("0000:00:16.3, 8086:a363: Intel Corporation Cannon Lake PCH Active Management "
                             "Technology - SOL (serial, 1 port)"));
    TSerialDevice unnamed = devices[0];
    unnamed.VendorName.clear();
    unnamed.ModelName.clear();
    unnamed.Driver.clear();
    EXPECT_EQ(unnamed.Description(),
              QStringLiteral("0000:03:00.0, 5a17:0c42: unknown device (no driver, 2 ports)"));
}

// A slot chosen for a card that is gone: no port is the card's, and the
// choice stays for its rule to be forgotten.
TEST(PortDevicesTest, ChosenSlotWithoutADeviceHasNoPortsAndNoCard) {
    TPortTestbed testbed;
    testbed.AddStandardCard();
    const TCardChoice choice(PortReader::Devices({}), {}, QStringLiteral("0000:07:00.0"));
    EXPECT_EQ(choice.Card(), nullptr);
    EXPECT_FALSE(choice.Certain());
    EXPECT_FALSE(choice.NeedsChoice());
    EXPECT_TRUE(choice.Ports().empty());
}

} // namespace
