/*
 * Drives the windows that a supporter builds for its host form: help, technical support and
 * installed cards, and then the same windows through TMainForm's menu commands. Most tests set the
 * supporter's switches and the stub card count first and then call BuildWindows, because texts,
 * card list and menu command are made during that call. They then read the widgets directly or
 * send real clicks and keys. Geometry and focus are checked after the window is exposed or active.
 */
#include "SupporterTestSupport.h"

#include "SetupCtrls/TBoardHighlight.h"
#include "SetupCtrls/TBoardImage.h"
#include "SetupCtrls/THelpForm.h"
#include "SetupCtrls/TPCIForm.h"
#include "SetupCtrls/TTechForm.h"
#include "platform/TButton.h"
#include "platform/TLabel.h"
#include "platform/TMainMenu.h"
#include "platform/TMenuItem.h"
#include "platform/TScreen.h"
#include "template/TMainForm.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>

// CTest runs this suite twice: with the stub driver library, which reports the
// cards in TALDRV_STUB_CARDS, and (the tests named DriverAbsent) without any.

namespace {

QStringList Lines(const QPlainTextEdit* memo) {
    // Splitting keeps empty entries, so a blank line or a trailing line break in the memo shows up
    // in the comparison.
    return memo->toPlainText().split(QLatin1Char('\n'));
}

// The character format of the first run that starts with text.
std::optional<QTextCharFormat> FormatOf(const QTextDocument& document, const QString& text) {
    // A fragment is a stretch of text with one character format. The text therefore has to start
    // where the format changes, which is how "features" finds the blue word and not the same word
    // in the middle of an earlier sentence.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().text().startsWith(text))
                return it.fragment().charFormat();
    // Lets the caller tell a missing run from one with a default format.
    return std::nullopt;
}

// A main window with a File menu ("&File" unless told otherwise) holding Exit.
class HostWithMenu : public SupporterFixture {
protected:
    // The default argument lets TEST_F construct this fixture without arguments, while
    // FileWithoutAmpersand passes another caption.
    explicit HostWithMenu(const QString& fileCaption = QStringLiteral("&File")) {
        menu = new TMainMenu(&host);
        file = new TMenuItem(&host);
        file->SetCaption(fileCaption);
        auto* exit = new TMenuItem(&host);
        exit->SetCaption(QStringLiteral("&Exit"));
        file->Add(exit);
        menu->Add(file);
        // The menu is complete and attached before a test calls BuildWindows, which looks for the
        // File menu to add its command to.
        host.SetMenu(menu);
    }

    TMainMenu* menu;
    TMenuItem* file;
};

// --- The help window -----------------------------------------------------------

struct TRunCase {
    // Must be the beginning of a run, as FormatOf looks nowhere else.
    const char* text;
    int pointSize;
    bool bold;
    QColor color;
};

TEST_F(SupporterFixture, HelpWindowShowsTheHelpTextWithItsFontsAndColours) {
    supporter->BuildWindows();
    THelpForm* help = supporter->HelpForm();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->Name(), QStringLiteral("HelpForm"));
    EXPECT_EQ(help->Owner(), &host);
    EXPECT_EQ(help->Caption(), QStringLiteral("Instructions for Settings utility"));
    EXPECT_TRUE(help->windowFlags() & Qt::WindowStaysOnTopHint);
    // The host owns the help form, yet it is a top-level window of its own.
    EXPECT_TRUE(help->isWindow());
    const QTextDocument& document = *help->HelpRich->document();
    EXPECT_EQ(document.begin().text(), QStringLiteral("Taliro PCI-VRX2T Series Settings Program"));

