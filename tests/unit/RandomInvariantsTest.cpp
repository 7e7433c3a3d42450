#include "PopupTestSupport.h"
#include "SetupCtrls/TThreeJumper.h"
#include "SetupCtrls/TTwoJumper.h"
#include "platform/TApplication.h"
#include "platform/TComboBox.h"
#include "template/TMainForm.h"

#include <QKeySequence>
#include <QTest>
#include <cstdio>
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

// Random use of the main window in this process, with real Qt events: pointer
// moves, clicks and double clicks on the board, its rings, the popup windows
// and their jumpers, keys, menu commands, popup moves and resizes and typing
// in the combo boxes. After every step the program's promises still hold:
// exactly one protocol jumper closed, each box in step with its jumpers, and
// no menu item checked for a popup window that is hidden.
// SETTINGS_RANDOM_EVENTS sets the number of steps, SETTINGS_RANDOM_SEED repeats a run.

namespace {

using PopupTest::MoveTo;

class RandomInvariants : public ::testing::Test {
protected:
    void SetUp() override {
        TApplication::SetMessageBoxHandler([this](const TMessageBoxRequest& request) {
            boxes.push_back(request.Text.toStdString());
            return QMessageBox::Ok;
        });
        form.ShowMaximized();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        PopupTest::Park(&form);
        const int seed = qEnvironmentVariableIsSet("SETTINGS_RANDOM_SEED")
                             ? qEnvironmentVariableIntValue("SETTINGS_RANDOM_SEED")
                             : static_cast<int>(std::random_device{}() & 0x7FFFFFFF);
        random.seed(static_cast<unsigned>(seed));
        std::printf("Random use in process: SETTINGS_RANDOM_SEED=%d\n", seed);
    }
    void TearDown() override { TApplication::SetMessageBoxHandler(nullptr); }

    int Below(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random); }

    std::vector<TPopupForm*> VisiblePopups() const {
        std::vector<TPopupForm*> visible;
        for (TPopupForm* popup : PopupTest::Popups())
            if (popup->isVisible())
                visible.push_back(popup);
        return visible;
    }

    // A point on the main window: on or next to a ring half of the time.
    QPoint PointOnMainWindow() {
        const std::vector<TGraphicControl*>& rings = form.BoardImage1->GraphicControls();
        if (Below(2) == 0 && !rings.empty()) {
            const auto* ring =
                static_cast<const TBoardHighlight*>(rings[std::size_t(Below(int(rings.size())))]);
            return PopupTest::CenterOf(ring) + QPoint(Below(15) - 7, Below(15) - 7);
        }
        return QPoint(Below(form.width()), Below(form.height()));
    }

    // A window to act on and a point in it: a popup window now and then.
    std::pair<QWidget*, QPoint> Target() {
        const std::vector<TPopupForm*> popups = VisiblePopups();
        if (!popups.empty() && Below(2) == 0) {
            TPopupForm* popup = popups[std::size_t(Below(int(popups.size())))];
            return {popup, QPoint(Below(popup->width()), Below(popup->height()))};
        }
        return {&form, PointOnMainWindow()};
    }

    std::string Move() {
        const auto [window, point] = Target();
        MoveTo(window, point);
        return "move to " + Where(window, point);
    }

