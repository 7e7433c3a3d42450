// What screen readers are last told of a label's name when the label names
// a buddy: at-spi2-core keeps the name announced, and Orca reads that one.
// Qt announces only while its bridge to the accessibility bus is on, so this
// runs on the real display with a bus of its own; the test takes the
// announcements in the bridge's place.
#include <QAccessible>
#include <QComboBox>
#include <QFormLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <utility>

namespace {

QHash<QObject*, QString> AnnouncedNames;

void RecordAnnouncedName(QAccessibleEvent* event) {
    if (event->type() == QAccessible::NameChanged)
        AnnouncedNames[event->object()] = event->accessibleInterface()->text(QAccessible::Name);
}

// The windows set a label's text first and its buddy after it, as
// QFormLayout::addRow does.
TEST(BuddyLabel, TheLastNameAnnouncedIsTheTextWithoutTheMnemonicMark) {
    // The bridge finds the bus once the event loop runs.
    ASSERT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); }, 30000)) << "no accessibility bus";
    const QAccessible::UpdateHandler previous = QAccessible::installUpdateHandler(&RecordAnnouncedName);
    QWidget window;
    auto* form = new QFormLayout(&window);
    auto* card = new QLabel(QStringLiteral("&Card:"), &window);
    auto* box = new QComboBox(&window);
    box->setAccessibleName(QStringLiteral("Card"));
    card->setBuddy(box);
    form->addRow(card, box);
    auto* file = new QLineEdit(&window);
    form->addRow(QStringLiteral("&File:"), file);
    auto* fileLabel = qobject_cast<QLabel*>(form->labelForField(file));
    window.show();
    const bool exposed = QTest::qWaitForWindowExposed(&window);
    QAccessible::installUpdateHandler(previous);

    ASSERT_TRUE(exposed);
    ASSERT_NE(fileLabel, nullptr);
    for (const auto& [label, name] : {std::pair{card, "Card:"}, std::pair{fileLabel, "File:"}}) {
        EXPECT_EQ(QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name).toStdString(), name);
        EXPECT_EQ(AnnouncedNames.value(label).toStdString(), name);
    }
}

} // namespace