    // Sizes are half the RTF values, so \fs32 gives 16 and \fs24 gives 12. The colours are the
    // entries of the RTF colour table. The last three runs are coloured words within a sentence
    // and not bold.
    const TRunCase runs[] = {
        {"Taliro PCI-VRX2T Series Settings Program", 16, true, QColor(64, 64, 64)},
        {"This program will help you configure", 12, false, QColor(64, 64, 64)},
        {"Yellow circles", 12, true, QColor(255, 255, 64)},
        {"Blue circles", 12, true, QColor(64, 64, 255)},
        {"Red circles", 12, true, QColor(255, 64, 64)},
        {"setup circles", 12, false, QColor(255, 255, 64)},
        {"calibration circles", 12, false, QColor(255, 64, 64)},
        {"features", 12, false, QColor(64, 64, 255)},
    };
    for (const TRunCase& run : runs) {
        // Adds the run's text to a failure message, since the checks in the loop would otherwise
        // look alike.
        SCOPED_TRACE(run.text);
        const std::optional<QTextCharFormat> format = FormatOf(document, QString::fromLatin1(run.text));
        ASSERT_TRUE(format.has_value());
        EXPECT_EQ(format->fontPointSize(), run.pointSize);
        EXPECT_EQ(format->fontWeight() >= QFont::Bold, run.bold);
        EXPECT_EQ(format->foreground().color(), run.color);
        // value(0) yields an empty string for an empty list, so a format without a font family
        // fails the comparison instead of reading out of range.
        EXPECT_EQ(format->fontFamilies().toStringList().value(0), QStringLiteral("Verdana"));
    }
    // This supporter has neither the multi-port switch nor a card string handler set, so both
    // optional paragraphs are left out.
    EXPECT_FALSE(document.toPlainText().contains(QStringLiteral("Note:")));
    EXPECT_FALSE(document.toPlainText().contains(QStringLiteral("Cards Installed")));
}

