#include "platform/TComboBox.h"
#include "platform/TForm.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A box made the way the form reader makes one, without a parent, then put
// into a hidden panel of a window whose font differs from the application's,
// as the option panels wait in the main window until a popup window shows them.
class HiddenBoxFixture : public ::testing::Test {
protected:
    HiddenBoxFixture() {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(17);
        window.setFont(font);
        window.resize(300, 200);
        panel = new QWidget(window.ClientArea());
        panel->hide();
        box = new TComboBox(nullptr);
        box->setParent(panel);
        box->setGeometry(10, 10, 120, 22);
        box->SetItems({QStringLiteral("1X"), QStringLiteral("4X")});
        box->OnChange = [this](TComponent*) { ++changes; };
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    void ShowPanel() {
        panel->show();
        QCoreApplication::processEvents();
    }

    TForm window{nullptr};
    QWidget* panel;
    TComboBox* box;
    int changes = 0;
};

TEST_F(HiddenBoxFixture, ABoxNeverShownReadsAsItsSelectedItem) {
    EXPECT_EQ(box->ItemIndex(), -1);
    EXPECT_EQ(box->Text(), QString());
    box->SetItemIndex(1);
    EXPECT_EQ(box->ItemIndex(), 1);
    EXPECT_EQ(box->Text(), QStringLiteral("4X"));
    box->SetItemIndex(-1);
    EXPECT_EQ(box->ItemIndex(), -1);
    EXPECT_EQ(box->Text(), QString());
    EXPECT_EQ(changes, 0);
}

TEST_F(HiddenBoxFixture, OnItsFirstShowTheFieldShowsTheItemChosenBefore) {
    box->SetItemIndex(1);
    ShowPanel();
    ASSERT_NE(box->lineEdit(), nullptr);
    EXPECT_TRUE(box->lineEdit()->isVisible());
    EXPECT_EQ(box->lineEdit()->text(), QStringLiteral("4X"));
    EXPECT_EQ(box->ItemIndex(), 1);
}

TEST_F(HiddenBoxFixture, OnceShownTypingSelectsAsBefore) {
    ShowPanel();
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("4x"));
    EXPECT_EQ(box->ItemIndex(), 1);
    EXPECT_EQ(box->lineEdit()->text(), QStringLiteral("4X"));
    EXPECT_EQ(changes, 2);
    // Typed text adds no item.
    QTest::keyClick(box, Qt::Key_Y);
    EXPECT_EQ(box->ItemIndex(), -1);
    EXPECT_EQ(box->count(), 2);
}

// The drop-down list is built with the text field; it must take the font the
// box took while it waited hidden, as the field does, and the box measures
// itself in that font.
TEST_F(HiddenBoxFixture, WhatIsBuiltAtTheFirstShowTakesTheFontTheBoxTookWhileHidden) {
    const QSize measuredInTheFirstFont = box->sizeHint();
    QFont larger = window.font();
    larger.setPixelSize(34);
    window.setFont(larger);
    ShowPanel();
    EXPECT_EQ(box->lineEdit()->font().pixelSize(), 34);
    EXPECT_EQ(box->view()->font().pixelSize(), 34);
    EXPECT_GT(box->sizeHint().height(), measuredInTheFirstFont.height());

    TComboBox shownBox(nullptr);
    shownBox.setFont(larger);
    shownBox.SetItems({QStringLiteral("1X"), QStringLiteral("4X")});
    shownBox.show();
    EXPECT_EQ(box->sizeHint(), shownBox.sizeHint());
}

} // namespace
