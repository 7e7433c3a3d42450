/*
 * Checks how the help window, the technical support window and a highlight's popup follow the main
 * window when it is minimized and restored, and that commands given meanwhile restore it. The
 * fixture shows the form maximized and leaves a help window that exists but is closed; the tests
 * start from there. Window states may change with a delay, so the tests wait for a condition where
 * they expect a change.
 */
#include "SetupCtrls/TBoardHighlight.h"
#include "SetupCtrls/THelpForm.h"
#include "SetupCtrls/TPopupForm.h"
#include "SetupCtrls/TSetupSupporter.h"
#include "SetupCtrls/TTechForm.h"
#include "platform/TButton.h"
#include "template/TMainForm.h"

#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

// The windows that the main window owns go while it is minimized and come
// back with it; a command that opens one while it is minimized brings the
// main window back first. In the process, on the offscreen platform.
namespace {

class OwnedWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        form.ShowMaximized();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        // The help window as the start leaves it once its user closed it.
        form.Howtousethisprogram1Click(nullptr);
        // The tests use HelpForm() without checking it again, so a missing window has to stop them
        // here.
        ASSERT_TRUE(form.SetSup->HelpForm());
        form.SetSup->HelpForm()->close();
    }

    // Changes the minimized bit alone. The maximized bit stays set, which lets a test expect the
    // form to come back maximized. A failed ASSERT leaves only this helper, so callers wrap the
    // call in ASSERT_NO_FATAL_FAILURE to stop as well.
    void SetMinimized(bool minimized) {
        form.setWindowState(minimized ? form.windowState() | Qt::WindowMinimized
                                      : form.windowState() & ~Qt::WindowMinimized);
        ASSERT_TRUE(QTest::qWaitFor([&] { return form.isMinimized() == minimized; }));
    }

    // Opens the popup by calling the highlight's click handler directly, with the highlight as
    // sender. The result may be null, so the caller checks it before use.
    TPopupForm* PinnedPopup() {
        auto* highlight =
            dynamic_cast<TBoardHighlight*>(form.FindComponent(QStringLiteral("ProtocolHighlight1")));
        highlight->MenuItemClick(highlight);
        return highlight->Popup();
    }

    TMainForm form;
};

TEST_F(OwnedWindowsTest, MinimizingHidesThemAndRestoringShowsThemAgain) {
    THelpForm* help = form.SetSup->HelpForm();
    help->Show();
    TPopupForm* popup = PinnedPopup();
    // Both windows must be visible beforehand, or their being hidden after minimizing would prove
    // nothing.
    ASSERT_TRUE(popup && popup->isVisible() && help->isVisible());

    ASSERT_NO_FATAL_FAILURE(SetMinimized(true));
    EXPECT_FALSE(help->isVisible());
    EXPECT_FALSE(popup->isVisible());

    ASSERT_NO_FATAL_FAILURE(SetMinimized(false));
    EXPECT_TRUE(QTest::qWaitFor([&] { return help->isVisible() && popup->isVisible(); }));
    EXPECT_FALSE(help->isMinimized());
    EXPECT_FALSE(popup->isMinimized());
}

TEST_F(OwnedWindowsTest, AWindowClosedBeforeTheMainWindowIsMinimizedStaysClosed) {
    THelpForm* help = form.SetSup->HelpForm();
    help->Show();
    help->close();
    ASSERT_NO_FATAL_FAILURE(SetMinimized(true));
    ASSERT_NO_FATAL_FAILURE(SetMinimized(false));
    // There is no event to wait for when a window should stay closed. Handling the pending events
    // gives a wrongly queued show the chance to happen before the check.
    QCoreApplication::processEvents();
    EXPECT_FALSE(help->isVisible());
}

// A window comes back where it was hidden, unless the program gave it a
// place of its own meanwhile.
TEST_F(OwnedWindowsTest, AWindowMovedWhileHiddenComesBackAtItsNewPlace) {
    THelpForm* help = form.SetSup->HelpForm();
    help->Show();
    // The position is read only after the window is exposed, so that the offset starts from where
    // it was really placed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
    help->hide();
    const QPoint place = help->pos() + QPoint(40, 30);
    help->move(place);
    help->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
    EXPECT_EQ(help->pos(), place);
}

// Command is run while the form is minimized. Name becomes part of the test's name, so it must be
// unique and made of letters and digits.
struct TCommandCase {
    std::string Name;
    std::function<void(TMainForm&)> Command;
    // The window that the command opens.
    std::function<QWidget*(TMainForm&)> Opened;

    friend void PrintTo(const TCommandCase& c, std::ostream* os) { *os << c.Name; }
};

// The base fixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class CommandWhileMinimizedTest : public OwnedWindowsTest,
                                  public ::testing::WithParamInterface<TCommandCase> {};

TEST_P(CommandWhileMinimizedTest, BringsTheMainWindowBackFirst) {
    ASSERT_NO_FATAL_FAILURE(SetMinimized(true));
    GetParam().Command(form);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form.isMinimized(); })) << "the main window stays minimized";
    // Asked for after the command has run, since the command may be what creates the window.
    QWidget* opened = GetParam().Opened(form);
    ASSERT_TRUE(opened);
    EXPECT_TRUE(QTest::qWaitFor([&] { return opened->isVisible() && !opened->isMinimized(); }));
    EXPECT_TRUE(form.isMaximized()) << "the main window comes back as it was";
}

QWidget* ProtocolPopup(TMainForm& form) {
    return dynamic_cast<TBoardHighlight*>(form.FindComponent(QStringLiteral("ProtocolHighlight1")))->Popup();
}

// The Start case clicks a button of the help window that SetUp opened and closed, so it relies on
// that window still existing while hidden.
INSTANTIATE_TEST_SUITE_P(
    Commands, CommandWhileMinimizedTest,
    ::testing::Values(
        TCommandCase{"Start", [](TMainForm& form) { form.SetSup->HelpForm()->StartButton->click(); },
                     ProtocolPopup},
        TCommandCase{"HowToUseThisProgram", [](TMainForm& form) { form.Howtousethisprogram1Click(nullptr); },
                     [](TMainForm& form) -> QWidget* { return form.SetSup->HelpForm(); }},
        TCommandCase{"TechnicalSupport", [](TMainForm& form) { form.TechnicalSupport1Click(nullptr); },
                     [](TMainForm& form) -> QWidget* { return form.SetSup->TechForm(); }}),
    [](const auto& info) { return info.param.Name; });

} // namespace
