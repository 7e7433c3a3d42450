/*
 * Drives the main window through Qt's accessibility interfaces and compares what they report with
 * the controls behind them. The fixture gives a test its own shown TMainForm and waits until the
 * board image is painted. Tests that need a popup open it by pressing a highlight's interface,
 * then look up controls by component name or through the form's members. Case tables feed the
 * parameterized tests of highlights, option boxes and jumpers, so a changed wording or default
 * setting is corrected there.
 */
#include "SetupCtrls/TBoardHighlight.h"
#include "SetupCtrls/TBoardImage.h"
#include "SetupCtrls/THelpForm.h"
#include "SetupCtrls/TPopupForm.h"
#include "SetupCtrls/TRadioPanel.h"
#include "SetupCtrls/TSetupSupporter.h"
#include "SetupCtrls/TTechForm.h"
#include "SetupCtrls/TThreeJumper.h"
#include "SetupCtrls/TTwoJumper.h"
#include "platform/TButton.h"
#include "platform/TComboBox.h"
#include "platform/TLabel.h"
#include "platform/TMainMenu.h"
#include "platform/TMenuItem.h"
#include "template/TMainForm.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

// What a screen reader finds in the main window: Qt's accessibility
// interfaces, asked as a screen reader asks them.

namespace {

// Qt keeps the interface in its own cache: callers must not delete it, and asking again for the
// same object gives the same pointer. The tests rely on that when they compare interfaces with
// EXPECT_EQ.
QAccessibleInterface* Accessible(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

// As a std::string the text is compared by content with the literals of the case tables, and gtest
// prints it readably. iface must not be null.
std::string Text(const QAccessibleInterface* iface, QAccessible::Text type) {
    return iface->text(type).toStdString();
}

// Every accessible element below root, depth first.
void CollectDescendants(QAccessibleInterface* root, std::vector<QAccessibleInterface*>& found) {
    for (int i = 0; i < root->childCount(); ++i) {
        QAccessibleInterface* child = root->child(i);
        // An index may yield no interface; it is passed over, so found holds no null pointers.
        if (!child)
            continue;
        // Added before the recursion, so that a parent precedes its own descendants. The root
        // itself is never added.
        found.push_back(child);
        CollectDescendants(child, found);
    }
}

std::vector<QAccessibleInterface*> Descendants(QAccessibleInterface* root) {
    std::vector<QAccessibleInterface*> found;
    CollectDescendants(root, found);
    return found;
}

// Leaves out elements in the invisible state, so a name found here belongs to something a user can
// meet. Names keep the depth-first order, and duplicates stay.
QStringList NamesWithRole(QAccessibleInterface* root, QAccessible::Role role) {
    QStringList names;
    for (QAccessibleInterface* iface : Descendants(root))
        if (iface->role() == role && !iface->state().invisible)
            names << iface->text(QAccessible::Name);
    return names;
}

// An ASSERT leaves only the function it stands in, so after a failed press the failure is recorded
// but the calling test carries on. iface must not be null.
void Press(QAccessibleInterface* iface) {
    QAccessibleActionInterface* actions = iface->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
}

// gtest builds a new fixture object for each test, and the form is a member of it, so popups
// opened and jumpers moved in one test do not reach the next.
class AccessibilityFixture : public ::testing::Test {
protected:
    void SetUp() override {
        form.ShowMaximized();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        // An exposed window need not have painted its board yet. qWaitFor runs the event loop
        // between its polls, which lets the painting happen; if it times out, the fatal failure
        // keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitFor([this] { return BoardPainted(); }));
    }

    // The cast is unchecked: it holds only while the board image's graphic controls are all
    // highlights. Without any controls the recorded position alone would decide.
    bool BoardPainted() const {
        for (const TGraphicControl* child : form.BoardImage1->GraphicControls())
            if (!static_cast<const TBoardHighlight*>(child)->Prepared())
                return false;
        return form.BoardImage1->PositionRecorded();
    }

    // Gives null when the component found is of another type, so a wrong name in a case table ends
    // as a null pointer in the caller.
    TBoardHighlight* Highlight(const char* name) const {
        return dynamic_cast<TBoardHighlight*>(form.FindComponent(QString::fromLatin1(name)));
    }

    // Opens the option's popup window the way a screen reader user does: by
    // pressing one of its highlights.
    TPopupForm* OpenPopup(const char* highlightName) {
        // Popup is read straight after the press, with no events run in between, so the press
        // itself must have opened the window. It is null when no popup was opened, which callers
        // check before they use it.
        TBoardHighlight* highlight = Highlight(highlightName);
        Press(Accessible(highlight));
        return highlight->Popup();
    }

    TMainForm form;
};

// A highlight's component name and the option name a screen reader must speak for it.
struct THighlightCase {
    const char* Name;
    const char* AccessibleName;
};

// gtest finds this function through the type's namespace and prints the name in its messages
// instead of the bytes of the struct.
void PrintTo(const THighlightCase& highlightCase, std::ostream* os) {
    *os << highlightCase.Name;
}

// The order is part of the expectation: row i must be child i of the board image. Both protocol
// highlights carry the same accessible name, since they belong to one option.
const std::vector<THighlightCase> HighlightCases = {
    {"ProtocolHighlight1", "Communication Protocol"},
    {"ProtocolHighlight2", "Communication Protocol"},
    {"TermoutHighlight", "Output Termination"},
    {"TerminHighlight", "Input Termination"},
    {"ClockHighlight", "Clock Rate"},
};

TEST_F(AccessibilityFixture, BoardImageOffersItsHighlightsAsNamedButtonsInChildOrder) {
    QAccessibleInterface* board = Accessible(form.BoardImage1);
    ASSERT_NE(board, nullptr);
    // The board image has no child widgets: its children are the highlights.
    ASSERT_EQ(board->childCount(), static_cast<int>(HighlightCases.size()));
    // The count check above is fatal because i also indexes HighlightCases.
    for (int i = 0; i < board->childCount(); ++i) {
        SCOPED_TRACE(HighlightCases[i].Name);
        QAccessibleInterface* child = board->child(i);
        ASSERT_NE(child, nullptr);
        // The child must stand for the very control that is painted, at the same index.
        EXPECT_EQ(child->object(), form.BoardImage1->GraphicControls()[i]);
        EXPECT_EQ(child->object()->objectName().toStdString(), HighlightCases[i].Name);
        EXPECT_EQ(child->role(), QAccessible::Button);
        EXPECT_EQ(Text(child, QAccessible::Name), HighlightCases[i].AccessibleName);
        EXPECT_FALSE(child->state().invisible);
        // indexOfChild has to undo child(i); otherwise a reader that steps from one sibling to the
        // next would lose its place.
        EXPECT_EQ(board->indexOfChild(child), i);
        ASSERT_NE(child->parent(), nullptr);
        EXPECT_EQ(child->parent()->object(), form.BoardImage1);
        // A highlight is no widget and has no native window, so it must report the form's.
        EXPECT_EQ(child->window(), form.windowHandle());
    }
    // With five highlights this asks for index 5, one past the last, which must give null.
    EXPECT_EQ(board->child(board->childCount()), nullptr);
}

class HighlightPlaces : public AccessibilityFixture, public ::testing::WithParamInterface<THighlightCase> {};

TEST_P(HighlightPlaces, LiesWhereItIsPaintedOnTheScreen) {
    const THighlightCase& c = GetParam();
    TBoardImage* board = form.BoardImage1;
    const QRect bounds = Highlight(c.Name)->BoundsRect();
    QAccessibleInterface* highlight = Accessible(Highlight(c.Name));
    // BoundsRect is relative to the board image while accessible rectangles are in screen
    // coordinates. Only the corner needs mapping, as the size stays the same.
    const QRect onScreen(board->mapToGlobal(bounds.topLeft()), bounds.size());
    EXPECT_EQ(highlight->rect(), onScreen);

    QAccessibleInterface* boardIface = Accessible(board);
    EXPECT_EQ(boardIface->childAt(onScreen.center().x(), onScreen.center().y()), highlight);
    EXPECT_EQ(boardIface->childAt(onScreen.left(), onScreen.top()), highlight);
    // QRect's right() and bottom() are the last pixels inside: a rectangle at 10 with width 30 has
    // right() 39, so 39 must hit and 40 must miss. Beyond the edge the answer may be another
    // highlight or null, so the checks below ask only that it is not this one.
    EXPECT_EQ(boardIface->childAt(onScreen.right(), onScreen.bottom()), highlight);
    EXPECT_NE(boardIface->childAt(onScreen.right() + 1, onScreen.top()), highlight);
    EXPECT_NE(boardIface->childAt(onScreen.left(), onScreen.bottom() + 1), highlight);
    EXPECT_NE(boardIface->childAt(onScreen.left() - 1, onScreen.top()), highlight);
}

// The component name becomes the suffix of the test's name, so it must be unique among the rows
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Highlights, HighlightPlaces, ::testing::ValuesIn(HighlightCases),
                         [](const ::testing::TestParamInfo<THighlightCase>& info) {
                             return std::string(info.param.Name);
                         });

TEST_F(AccessibilityFixture, PointOnThePhotographBesideTheHighlightsIsNoChild) {
    QAccessibleInterface* board = Accessible(form.BoardImage1);
    // The point is in the board image's coordinates and must stay clear of every highlight if the
    // layout changes.
    const QPoint bare = form.BoardImage1->mapToGlobal(QPoint(10, 10));
    EXPECT_EQ(board->childAt(bare.x(), bare.y()), nullptr);
}

TEST_F(AccessibilityFixture, HiddenHighlightIsInvisibleAndCannotBePressed) {
    TBoardHighlight* highlight = Highlight("ClockHighlight");
    highlight->SetVisible(false);
    QAccessibleInterface* iface = Accessible(highlight);
    EXPECT_TRUE(iface->state().invisible);
    EXPECT_TRUE(iface->actionInterface()->actionNames().isEmpty());
    // Called directly, because Press would fail on the missing action. A client may send the
    // action without looking at the list first, and it must still open nothing.
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(highlight->Popup(), nullptr);
    // Hiding must also take the highlight out of the search by point, so its centre answers like
    // the bare photograph.
    const QPoint center = form.BoardImage1->mapToGlobal(highlight->BoundsRect().center());
    EXPECT_EQ(Accessible(form.BoardImage1)->childAt(center.x(), center.y()), nullptr);
}

TEST_F(AccessibilityFixture, PressingAHighlightOpensItsPopupAndKeepsItOpen) {
    TPopupForm* popup = OpenPopup("ClockHighlight");
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isVisible());
    // Being visible now does not show that the popup will stay; the pin does.
    EXPECT_TRUE(Highlight("ClockHighlight")->Pinned());
    QAccessibleInterface* window = Accessible(popup);
    EXPECT_EQ(Text(window, QAccessible::Name), "Clock Rate");
}