TEST_F(SupporterFixture, HelpWindowControls) {
    supporter->BuildWindows();
    THelpForm* help = supporter->HelpForm();
    EXPECT_TRUE(help->HelpRich->isReadOnly());
    EXPECT_EQ(help->HelpRich->palette().color(QPalette::Base), QColor(221, 221, 221));
    EXPECT_EQ(help->HelpRich->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // Either a permanent bar or one shown as needed is accepted, as long as the text can be
    // scrolled.
    EXPECT_NE(help->HelpRich->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(help->HelpLabel->text(), QStringLiteral("How to use this program"));
    EXPECT_EQ(help->HelpLabel->font().family(), QStringLiteral("Verdana"));
    EXPECT_EQ(help->HelpLabel->font().pointSize(), 12);
    EXPECT_TRUE(help->HelpLabel->font().bold());
    // The mask drops the vertical alignment flags, which are not under test.
    EXPECT_EQ(help->HelpLabel->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(help->CloseButton, nullptr);
    EXPECT_EQ(help->StartButton->Caption(), QStringLiteral("Start"));
    // One button takes both roles, so Return and Escape do the same; StartKeyTest presses the
    // keys.
    EXPECT_TRUE(help->StartButton->Default());
    EXPECT_TRUE(help->StartButton->Cancel());
    ASSERT_TRUE(ShowActive(help));
    EXPECT_EQ(QApplication::focusWidget(), help->StartButton) << "the button is first in tab order";
}

TEST_F(SupporterFixture, HelpTextFollowsTheSupportersSwitches) {
    supporter->SetbSeries(false);
    supporter->SetUseCardNameB(true);
    supporter->SetMultiPort(true);
    const StubCards none(0);
    // Having a handler at all is what brings in the card list paragraph. It appears here although
    // the stub reports no cards and the handler returns an empty string.
    supporter->OnGetCardString = [](TComponent*, int) { return QString(); };
    supporter->BuildWindows();
    const QString text = supporter->HelpForm()->HelpRich->document()->toPlainText();
    // No " Series" after the card name, and the second card name instead of the first.
    EXPECT_TRUE(text.startsWith(QStringLiteral("Taliro PCI-VRX4P Settings Program\n")));
    const qsizetype desire = text.indexOf(QStringLiteral("at the same time as you desire."));
    const qsizetype note = text.indexOf(QStringLiteral("Note: Make sure to set the jumpers"));
    const qsizetype cards = text.indexOf(QStringLiteral(
        "To see a list of PCI-VRX4P cards installed, click \"Display PCI-VRX4P Cards Installed\""));
    // indexOf gives -1 for text that is not there, so a missing note or card paragraph fails one
    // of these two comparisons as well as a wrong order does.
    EXPECT_LT(desire, note);
    EXPECT_LT(note, cards);
    const std::optional<QTextCharFormat> noteFormat =
        FormatOf(*supporter->HelpForm()->HelpRich->document(), QStringLiteral("Note:"));
    ASSERT_TRUE(noteFormat.has_value());
    // The note's label has \fs32, which is 16 pt.
    EXPECT_EQ(noteFormat->fontPointSize(), 16);
}

struct TScaleCase {
    const char* name;
    // The monitor size reported to the program, the client size expected from it, and the left
    // edge expected for the Start button.
    QSize screen;
    QSize client;
    int startLeft;
};

// GoogleTest names a case by its name; its bytes include padding that is never set.
void PrintTo(const TScaleCase& c, std::ostream* os) {
    *os << c.name;
}

class HelpScalingTest : public SupporterFixture, public ::testing::WithParamInterface<TScaleCase> {
protected:
    // The override is global state. Clearing it in the destructor works even when an ASSERT has
    // ended the test early, so later tests see the real monitor again.
    ~HelpScalingTest() override { TScreen::SetMonitorOverride(std::nullopt); }
};

TEST_P(HelpScalingTest, ScalesTheClientAreaAndTheControlsFollowTheirAnchors) {
    const TScaleCase& row = GetParam();
    // Has to come before BuildWindows, so that the form is built for this monitor.
    TScreen::SetMonitorOverride(QRect(QPoint(0, 0), row.screen));
    supporter->BuildWindows();
    THelpForm* help = supporter->HelpForm();
    help->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help));

    EXPECT_EQ(help->ClientArea()->size(), row.client);
    EXPECT_EQ(help->ClientWidth(), row.client.width());
    EXPECT_EQ(help->ClientHeight(), row.client.height());
    // HelpRich keeps 24 above and 41 below; the button 8 below it and its
    // centre at the middle.
    EXPECT_EQ(help->HelpRich->geometry(), QRect(0, 24, row.client.width(), row.client.height() - 65));
    EXPECT_EQ(help->StartButton->geometry(), QRect(row.startLeft, row.client.height() - 33, 173, 25));
    // The label's height is taken from the label itself, so this fixes just its position and
    // width.
    EXPECT_EQ(help->HelpLabel->geometry(), QRect(0, 0, row.client.width(), help->HelpLabel->height()));
}

// The expected sizes follow the monitor's width: 305 x 138 times width / 800, rounded, and never
// smaller than that base. For 1024 the factor is 1.28, giving 390.4 and 176.64, so 390 x 177; 640
// stays at 305 x 138. The monitor's height plays no part. The button's left edge is (client width
// - 173) / 2 with halves going to the even number: 390 gives 108.5 and so 108, while 488 gives
// 157.5 and so 158.
INSTANTIATE_TEST_SUITE_P(Table, HelpScalingTest,
                         ::testing::Values(TScaleCase{"Screen640x480", {640, 480}, {305, 138}, 66},
                                           TScaleCase{"Screen800x600", {800, 600}, {305, 138}, 66},
                                           TScaleCase{"Screen1024x768", {1024, 768}, {390, 177}, 108},
                                           TScaleCase{"Screen1200x675", {1200, 675}, {458, 207}, 142},
                                           TScaleCase{"Screen1280x1024", {1280, 1024}, {488, 221}, 158},
                                           TScaleCase{"Screen1366x768", {1366, 768}, {521, 236}, 174},
                                           TScaleCase{"Screen1920x1080", {1920, 1080}, {732, 331}, 280}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SupporterFixture, HelpWindowIsCentredOverTheMainWindowWhenFirstShown) {
    host.setGeometry(100, 80, 900, 700);
    ShowHost();
    supporter->BuildWindows();
    THelpForm* help = supporter->HelpForm();
    help->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
    // Both centres are those of the outer frames, so the title bars count too.
    EXPECT_EQ(help->frameGeometry().center(), host.frameGeometry().center());

    // A position the user has chosen must survive hiding and showing. move and pos both refer to
    // the frame's corner, so the values can be compared directly.
    help->move(10, 10);
    help->hide();
    help->show();
    EXPECT_EQ(help->pos(), QPoint(10, 10)) << "placed only the first time";
}

// --- The Start button ---------------------------------------------------------------

// A highlight that records what the start message does to it.
class ProbeHighlight : public TBoardHighlight {
public:
    using TBoardHighlight::TBoardHighlight;
    // Replaces the base behaviour entirely, so a start is recorded without the highlight doing its
    // normal work.
    void Click() override {
        ++clicks;
        // Calling an empty std::function throws, and most tests leave atClick unset.
        if (atClick)
            atClick();
    }
    int clicks = 0;
    std::function<void()> atClick;
};

// A class derived from the board image is no board image to the Start
// button: controls recognise each other by their exact class.
class DerivedBoardImage : public TBoardImage {
    Q_OBJECT
public:
    using TBoardImage::TBoardImage;
};

class StartButtonTest : public SupporterFixture {
protected:
    // The order of creation is the point of this setup. Before the first genuine TBoardImage come
    // a label and a derived board, which the Start button must pass over, and after it comes a
    // second board, which it must leave alone.
    StartButtonTest() {
        new TLabel(&host, host.ClientArea());
        AddBoard(new DerivedBoardImage(&host), derivedProbe);
        firstBoard = AddBoard(new TBoardImage(&host), firstProbe);
        AddBoard(new TBoardImage(&host), secondProbe);
    }

    // Places a board on the host and gives it a probe as its First highlight, the one that
    // starting the board clicks. The probe is handed back through a reference to the caller's
    // pointer.
    TBoardImage* AddBoard(TBoardImage* board, ProbeHighlight*& probe) {
        board->SetParentComponent(&host);
        probe = new ProbeHighlight(&host);
        probe->SetParentControl(board);
        board->SetFirst(probe);
        return board;
    }

    THelpForm* ShowHelp() {
        // The main window's own activation must not come after the help window's.
        EXPECT_TRUE(ShowActive(&host));
        supporter->BuildWindows();
        THelpForm* help = supporter->HelpForm();
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns the window.
        EXPECT_TRUE(ShowActive(help));
        return help;
    }

    TBoardImage* firstBoard;
    ProbeHighlight* derivedProbe;
    ProbeHighlight* firstProbe;
    ProbeHighlight* secondProbe;
};

TEST_F(StartButtonTest, HidesTheHelpWindowAndStartsTheFirstBoardImage) {
    THelpForm* help = ShowHelp();
    bool hiddenBeforeStart = false;
    // Runs in the middle of the click, so it catches the order of the two effects: the help window
    // must be gone before the board starts. Checking visibility afterwards could not show this.
    firstProbe->atClick = [&] { hiddenBeforeStart = !help->isVisible(); };

    QTest::mouseClick(help->StartButton, Qt::LeftButton);

    EXPECT_FALSE(help->isVisible());
    EXPECT_TRUE(hiddenBeforeStart);
    EXPECT_EQ(firstProbe->clicks, 1);
    EXPECT_EQ(secondProbe->clicks, 0);
    // Zero although this board was added first, since its class is derived from TBoardImage and
    // not TBoardImage itself.
    EXPECT_EQ(derivedProbe->clicks, 0);
}

class StartKeyTest : public StartButtonTest, public ::testing::WithParamInterface<Qt::Key> {};

TEST_P(StartKeyTest, PressesTheStartButton) {
    THelpForm* help = ShowHelp();
    // Moves the focus away from the button, so the key has to travel from the read-only text to
    // the window's default or cancel button.
    help->HelpRich->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), help->HelpRich);
    QTest::keyClick(help->HelpRich, GetParam());
    EXPECT_FALSE(help->isVisible());
    EXPECT_EQ(firstProbe->clicks, 1);
}

