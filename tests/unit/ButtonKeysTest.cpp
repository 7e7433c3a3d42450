#include "SetupCtrls/TBoardHighlight.h"
#include "SetupCtrls/THelpForm.h"
#include "SetupCtrls/TPCIForm.h"
#include "SetupCtrls/TSetupSupporter.h"
#include "SetupCtrls/TTechForm.h"
#include "platform/TButton.h"
#include "template/TMainForm.h"

#include <QApplication>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// The program's main window with its help and support windows built, the
// installed-cards window too (which needs a card list, here an empty one),
// and a popup window opened from the clock ring. Every button
// of the window under test counts its presses instead of acting, so that a
// press shows even where the button would hide its window.
class ButtonKeysFixture : public ::testing::Test {
public:
    ButtonKeysFixture() {
        form.SetSup->OnGetCardString = [](TComponent*, int) { return QString(); };
        form.SetSup->BuildWindows();
    }

    TForm* HelpWindow() { return form.SetSup->HelpForm(); }
    TForm* SupportWindow() { return form.SetSup->TechForm(); }
    TForm* InstalledCardsWindow() { return form.SetSup->PCIForm(); }
    TForm* Popup() {
        auto* highlight = form.findChild<TBoardHighlight*>(QStringLiteral("ClockHighlight"));
        highlight->ShowPopup();
        return highlight->Popup();
    }

protected:
    void CountPresses(TForm* window) {
        for (TButton* button : window->findChildren<TButton*>())
            button->OnClick = [this](TComponent* sender) { ++presses[sender->Name().toStdString()]; };
    }

    // Tabs through the window, as a user does, until button has the focus.
    [[nodiscard]] bool TabTo(TForm* window, TButton* button) {
        window->Show();
        window->activateWindow();
        if (!QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }))
            return false;
        for (int tab = 0; tab < 10 && QApplication::focusWidget() != button; ++tab)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window, Qt::Key_Tab);
        return QApplication::focusWidget() == button;
    }

    TMainForm form;
    std::map<std::string, int> presses;
};

struct ButtonCase {
    std::string Name;
    TForm* (ButtonKeysFixture::*Window)();
    const char* Button;
    const char* CancelButton; // pressed by Escape, if the window has one
};

void PrintTo(const ButtonCase& c, std::ostream* os) {
    *os << c.Name;
}

class FocusedButtonTest : public ButtonKeysFixture, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(FocusedButtonTest, EnterPressesItAndEscapeTheCancelButton) {
    const ButtonCase& c = GetParam();
    TForm* window = (this->*c.Window)();
    ASSERT_NE(window, nullptr);
    auto* button = window->findChild<TButton*>(QLatin1String(c.Button));
    ASSERT_NE(button, nullptr);
    CountPresses(window);
    ASSERT_TRUE(TabTo(window, button));

    for (const Qt::Key enter : {Qt::Key_Return, Qt::Key_Enter}) {
        QTest::keyClick(button, enter, enter == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_EQ(presses[c.Button], enter == Qt::Key_Return ? 1 : 2);
    }
    EXPECT_EQ(presses.size(), 1u) << "only the focused button is pressed";

    if (c.CancelButton) {
        QTest::keyClick(button, Qt::Key_Escape);
        EXPECT_EQ(presses[c.CancelButton], std::string(c.CancelButton) == c.Button ? 3 : 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Windows, FocusedButtonTest,
    ::testing::Values(ButtonCase{"HelpStart", &ButtonKeysFixture::HelpWindow, "StartButton", "StartButton"},
                      ButtonCase{"SupportClose", &ButtonKeysFixture::SupportWindow, "CloseButton",
                                 "CloseButton"},
                      ButtonCase{"InstalledCardsClose", &ButtonKeysFixture::InstalledCardsWindow,
                                 "CloseButton", "CloseButton"},
                      ButtonCase{"PopupPrevious", &ButtonKeysFixture::Popup, "PreviousButton", nullptr},
                      ButtonCase{"PopupNext", &ButtonKeysFixture::Popup, "NextButton", nullptr},
                      ButtonCase{"PopupDone", &ButtonKeysFixture::Popup, "DoneButton", nullptr}),
    [](const auto& info) { return info.param.Name; });

// Where the focus is on no button, Enter goes to the help window's default button.
TEST_F(ButtonKeysFixture, EnterOnTheHelpTextPressesStart) {
    THelpForm* help = form.SetSup->HelpForm();
    CountPresses(help);
    help->Show();
    help->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([help] { return QApplication::activeWindow() == help; }));
    help->HelpRich->setFocus();
    QTest::keyClick(help->HelpRich, Qt::Key_Return);
    EXPECT_EQ(presses["StartButton"], 1);
}

} // namespace