// The walk's buttons say where they go, in the Settings menu's order.
TEST_F(AccessibilityFixture, PopupButtonsHaveNames) {
    // One popup, with the names its two walk buttons must have.
    struct TWalkCase {
        const char* Highlight;
        const char* Previous;
        const char* Next;
    };
    // The order is Communication Protocol, Output Termination, Input Termination, Clock Rate, and
    // it wraps round: the first option's Previous is Clock Rate and the last one's Next is
    // Communication Protocol. The rows cover both ends and one option between them.
    const TWalkCase cases[] = {
        {"ProtocolHighlight2", "Previous: Clock Rate", "Next: Output Termination"},
        {"TerminHighlight", "Previous: Output Termination", "Next: Clock Rate"},
        {"ClockHighlight", "Previous: Input Termination", "Next: Communication Protocol"}};
    for (const TWalkCase& c : cases) {
        SCOPED_TRACE(c.Highlight);
        TPopupForm* popup = OpenPopup(c.Highlight);
        ASSERT_NE(popup, nullptr);
        const QStringList buttons = NamesWithRole(Accessible(popup), QAccessible::PushButton);
        // Asks for these names without demanding an exact list, so other buttons in the popup do
        // not fail the test.
        for (const char* name : {c.Previous, c.Next, "Done"})
            EXPECT_TRUE(buttons.contains(QLatin1String(name)))
                << name << " in " << buttons.join(u',').toStdString();
        popup->DoneButton->click();
    }
}

