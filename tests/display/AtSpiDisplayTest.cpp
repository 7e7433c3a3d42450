#include "ProgramOnScreen.h"
#include "RealDisplay.h"
#include "RunningProgram.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

// The program as a screen reader sees it: its accessible objects read over
// AT-SPI, on the real display, by a small probe on the accessibility bus.
// The suite runs on a session bus of its own (see tests/CMakeLists.txt).

namespace {

// One accessible object as the probe reports it, or the object an event
// came from with the event's type and first detail.
struct TAccessibleObject {
    QString Name;
    QString Role;
    QString Description;
    QStringList States;
    QString EventType;
    int EventDetail = 0;

    bool Has(const char* state) const { return States.contains(QLatin1String(state)); }
};

QList<TAccessibleObject> Probe(const QStringList& arguments) {
    const QByteArray output = RealDisplay::Tool(QStringLiteral("/usr/bin/python3"),
                                                QStringList{QStringLiteral(ATSPI_PROBE)} + arguments, 60000);
    QList<TAccessibleObject> objects;
    for (const QJsonValue& value : QJsonDocument::fromJson(output).array()) {
        const QJsonObject object = value.toObject();
        QStringList states;
        for (const QJsonValue& state : object.value(QLatin1String("states")).toArray())
            states << state.toString();
        objects.append(
            {object.value(QLatin1String("name")).toString(), object.value(QLatin1String("role")).toString(),
             object.value(QLatin1String("description")).toString(), states,
             object.value(QLatin1String("type")).toString(), object.value(QLatin1String("detail1")).toInt()});
    }
    return objects;
}

QStringList SortedNames(const QList<TAccessibleObject>& objects) {
    QStringList names;
    for (const TAccessibleObject& object : objects)
        names << object.Name;
    names.sort();
    return names;
}

class AtSpiDisplay : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Qt speaks to the accessibility bus only when one is there when it
        // starts, and only while a screen reader asks for it unless told so.
        qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
        Probe({QStringLiteral("start")});
    }

    void SetUp() override {
        ProgramOnScreen::ParkPointer();
        m_program = std::make_unique<TRunningProgram>(QStringLiteral(SETTINGS_BINARY));
        m_mainWindow = ProgramOnScreen::MainWindowWithHelpClosed(*m_program);
    }

    void TearDown() override {
        RealDisplay::CloseWindow(m_mainWindow);
        EXPECT_EQ(m_program->WaitForExit(), 0) << m_program->ErrorOutput().constData();
    }

    QList<TAccessibleObject> Find(const char* role, const QString& namePattern) {
        return Probe({QString::number(m_program->ProcessId()), QStringLiteral("find"),
                      QString::fromLatin1(role), namePattern});
    }

    void Press(const char* role, const QString& namePattern) {
        Probe({QString::number(m_program->ProcessId()), QStringLiteral("press"), QString::fromLatin1(role),
               namePattern});
    }

    // Presses as Press does and returns the first count events of the type
    // that the program then sends, as a screen reader hears them.
    QList<TAccessibleObject> PressAndHear(const char* role, const QString& namePattern, const char* eventType,
                                          int count) {
        return Probe({QString::number(m_program->ProcessId()), QStringLiteral("press"),
                      QString::fromLatin1(role), namePattern, QString::fromLatin1(eventType),
                      QString::number(count)});
    }

    // The objects found once they satisfy done, which the program reaches
    // after it has handled the input that the test sent.
    QList<TAccessibleObject> FindOnce(const char* role, const QString& namePattern,
                                      const std::function<bool(const QList<TAccessibleObject>&)>& done) {
        const QDeadlineTimer deadline(20000);
        QList<TAccessibleObject> found = Find(role, namePattern);
        while (!done(found) && !deadline.hasExpired()) {
            QThread::msleep(50);
            found = Find(role, namePattern);
        }
        return found;
    }

    std::unique_ptr<TRunningProgram> m_program;
    QString m_mainWindow;
};

const QString ProtocolRing = QStringLiteral("Communication Protocol");

bool AllChecked(const QList<TAccessibleObject>& objects, bool checked) {
    if (objects.isEmpty())
        return false;
    for (const TAccessibleObject& object : objects)
        if (object.Has("checked") != checked)
            return false;
    return true;
}