    std::string Click(bool twice) {
        const auto [window, point] = Target();
        MoveTo(window, point);
        if (twice)
            QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {}, point);
        else
            QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, point);
        return (twice ? "double click at " : "click at ") + Where(window, point);
    }

    std::string PressKey() {
        static const std::vector<Qt::Key> keys = {
            Qt::Key_Return, Qt::Key_Escape, Qt::Key_Tab, Qt::Key_Down, Qt::Key_Up,   Qt::Key_Space,
            Qt::Key_A,      Qt::Key_R,      Qt::Key_4,   Qt::Key_N,    Qt::Key_Left, Qt::Key_Right};
        QWidget* window = QApplication::activeWindow() ? QApplication::activeWindow() : &form;
        const Qt::Key key = keys[std::size_t(Below(int(keys.size())))];
        QTest::keyClick(window, key);
        return "key " + QKeySequence(key).toString().toStdString() + " to " +
               window->windowTitle().toStdString();
    }

    // A command of the Settings or Help menu; File, Exit would end the session.
    std::string MenuCommand() {
        std::vector<TMenuItem*> commands;
        for (TMenuItem* category : form.MainMenu1->Items())
            if (category->Caption() != QLatin1String("&File"))
                for (TMenuItem* item : category->Items())
                    commands.push_back(item);
        if (commands.empty())
            return "no menu command";
        TMenuItem* command = commands[std::size_t(Below(int(commands.size())))];
        command->Action()->trigger();
        return "menu command " + command->Caption().toStdString();
    }

    std::string MoveOrResizePopup() {
        const std::vector<TPopupForm*> popups = VisiblePopups();
        if (popups.empty())
            return "no popup to move";
        TPopupForm* popup = popups[std::size_t(Below(int(popups.size())))];
        if (Below(2) == 0)
            popup->move(Below(form.width() - 100), Below(form.height() - 100));
        else
            popup->resize(popup->width() + Below(81) - 40, popup->height() + Below(81) - 40);
        return "move or resize " + popup->windowTitle().toStdString();
    }

    std::string TypeInABox() {
        static const std::vector<QString> texts = {QStringLiteral("RS-422"), QStringLiteral("RS-485"),
                                                   QStringLiteral("1X"),     QStringLiteral("4X"),
                                                   QStringLiteral("x"),      QStringLiteral("Terminated")};
        TComboBox* boxes[] = {form.ProtocolBox, form.ClockBox, form.TermoutBox, form.TerminateInBox};
        TComboBox* box = boxes[Below(4)];
        if (!box->isVisible())
            return "no box to type in";
        box->setFocus();
        const QString& text = texts[std::size_t(Below(int(texts.size())))];
        QTest::keyClicks(box, text);
        const bool enter = Below(2) == 0;
        if (enter)
            QTest::keyClick(box, Qt::Key_Return);
        return "type " + text.toStdString() + (enter ? " and Enter" : "") + " in " +
               box->Name().toStdString();
    }

    static std::string Where(const QWidget* window, QPoint point) {
        return window->windowTitle().toStdString() + " " + std::to_string(point.x()) + "," +
               std::to_string(point.y());
    }

    // One random action; what it did, in words.
    std::string Step() {
        static const std::vector<std::function<std::string(RandomInvariants&)>> actions = {
            [](RandomInvariants& t) { return t.Move(); },
            [](RandomInvariants& t) { return t.Move(); },
            [](RandomInvariants& t) { return t.Move(); },
            [](RandomInvariants& t) { return t.Click(false); },
            [](RandomInvariants& t) { return t.Click(false); },
            [](RandomInvariants& t) { return t.Click(true); },
            [](RandomInvariants& t) { return t.PressKey(); },
            [](RandomInvariants& t) { return t.MenuCommand(); },
            [](RandomInvariants& t) { return t.MoveOrResizePopup(); },
            [](RandomInvariants& t) { return t.TypeInABox(); },
        };
        const std::string done = actions[std::size_t(Below(int(actions.size())))](*this);
        QCoreApplication::processEvents();
        return done;
    }

    // Whether the user can have changed the option: its panel has moved into
    // its popup window, whose first showing set the box. Until then box and
    // jumpers keep what the form description gives them.
    bool Reached(const TRadioPanel* panel) const { return panel->window() != &form; }

    // The promises, as a list of what is broken.
    std::vector<std::string> BrokenPromises() const {
        std::vector<std::string> broken;
        if (form._422Jumper->Closed() == form._485Jumper->Closed())
            broken.push_back("not exactly one protocol jumper closed");
        if (Reached(form.ProtocolPanel) && form._485Jumper->Closed() != (form.ProtocolBox->ItemIndex() == 0))
            broken.push_back("the protocol box and its jumpers disagree");
        if (Reached(form.TermoutPanel) && form.TermoutJumper->Closed() != (form.TermoutBox->ItemIndex() == 0))
            broken.push_back("the output termination box and its jumper disagree");
        if (Reached(form.TerminateInPanel) &&
            form.TerminateInJumper->Closed() != (form.TerminateInBox->ItemIndex() == 0))
            broken.push_back("the input termination box and its jumper disagree");
        if (Reached(form.ClockPanel) &&
            (form.ClockJumper->JumperState() == jsRight) != (form.ClockBox->ItemIndex() != 0))
            broken.push_back("the clock box and its jumper disagree");
        for (const TPopupForm* popup : PopupTest::Popups()) {
            const TBoardHighlight* builder = PopupTest::BuilderOf(popup);
            const TMenuItem* item = builder ? ItemFor(builder->Title()) : nullptr;
            if (!popup->isVisible() && item && item->Checked())
                broken.push_back("a hidden popup window's menu item is checked: " +
                                 item->Caption().toStdString());
        }
        return broken;
    }

    // The group item with that caption in the board's menus.
    const TMenuItem* ItemFor(const QString& title) const {
        for (const TMenuItem* category : form.MainMenu1->Items())
            for (const TMenuItem* item : category->Items())
                if (item->Caption() == title)
                    return item;
        return nullptr;
    }

    PopupTest::TScreenOverrideReset screenReset;
    TMainForm form;
    std::mt19937 random;
    std::vector<std::string> boxes;
};

TEST_F(RandomInvariants, HoldAfterEveryStep) {
    const int steps = qEnvironmentVariableIsSet("SETTINGS_RANDOM_EVENTS")
                          ? qEnvironmentVariableIntValue("SETTINGS_RANDOM_EVENTS")
                          : 3000;
    std::string last;
    for (int step = 1; step <= steps; ++step) {
        const std::string done = Step();
        const std::vector<std::string> broken = BrokenPromises();
        ASSERT_TRUE(broken.empty()) << "after step " << step << " (" << last << ", then " << done
                                    << "): " << broken.front();
        last = done;
        ASSERT_TRUE(boxes.empty()) << "after step " << step << ", an error box: " << boxes.front();
        ASSERT_TRUE(form.isVisible()) << "after step " << step;
    }
}

} // namespace