// Ties a highlight to the combo box in its popup. Option is the text of the box's label; Positions
// is the whole description, so the wording and the order of the jumpers both count.
struct TOptionBoxCase {
    const char* Highlight;
    const char* Box;
    const char* Option;
    const char* Positions; // the jumpers as the popup opens
};

void PrintTo(const TOptionBoxCase& optionCase, std::ostream* os) {
    *os << optionCase.Box;
}

class OptionBoxes : public AccessibilityFixture, public ::testing::WithParamInterface<TOptionBoxCase> {};

// A screen reader names a combo box by the label related to it, and speaks
// its description when the box takes the focus.
TEST_P(OptionBoxes, AreNamedByTheOptionAndDescribedByTheJumperPositions) {
    const TOptionBoxCase& c = GetParam();
    ASSERT_NE(OpenPopup(c.Highlight), nullptr);
    // The box is looked up on the form by name, though it is the popup that shows it. The cast
    // gives null if the name belongs to another type.
    auto* box = dynamic_cast<TComboBox*>(form.FindComponent(QString::fromLatin1(c.Box)));
    ASSERT_NE(box, nullptr);
    QAccessibleInterface* iface = Accessible(box);
    // Each entry pairs a related interface with its relation to the box. Filtered by Label, the
    // first of the pair is an object that labels the box; exactly one is wanted, so that the
    // spoken name is not ambiguous.
    const auto labels = iface->relations(QAccessible::Label);
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(Text(labels.first().first, QAccessible::Name), c.Option);
    EXPECT_EQ(Text(iface, QAccessible::Description), c.Positions);
}