// Qt's bridge gives a checkable button AT-SPI's push button role with the
// checked state; it has no toggle role (Qt 6.8 passes the checkable state too).
TEST_F(AtSpiDisplay, RingIsCheckedWhileItsPopupIsPinnedAndSaysSoWhenItChanges) {
    const char* ring = "PUSH_BUTTON";
    const QList<TAccessibleObject> resting = Find(ring, ProtocolRing);
    ASSERT_EQ(resting.size(), 2) << "both protocol rings";
    EXPECT_TRUE(AllChecked(resting, false));

    const QList<TAccessibleObject> pinning =
        PressAndHear(ring, ProtocolRing, "object:state-changed:checked", 2);
    m_program->WaitForWindow(ProtocolRing);
    ASSERT_EQ(pinning.size(), 2) << "each ring of the group announces its change";
    for (const TAccessibleObject& event : pinning) {
        EXPECT_EQ(event.Name, ProtocolRing);
        EXPECT_EQ(event.EventDetail, 1);
    }
    EXPECT_TRUE(AllChecked(Find(ring, ProtocolRing), true))
        << "a pinned popup checks both rings of its group";

    const QList<TAccessibleObject> closing =
        PressAndHear("PUSH_BUTTON", QStringLiteral("Done"), "object:state-changed:checked", 2);
    ASSERT_EQ(closing.size(), 2);
    for (const TAccessibleObject& event : closing)
        EXPECT_EQ(event.EventDetail, 0);
    EXPECT_TRUE(AllChecked(Find(ring, ProtocolRing), false)) << "a closed popup leaves the rings unchecked";
}

const QString NearConnector = QStringLiteral("485 jumper near the connector");
const QString NearChip = QStringLiteral("485 jumper near the chip");

TEST_F(AtSpiDisplay, PickingRs422NamesBothProtocolJumpersWithTheirStates) {
    const QString jumpers = QStringLiteral("485 jumper near the (connector|chip), .*");
    Press("PUSH_BUTTON", ProtocolRing);
    const QString popup = m_program->WaitForWindow(ProtocolRing);
    EXPECT_EQ(SortedNames(Find("PUSH_BUTTON", jumpers)),
              (QStringList{NearChip + QStringLiteral(", closed"), NearConnector + QStringLiteral(", open")}));

    // The popup gives the keys to its combo box; Down picks the next entry.
    RealDisplay::PressKeys(popup, {QStringLiteral("Down")});
    const QStringList picked{NearChip + QStringLiteral(", open"), NearConnector + QStringLiteral(", closed")};
    const QList<TAccessibleObject> found =
        FindOnce("PUSH_BUTTON", jumpers,
                 [&](const QList<TAccessibleObject>& objects) { return SortedNames(objects) == picked; });
    EXPECT_EQ(SortedNames(found), picked);
    for (const TAccessibleObject& jumper : found) {
        EXPECT_TRUE(jumper.Has("showing")) << jumper.Name.toStdString();
        EXPECT_TRUE(jumper.Name.endsWith(QStringLiteral(", ") + jumper.Description))
            << jumper.Name.toStdString();
    }
    const QList<TAccessibleObject> box = Find("COMBO_BOX", QStringLiteral("RS-422"));
    ASSERT_EQ(box.size(), 1);
    EXPECT_EQ(box.first().Description,
              NearConnector + QStringLiteral(": closed; ") + NearChip + QStringLiteral(": open"))
        << "the box is described by the jumper positions it sets";
}

TEST_F(AtSpiDisplay, JumperPressAnnouncesBothProtocolJumpersNewNames) {
    Press("PUSH_BUTTON", ProtocolRing);
    m_program->WaitForWindow(ProtocolRing);
    const QList<TAccessibleObject> heard = PressAndHear("PUSH_BUTTON", NearConnector + QStringLiteral(", .*"),
                                                        "object:property-change:accessible-name", 2);
    EXPECT_EQ(SortedNames(heard),
              (QStringList{NearChip + QStringLiteral(", open"), NearConnector + QStringLiteral(", closed")}));
}

} // namespace