// Qt has separate codes for the main Return key and the keypad's Enter, so both are tried.
INSTANTIATE_TEST_SUITE_P(Keys, StartKeyTest,
                         ::testing::Values(Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape));

TEST_F(SupporterFixture, StartWithoutABoardImageOnlyHidesTheHelpWindow) {
    ShowHost();
    supporter->BuildWindows();
    THelpForm* help = supporter->HelpForm();
    help->Show();
    // The test adds no board to the host, so the handler finds nothing to start and must still
    // hide the window.
    help->StartButton->click();
    EXPECT_FALSE(help->isVisible());
}

// --- The support window ---------------------------------------------------------------

TEST_F(SupporterFixture, SupportWindowGeometryAndText) {
    supporter->BuildWindows();
    TTechForm* tech = supporter->TechForm();
    ASSERT_NE(tech, nullptr);
    EXPECT_EQ(tech->Name(), QStringLiteral("TechForm"));
    EXPECT_EQ(tech->Caption(), QStringLiteral("Technical Support"));
    EXPECT_TRUE(tech->windowFlags() & Qt::WindowStaysOnTopHint);
    tech->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tech));

    EXPECT_EQ(tech->ClientArea()->size(), QSize(305, 122));
    // The memo's 89, a gap of 8 and the button's 25 add up to the client height of 122. The button
    // is centred: (305 - 73) / 2 is 116.
    EXPECT_EQ(tech->TechMemo->geometry(), QRect(0, 0, 305, 89));
    EXPECT_EQ(tech->CloseButton->geometry(), QRect(116, 97, 73, 25));
    EXPECT_EQ(tech->CloseButton->Caption(), QStringLiteral("Close"));
    // Escape presses Close, but Return does not, unlike in the help window.
    EXPECT_TRUE(tech->CloseButton->Cancel());
    EXPECT_FALSE(tech->CloseButton->Default());
    EXPECT_TRUE(tech->TechMemo->isReadOnly());
    EXPECT_EQ(tech->TechMemo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(tech->TechMemo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    ASSERT_TRUE(ShowActive(tech));
    EXPECT_EQ(QApplication::focusWidget(), tech->CloseButton) << "the button is first in tab order";
    const QStringList lines = Lines(tech->TechMemo);
    // The blank line between the two paragraphs counts as a line of its own.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(
        "and Taliro stands ready to provide that help. You can call us between 8 am and 5 pm Pacific Time at "
        "(555) 555-0100 for any of your product questions.")));
    EXPECT_EQ(lines[1], QString());
    EXPECT_TRUE(
        lines[2].endsWith(QStringLiteral("have the Taliro product manual and Software Master CD at hand.")));
}