// The positions are those of a newly built form. An option with one jumper gives one phrase; the
// protocol's two jumpers give two, joined by a semicolon.
INSTANTIATE_TEST_SUITE_P(
    Options, OptionBoxes,
    ::testing::Values(TOptionBoxCase{"ProtocolHighlight1", "ProtocolBox", "Communication Protocol",
                                     "485 jumper near the connector: open; 485 jumper near the chip: closed"},
                      TOptionBoxCase{"TermoutHighlight", "TermoutBox", "Output Termination",
                                     "Output termination jumper: closed"},
                      TOptionBoxCase{"TerminHighlight", "TerminateInBox", "Input Termination",
                                     "Input termination jumper: closed"},
                      TOptionBoxCase{"ClockHighlight", "ClockBox", "Clock Rate", "Clock rate jumper: 1X"}),
    [](const ::testing::TestParamInfo<TOptionBoxCase>& info) { return std::string(info.param.Box); });

// Keys reach the box's text field as they do when the box has the focus.
TEST_F(AccessibilityFixture, BoxDescriptionFollowsEveryChangeAndTellsWhenNoItemIsChosen) {
    ASSERT_NE(OpenPopup("ProtocolHighlight1"), nullptr);
    QAccessibleInterface* box = Accessible(form.ProtocolBox);
    // Down leaves the item that has the jumpers open and closed for one that has them the other
    // way round.
    QTest::keyClick(form.ProtocolBox->lineEdit(), Qt::Key_Down);
    EXPECT_EQ(Text(box, QAccessible::Description),
              "485 jumper near the connector: closed; 485 jumper near the chip: open");
    // Typing X leaves text that chooses no item. The description must then say so, not repeat the
    // last positions.
    QTest::keyClick(form.ProtocolBox->lineEdit(), Qt::Key_X);
    EXPECT_EQ(Text(box, QAccessible::Description), "No setting chosen");
    // A press on a jumper must bring a choice back from that state, and the description has to
    // follow although the box itself was not touched.
    Press(Accessible(form._485Jumper));
    EXPECT_EQ(Text(box, QAccessible::Description),
              "485 jumper near the connector: open; 485 jumper near the chip: closed");
}

// A pick moves the box's item and text, and its handler sets two jumpers:
// each asks for the description again, which the box takes once, at the end.
TEST_F(AccessibilityFixture, APickTakesTheBoxDescriptionOnce) {
    ASSERT_NE(OpenPopup("ProtocolHighlight1"), nullptr);
    TComboBox* box = form.ProtocolBox;
    int described = 0;
    // Puts a counting describer in place of the box's own. It still returns the panel's real text,
    // so the description can be checked along with the count.
    box->SetAccessibleDescriber([&] {
        ++described;
        return form.ProtocolPanel->JumperPositions();
    });

    QTest::keyClick(box->lineEdit(), Qt::Key_Down);
    // Checked before the description is read, so that the reading itself cannot add to the count.
    EXPECT_EQ(described, 1) << "picked with a key";
    EXPECT_EQ(Text(Accessible(box), QAccessible::Description),
              "485 jumper near the connector: closed; 485 jumper near the chip: open");

    // Starts again from zero, so that the pick from the list is counted by itself.
    described = 0;
    box->showPopup();
    QAbstractItemView* list = box->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
    // Row 0 is not the current item after the key above, so this click is a real change. The list
    // must be exposed first for the row's rectangle to be a place that can be clicked.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(0, 0)).center());
    EXPECT_EQ(box->ItemIndex(), 0);
    EXPECT_EQ(described, 1) << "picked from the list";
    EXPECT_EQ(Text(Accessible(box), QAccessible::Description),
              "485 jumper near the connector: open; 485 jumper near the chip: closed");
    // Runs whatever is still queued: a description put off until later would raise the count to 2
    // here.
    QCoreApplication::processEvents();
    EXPECT_EQ(described, 1) << "nothing left to take once the pick is over";
}

