#include "PopupTestSupport.h"
#include "SetupCtrls/TBoardHighlight.h"
#include "SetupCtrls/TPopupForm.h"
#include "template/TMainForm.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <gtest/gtest.h>

#include <string>

// The program's windows under a desktop font of 14 points, set through the
// GTK 3 platform theme and its settings file (the suite's environment): the
// windows laid out in pixels show their captions whole, and the drop-down
// menus agree with the menu bar.
namespace {

// How much of a control's width its text may take: the label's contents,
// the button's face inside its frame, the edit field of a combo box.
int RoomFor(const QWidget* control) {
    if (const auto* button = qobject_cast<const QPushButton*>(control))
        return button->width() -
               2 * button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
    if (const auto* box = qobject_cast<const QComboBox*>(control))
        return box->lineEdit() ? box->lineEdit()->contentsRect().width() - 4 : box->width();
    return control->contentsRect().width();
}

QStringList TextsOf(const QWidget* control) {
    if (const auto* button = qobject_cast<const QPushButton*>(control))
        return {button->text()};
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return {label->text()};
    QStringList items;
    if (const auto* box = qobject_cast<const QComboBox*>(control))
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
    return items;
}

// Every caption of the window's visible buttons, labels and boxes that its
// control cannot hold in the font that the control draws with.
QStringList CutCaptions(const QWidget* window) {
    QStringList cut;
    for (const QWidget* control : window->findChildren<QWidget*>()) {
        if (!control->isVisible() ||
            !(qobject_cast<const QPushButton*>(control) || qobject_cast<const QLabel*>(control) ||
              qobject_cast<const QComboBox*>(control)))
            continue;
        const QFontMetrics metrics(control->font());
        for (const QString& text : TextsOf(control))
            if (!text.isEmpty() && metrics.horizontalAdvance(text) > RoomFor(control))
                cut << QStringLiteral("%1 (%2 > %3 px in %4)")
                           .arg(text)
                           .arg(metrics.horizontalAdvance(text))
                           .arg(RoomFor(control))
                           .arg(control->font().toString());
    }
    return cut;
}

class DesktopFontDisplay : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        ASSERT_EQ(QApplication::font().pointSize(), 14)
            << "the desktop font did not take: " << QApplication::font().toString().toStdString();
        form.ShowMaximized();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }

    TMainForm form;
};

TEST_P(DesktopFontDisplay, EveryPopupShowsItsCaptionsWhole) {
    auto* highlight = dynamic_cast<TBoardHighlight*>(form.FindComponent(QString::fromLatin1(GetParam())));
    ASSERT_TRUE(highlight);
    highlight->MenuItemClick(highlight);
    TPopupForm* popup = highlight->Popup();
    ASSERT_TRUE(popup && QTest::qWaitForWindowExposed(popup));
    const QStringList cut = CutCaptions(popup);
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QStringLiteral("; ")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Options, DesktopFontDisplay,
                         ::testing::Values("ProtocolHighlight1", "TermoutHighlight", "TerminHighlight",
                                           "ClockHighlight"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(DesktopFontDisplay, TheMenusTakeTheMenuBarsFont) {
    for (QAction* action : form.menuBar()->actions()) {
        QMenu* menu = action->menu();
        ASSERT_TRUE(menu);
        menu->ensurePolished();
        EXPECT_EQ(menu->font(), form.menuBar()->font()) << menu->title().toStdString();
    }
}

} // namespace