// The memo opens on the start of its text, with its cursor there and nothing
// selected, and its text came in without an undo step.
TEST_F(SupporterFixture, SupportMemoOpensOnTheStartOfItsText) {
    supporter->BuildWindows();
    TTechForm* tech = supporter->TechForm();
    tech->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tech));
    // Lets events still queued after the window appears run first, since a late one could move the
    // scroll position.
    QCoreApplication::processEvents();

    const QPlainTextEdit* memo = tech->TechMemo;
    // With nothing to scroll, the position would be 0 whatever the code did, and the next check
    // would prove nothing.
    ASSERT_GT(memo->verticalScrollBar()->maximum(), 0)
        << "the text must be longer than the memo for this test";
    EXPECT_EQ(memo->verticalScrollBar()->value(), 0);
    EXPECT_EQ(memo->textCursor().position(), 0);
    EXPECT_FALSE(memo->textCursor().hasSelection());
    // Asks which character is drawn near the top left corner, so it tests what is visible and not
    // just the scroll bar's value.
    EXPECT_TRUE(memo->cursorForPosition(QPoint(4, 4)).atStart());
    EXPECT_FALSE(memo->document()->isUndoAvailable());
}

TEST_F(SupporterFixture, SupportWindowControlsFollowTheirAnchors) {
    supporter->BuildWindows();
    TTechForm* tech = supporter->TechForm();
    tech->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tech));

    // From 305 x 122 this adds 100 each way. The memo takes up the extra height, going from 89 to
    // 189, and the button keeps its distance from the bottom edge, moving from 97 to 197.
    tech->resize(405, 222);
    QCoreApplication::processEvents();

    EXPECT_EQ(tech->TechMemo->geometry(), QRect(0, 0, 405, 189));
    // The centre stays at 152.5 / 305 of the width: 202.5, so the left edge at 166.
    EXPECT_EQ(tech->CloseButton->geometry(), QRect(166, 197, 73, 25));
}