TEST_F(AccessibilityFixture, HelpAndSupportWindowsAreDialogsDescribedByTheirText) {
    // Has to come first, since both windows are fetched right after it and must exist by then.
    form.SetSup->BuildWindows();
    THelpForm* help = form.SetSup->HelpForm();
    TTechForm* tech = form.SetSup->TechForm();
    ASSERT_NE(help, nullptr);
    ASSERT_NE(tech, nullptr);
    QAccessibleInterface* helpWindow = Accessible(help);
    EXPECT_EQ(helpWindow->role(), QAccessible::Dialog);
    // Compared with what the text control holds, so the text can be edited without touching this
    // line. The sentence looked for next makes sure that the two are not merely both empty.
    EXPECT_EQ(helpWindow->text(QAccessible::Description), help->HelpRich->toPlainText());
    EXPECT_TRUE(helpWindow->text(QAccessible::Description)
                    .contains(QStringLiteral("This program will help you configure the option jumpers")));
    // The title labels the text, so it is no loose label read in place of the description.
    EXPECT_EQ(Accessible(help->HelpLabel)->relations(QAccessible::Labelled).size(), 1);
    QAccessibleInterface* techWindow = Accessible(tech);
    EXPECT_EQ(techWindow->role(), QAccessible::Dialog);
    EXPECT_EQ(techWindow->text(QAccessible::Description), tech->TechMemo->toPlainText());
    // The equality above would also hold for two empty texts.
    EXPECT_FALSE(techWindow->text(QAccessible::Description).isEmpty());
    // The counterexample: a top-level window is not a dialog merely for being one.
    EXPECT_NE(Accessible(&form)->role(), QAccessible::Dialog);
}

TEST_F(AccessibilityFixture, SettingsMenuOptionItemsAreCheckableAndSayWhenTheyAreNotChecked) {
    QMenu* settings = nullptr;
    // Captions may carry mnemonic marks, so "&Settings" has to match "Settings". If no caption
    // matches, settings stays null and the check below ends the test.
    for (TMenuItem* item : form.MainMenu1->Items())
        if (QString(item->Caption()).remove(QLatin1Char('&')) == QLatin1String("Settings"))
            settings = item->SubMenu();
    ASSERT_NE(settings, nullptr);
    settings->popup(QPoint(0, 0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(settings));
    QAccessibleInterface* menu = Accessible(settings);
    // One item for each of the four options. The count also makes index 3 valid further down.
    ASSERT_EQ(menu->childCount(), 4);
    for (int i = 0; i < menu->childCount(); ++i) {
        QAccessibleInterface* item = menu->child(i);
        SCOPED_TRACE(Text(item, QAccessible::Name));
        EXPECT_EQ(item->role(), QAccessible::MenuItem);
        EXPECT_TRUE(item->state().checkable);
        EXPECT_FALSE(item->state().checked);
        // The unchecked state is put into words in the description. A checked item has an empty
        // one, as the end of this test shows.
        EXPECT_EQ(Text(item, QAccessible::Description), "not checked");
        // Only sizes are compared: the item's rectangle is in screen coordinates and
        // actionGeometry in the menu's own, so their positions differ by where the menu stands.
        EXPECT_EQ(item->rect().size(), settings->actionGeometry(settings->actions().at(i)).size());
    }
    settings->hide();
    OpenPopup("ClockHighlight");
    // The menu is hidden by now, yet its items must still answer and follow the popup opened from
    // the board. Index 3 is the last option of the menu.
    QAccessibleInterface* clock = menu->child(3);
    EXPECT_EQ(Text(clock, QAccessible::Name), "Clock Rate");
    EXPECT_TRUE(clock->state().checked);
    EXPECT_EQ(Text(clock, QAccessible::Description), "");
}

TEST_F(AccessibilityFixture, MenuBarItemsHaveNamesWithoutMnemonicMarks) {
    const QStringList items = NamesWithRole(Accessible(form.menuBar()), QAccessible::MenuItem);
    // With no items the loop below would pass without checking anything.
    ASSERT_FALSE(items.isEmpty());
    EXPECT_TRUE(items.contains(QStringLiteral("File")));
    EXPECT_TRUE(items.contains(QStringLiteral("Help")));
    for (const QString& item : items) {
        EXPECT_FALSE(item.isEmpty());
        EXPECT_FALSE(item.contains(QLatin1Char('&'))) << item.toStdString();
    }
}

TEST_F(AccessibilityFixture, EveryButtonOfEveryShownWindowHasAName) {
    // Opens a popup so that the sweep meets more than the main window.
    OpenPopup("TermoutHighlight");
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // topLevelWidgets also lists hidden windows, which a user does not meet.
        if (!window->isVisible())
            continue;
        SCOPED_TRACE(window->windowTitle().toStdString());
        QAccessibleInterface* root = Accessible(window);
        EXPECT_FALSE(root->text(QAccessible::Name).isEmpty());
        for (QAccessibleInterface* iface : Descendants(root)) {
            const QAccessible::Role role = iface->role();
            // Popup buttons report PushButton while highlights and jumpers report Button, so both
            // roles are needed to cover everything that can be pressed.
            if (iface->state().invisible || (role != QAccessible::PushButton && role != QAccessible::Button &&
                                             role != QAccessible::MenuItem))
                continue;
            EXPECT_FALSE(iface->text(QAccessible::Name).isEmpty())
                << "role " << role << " of " << iface->object()->metaObject()->className();
        }
    }
}

// Before and AfterPress are spoken states. The accessible name is the title, a comma and the
// state, so "Clock rate jumper, 1X" becomes "Clock rate jumper, 4X" on a press.
struct TJumperCase {
    const char* Jumper;
    const char* Highlight; // whose popup window shows the jumper
    const char* Title;     // what the jumper sets
    const char* Before;
    const char* AfterPress;
};

void PrintTo(const TJumperCase& jumperCase, std::ostream* os) {
    *os << jumperCase.Jumper;
}

class JumperStates : public AccessibilityFixture, public ::testing::WithParamInterface<TJumperCase> {};

TEST_P(JumperStates, TellsItsStateAndPressMovesTheCapAsAClickDoes) {
    const TJumperCase& c = GetParam();
    ASSERT_NE(OpenPopup(c.Highlight), nullptr);
    // TGraphicControl is a base that two-pin and three-pin jumpers share, so one test body serves
    // both kinds.
    auto* jumper = dynamic_cast<TGraphicControl*>(form.FindComponent(QString::fromLatin1(c.Jumper)));
    ASSERT_NE(jumper, nullptr);
    QAccessibleInterface* iface = Accessible(jumper);
    EXPECT_EQ(iface->role(), QAccessible::Button);
    // Unlike a ring, a jumper is no toggle: its state is told in words, in the name and the
    // description.
    EXPECT_FALSE(iface->state().checkable);
    EXPECT_EQ(Text(iface, QAccessible::Name), std::string(c.Title) + ", " + c.Before);
    EXPECT_EQ(Text(iface, QAccessible::Description), c.Before);
    // The bounds are relative to the panel that holds the jumper, so that panel maps them to the
    // screen.
    const QRect onScreen(jumper->Parent()->mapToGlobal(jumper->BoundsRect().topLeft()),
                         jumper->BoundsRect().size());
    EXPECT_EQ(iface->rect(), onScreen);
    QAccessibleInterface* panel = Accessible(jumper->Parent());
    EXPECT_EQ(panel->childAt(onScreen.center().x(), onScreen.center().y()), iface);
    // indexOfChild gives -1 for a stranger. The check is fatal so that child is not asked for that
    // index.
    ASSERT_GE(panel->indexOfChild(iface), 0);
    EXPECT_EQ(panel->child(panel->indexOfChild(iface)), iface);

    // The interface fetched before the press is used again after it, so its texts must follow the
    // jumper's state and not stay as first read.
    Press(iface);
    EXPECT_EQ(Text(iface, QAccessible::Name), std::string(c.Title) + ", " + c.AfterPress);
    EXPECT_EQ(Text(iface, QAccessible::Description), c.AfterPress);
}