TEST_F(SupporterFixture, CloseAndEscapeHideTheSupportWindow) {
    supporter->BuildWindows();
    TTechForm* tech = supporter->TechForm();
    tech->Show();
    tech->CloseButton->click();
    EXPECT_FALSE(tech->isVisible());

    ASSERT_TRUE(ShowActive(tech));
    // The key is sent to the memo, so Escape must work wherever the focus is and not just on the
    // button.
    QTest::keyClick(tech->TechMemo, Qt::Key_Escape);
    EXPECT_FALSE(tech->isVisible());

    tech->Show();
    tech->close();
    EXPECT_FALSE(tech->isVisible());
    // The same object must remain, since the supporter keeps handing out this pointer and the
    // window is shown again later.
    EXPECT_EQ(supporter->TechForm(), tech) << "closing only hides";
}

// --- The installed-cards window ---------------------------------------------------------

TEST_F(HostWithMenu, InstalledCardsWindowListsTheNonEmptyCardStrings) {
    ShowHost();
    // The stub's card count has to be set before BuildWindows, which is when the cards are counted
    // and their strings fetched.
    const StubCards three(3);
    std::vector<int> asked;
    supporter->OnGetCardString = [&](TComponent* sender, int index) {
        EXPECT_EQ(sender, supporter);
        asked.push_back(index);
        // The empty string for the middle card tests the filter: three cards are asked for, in the
        // order 0, 1, 2, but the memo lists two and has no blank line for the other.
        return index == 1 ? QString() : QStringLiteral("Card number %1").arg(index);
    };

    supporter->BuildWindows();

    TPCIForm* cards = supporter->PCIForm();
    ASSERT_NE(cards, nullptr);
    EXPECT_EQ(asked, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Lines(cards->PCIMemo),
              (QStringList{QStringLiteral("Card number 0"), QStringLiteral("Card number 2")}));
    EXPECT_EQ(supporter->HeaderLabel()->text(), QStringLiteral("PCI-VRX2T Series Settings Program"));
    // BuildWindows shows this window by itself; the test never opens it.
    EXPECT_TRUE(cards->isVisible());
    EXPECT_EQ(cards->Name(), QStringLiteral("PCIForm"));
    EXPECT_EQ(cards->Caption(), QStringLiteral("PCI-VRX2T Cards installed"));
    EXPECT_TRUE(cards->windowFlags() & Qt::WindowStaysOnTopHint);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(cards));
    EXPECT_EQ(cards->ClientArea()->size(), QSize(305, 122));
    EXPECT_EQ(cards->PCIMemo->geometry(), QRect(0, 0, 305, 89));
    EXPECT_EQ(cards->CloseButton->geometry(), QRect(115, 97, 73, 25));
    EXPECT_EQ(cards->PCIMemo->font().family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(cards->PCIMemo->font().pointSize(), 10);
    EXPECT_TRUE(cards->PCIMemo->font().bold());
    EXPECT_TRUE(cards->PCIMemo->isReadOnly());
    EXPECT_TRUE(cards->CloseButton->Cancel());
    // The same handler that fills the card window also adds the matching paragraph to the help
    // text.
    EXPECT_TRUE(supporter->HelpForm()->HelpRich->document()->toPlainText().contains(
        QStringLiteral("To see a list of PCI-VRX2T cards installed")));
}

TEST_F(HostWithMenu, DisplayPCICommandOpensTheInstalledCardsWindow) {
    ShowHost();
    const StubCards one(1);
    supporter->SetUseCardNameB(true);
    supporter->OnGetCardString = [](TComponent*, int) { return QStringLiteral("A card"); };
    supporter->BuildWindows();

    // Exit was the menu's one item before BuildWindows, so the second is the new command, and it
    // goes in front.
    ASSERT_EQ(file->Count(), 2);
    TMenuItem* command = file->Items().front();
    EXPECT_EQ(command->Name(), QStringLiteral("DisplayPCI"));
    EXPECT_EQ(command->Caption(), QStringLiteral("Display PCI-VRX4P Cards Installed"));
    EXPECT_EQ(file->Items().back()->Caption(), QStringLiteral("&Exit"));
    // The command's caption has "Installed" and the window's has "installed"; both carry the
    // second card name.
    EXPECT_EQ(supporter->PCIForm()->Caption(), QStringLiteral("PCI-VRX4P Cards installed"));

    TPCIForm* cards = supporter->PCIForm();
    cards->CloseButton->click();
    EXPECT_FALSE(cards->isVisible());
    // Triggers the menu item's action as a user's choice would, after the window was closed, so
    // the command has to bring back the existing window.
    command->Action()->trigger();
    EXPECT_TRUE(cards->isVisible());
}

TEST_F(HostWithMenu, NoCardReportedReadsNoCardFound) {
    ShowHost();
    const StubCards none(0);
    int asked = 0;
    supporter->OnGetCardString = [&](TComponent*, int) {
        ++asked;
        // With no card there is no index to ask for. If the handler were called anyway, this text
        // would turn up in the memo.
        return QStringLiteral("never");
    };
    supporter->BuildWindows();
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(supporter->PCIForm()->PCIMemo->toPlainText(), QStringLiteral("No Card Found"));
    // The header and the memo draw on the same card count, so both must report that nothing was
    // found.
    EXPECT_EQ(supporter->HeaderLabel()->text(), QStringLiteral("No PCI-VRX2T Series Card Found"));
}

TEST_F(SupporterFixture, NoCardListWithoutOnGetCardString) {
    // Cards are present here, so the missing handler alone is what keeps the window from being
    // built.
    const StubCards two(2);
    supporter->BuildWindows();
    EXPECT_EQ(supporter->PCIForm(), nullptr);
    EXPECT_EQ(host.FindComponent(QStringLiteral("PCIForm")), nullptr);
}

class FileWithoutAmpersand : public HostWithMenu {
protected:
    // The caption differs from the usual one by its ampersand alone.
    FileWithoutAmpersand() : HostWithMenu(QStringLiteral("File")) {}
};

TEST_F(FileWithoutAmpersand, GetsNoDisplayPCICommandButStillTheWindow) {
    const StubCards one(1);
    supporter->OnGetCardString = [](TComponent*, int) { return QStringLiteral("A card"); };
    supporter->BuildWindows();
    // Just Exit is left: the File menu is recognised by the caption "&File", so "File" gets no
    // command. The card window does not depend on the menu and is built as usual.
    EXPECT_EQ(file->Count(), 1);
    EXPECT_EQ(host.FindComponent(QStringLiteral("DisplayPCI")), nullptr);
    ASSERT_NE(supporter->PCIForm(), nullptr);
    EXPECT_EQ(supporter->PCIForm()->PCIMemo->toPlainText(), QStringLiteral("A card"));
}