// The starting states of the two protocol jumpers, open and closed, must agree with the
// description expected for ProtocolBox above. Their popup is opened from a different ring in each
// row.
INSTANTIATE_TEST_SUITE_P(
    Jumpers, JumperStates,
    ::testing::Values(
        TJumperCase{"ClockJumper", "ClockHighlight", "Clock rate jumper", "1X", "4X"},
        TJumperCase{"TermoutJumper", "TermoutHighlight", "Output termination jumper", "closed", "open"},
        TJumperCase{"TerminateInJumper", "TerminHighlight", "Input termination jumper", "closed", "open"},
        TJumperCase{"_422Jumper", "ProtocolHighlight1", "485 jumper near the connector", "open", "closed"},
        TJumperCase{"_485Jumper", "ProtocolHighlight2", "485 jumper near the chip", "closed", "open"}),
    [](const ::testing::TestParamInfo<TJumperCase>& info) { return std::string(info.param.Jumper); });

TEST_F(AccessibilityFixture, PressOnAJumperChangesTheComboBoxAsAClickDoes) {
    ASSERT_NE(OpenPopup("ClockHighlight"), nullptr);
    // Read after the popup has opened, so that the opening cannot pass for the change. Which item
    // follows is left open.
    const int before = form.ClockBox->currentIndex();
    Press(Accessible(form.ClockJumper));
    EXPECT_NE(form.ClockBox->currentIndex(), before);
}

TEST_F(AccessibilityFixture, OpenThreePinJumperIsToldOpen) {
    // Open is allowed first and then set, directly on the jumper and without a popup.
    form.ClockJumper->SetAllowOpen(true);
    form.ClockJumper->SetJumperState(jsOpen);
    EXPECT_EQ(Text(Accessible(form.ClockJumper), QAccessible::Description), "open");
    EXPECT_EQ(Text(Accessible(form.ClockJumper), QAccessible::Name), "Clock rate jumper, open");
    // Leaving the open state must bring back the position's own words, here 4X for jsRight.
    form.ClockJumper->SetJumperState(jsRight);
    EXPECT_EQ(Text(Accessible(form.ClockJumper), QAccessible::Description), "4X");
}

// These jumpers stand outside the form and are given no title, so the name falls back to the kind
// of jumper and the description to the pins. jsRight therefore reads "pins 2 and 3" here, while
// the form's clock jumper says 4X for the same state.
TEST(UnnamedJumperTest, ReadsAsItsKindWithThePinsItCloses) {
    TTwoJumper twoPin(nullptr);
    TThreeJumper threePin(nullptr);
    threePin.SetJumperState(jsRight);
    EXPECT_EQ(Text(Accessible(&twoPin), QAccessible::Name), "Two-pin jumper");
    EXPECT_EQ(Text(Accessible(&twoPin), QAccessible::Description), "open");
    EXPECT_EQ(Text(Accessible(&threePin), QAccessible::Name), "Three-pin jumper");
    EXPECT_EQ(Text(Accessible(&threePin), QAccessible::Description), "pins 2 and 3");
}

TEST_F(AccessibilityFixture, RingIsAToggleCheckedWhileItsGroupsPopupIsPinned) {
    // Both interfaces are fetched once and asked again after each change, so their states have to
    // be current at every reading.
    QAccessibleInterface* ring1 = Accessible(Highlight("ProtocolHighlight1"));
    QAccessibleInterface* ring2 = Accessible(Highlight("ProtocolHighlight2"));
    for (QAccessibleInterface* ring : {ring1, ring2}) {
        EXPECT_TRUE(ring->state().checkable);
        EXPECT_FALSE(ring->state().checked);
    }

    TPopupForm* popup = OpenPopup("ProtocolHighlight2");
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(ring1->state().checked) << "the other ring of the group";
    EXPECT_TRUE(ring2->state().checked);
    // A highlight of another option stays unchecked: the state follows the group, not just any
    // open popup.
    EXPECT_FALSE(Accessible(Highlight("ClockHighlight"))->state().checked);

    // Closing the popup must release the pin for both rings, including the one that was not
    // pressed.
    popup->close();
    EXPECT_FALSE(ring1->state().checked);
    EXPECT_FALSE(ring2->state().checked);
}

} // namespace