TEST_F(SupporterFixture, DriverAbsentListsNoCardFound) {
    // Asks the stub for four cards, which have no effect in the run without the driver library.
    // The outcome must match that of a driver that finds none: the handler is not called and the
    // window still appears.
    const StubCards four(4);
    int asked = 0;
    supporter->OnGetCardString = [&](TComponent*, int) {
        ++asked;
        return QStringLiteral("never");
    };
    supporter->BuildWindows();
    EXPECT_EQ(asked, 0);
    ASSERT_NE(supporter->PCIForm(), nullptr);
    EXPECT_TRUE(supporter->PCIForm()->isVisible());
    EXPECT_EQ(supporter->PCIForm()->PCIMemo->toPlainText(), QStringLiteral("No Card Found"));
    EXPECT_EQ(supporter->HeaderLabel()->text(), QStringLiteral("No PCI-VRX2T Series Card Found"));
}

// --- The main window's Help commands ---------------------------------------------------------

class HelpCommandTest : public ::testing::Test {
protected:
    TMenuItem* HelpItem(const char* name) {
        // Gives null for an unknown name or for a component that is no menu item. The tests use
        // the result at once, so the names must match the form's.
        return dynamic_cast<TMenuItem*>(form.FindComponent(QString::fromLatin1(name)));
    }

    TMainForm form;
};

TEST_F(HelpCommandTest, ACommandBeforeTheIdleBuildBuildsTheWindowsOnce) {
    // Chosen before the event loop has had a chance to do the idle build, so the command itself
    // has to build the windows.
    HelpItem("Howtousethisprogram1")->Action()->trigger();
    ASSERT_NE(form.SetSup->HelpForm(), nullptr);
    EXPECT_TRUE(form.SetSup->HelpForm()->isVisible());

    form.ShowMaximized();
    // Waits until the idle handler has removed itself, which means that its turn to build has
    // passed.
    ASSERT_TRUE(RunLoopUntil([&] { return !TApplication::Instance()->HasIdleHandler(); }));

    // A second build would leave two of each window and a second header label as children of the
    // form.
    EXPECT_EQ(form.findChildren<THelpForm*>().size(), 1);
    EXPECT_EQ(form.findChildren<TTechForm*>().size(), 1);
    EXPECT_EQ(form.findChildren<TLabel*>(QStringLiteral("HeaderLabel")).size(), 1);
}

TEST_F(HelpCommandTest, TechnicalSupportShowsTheSupportWindow) {
    form.ShowMaximized();
    // The help window opens by itself once the idle build has run. It is tested for null first
    // because it does not exist until then.
    ASSERT_TRUE(
        RunLoopUntil([&] { return form.SetSup->HelpForm() && form.SetSup->HelpForm()->isVisible(); }));
    form.SetSup->HelpForm()->hide();
    ASSERT_FALSE(form.SetSup->TechForm()->isVisible());

    HelpItem("TechnicalSupport1")->Action()->trigger();
    EXPECT_TRUE(form.SetSup->TechForm()->isVisible());
    // Neither window may block the main window, which the user works with while reading.
    EXPECT_FALSE(form.SetSup->TechForm()->isModal());
    // Opening the support window must not bring the hidden help window back.
    EXPECT_FALSE(form.SetSup->HelpForm()->isVisible());

    HelpItem("Howtousethisprogram1")->Action()->trigger();
    EXPECT_TRUE(form.SetSup->HelpForm()->isVisible());
    EXPECT_FALSE(form.SetSup->HelpForm()->isModal());
}

} // namespace

#include "HelpWindowsTest.moc"
