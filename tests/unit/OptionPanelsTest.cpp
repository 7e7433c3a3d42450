/*
 * Checks a freshly built TMainForm against the declared texts, places and settings of four option
 * panels and of the jumpers, labels and combo boxes on them. The describing tests walk tables of
 * expected values, reaching a control by name through Find or through the form's own fields, and
 * compare its parent as well as its geometry. The remaining tests act on the form: they change
 * captions and a font, show the window, and paint the jumpers to compare them pixel by pixel with
 * reference pictures.
 */
#include "JumperTestSupport.h"

#include "SetupCtrls/JumperPictures.h"
#include "SetupCtrls/TBoardImage.h"
#include "SetupCtrls/TRadioPanel.h"
#include "SetupCtrls/TThreeJumper.h"
#include "SetupCtrls/TTwoJumper.h"
#include "platform/TComboBox.h"
#include "platform/TLabel.h"
#include "template/TMainForm.h"

#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace JumperTest;

namespace {

// Gives null both when no component has the name and when the component is not a T, so one null
// check in the caller covers a missing control and one of the wrong class. The form keeps the
// component; callers must not delete it.
template <class T> T* Find(const TMainForm& form, const char* name) {
    return dynamic_cast<T*>(form.FindComponent(QString::fromLatin1(name)));
}

// GoogleTest builds a new fixture for each test, so a caption or window state changed in one test
// does not reach the next.
class OptionPanelsFixture : public ::testing::Test {
protected:
    TMainForm form;
};

// One row of the panel table. Jumpers and Box hold component names, which must match the names the
// form registers, including the leading underscore of _422Jumper.
struct PanelCase {
    const char* Name;
    QRect Geometry;
    int TabOrder;
    QStringList Lines;
    std::vector<const char*> Jumpers; // in the panel's child order
    const char* Box;
};

// Compares each panel with its row, then the position of all four among the children of the client
// area. The rows must stay in child order, because the check at the end uses the order of the
// table.
TEST_F(OptionPanelsFixture, DescribesTheFourPanelsWithTheirTexts) {
    const std::vector<PanelCase> panels = {
        {"ClockPanel",
         QRect(269, 166, 228, 68),
         1,
         {QStringLiteral(
             "A crystal oscillator is located on the card. This oscillator permits selection of baud "
             "rates up to 115,200. 460,800 (4X UART clock) can be achieved by requesting this option "
             "through the factory.")},
         {"ClockJumper"},
         "ClockBox"},
        {"TerminateInPanel",
         QRect(26, 438, 227, 66),
         2,
         {QStringLiteral("Set this jumper to select input port termination.")},
         {"TerminateInJumper"},
         "TerminateInBox"},
        {"TermoutPanel",
         QRect(25, 256, 225, 65),
         3,
         {QStringLiteral("Set this jumper to select output port termination.")},
         {"TermoutJumper"},
         "TermoutBox"},
        {"ProtocolPanel",
         QRect(504, 296, 233, 89),
         4,
         {QStringLiteral(
              "Set one of these jumpers to select whether the card will use the RS-485 or RS-422 "
              "protocol. RS-422 is limited to a two-node connection. RS-485 allows multiple nodes, "
              "and is a two-wire connection, making it very flexible. "),
          QString(),
          QStringLiteral(
              "On the PCI-VRX-2T, both jumpers are labeled 485; the RS-422 jumper is the one closest "
              "to the connection.")},
         {"_422Jumper", "_485Jumper"},
         "ProtocolBox"},
    };
    // Filled in table order by the loop below. A panel that is not found ends the test at the
    // assertion, so no null pointer gets in here.
    std::vector<QObject*> order;
    for (const PanelCase& c : panels) {
        SCOPED_TRACE(c.Name);
        auto* panel = Find<TRadioPanel>(form, c.Name);
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->IsClass("TRadioPanel"));
        EXPECT_EQ(panel->parentWidget(), form.ClientArea());
        EXPECT_EQ(panel->geometry(), c.Geometry);
        // TabOrder is read as a dynamic Qt property. A property that was never set would read as
        // 0, which differs from the 1 to 4 expected here.
        EXPECT_EQ(panel->property("TabOrder").toInt(), c.TabOrder);
        EXPECT_EQ(panel->Lines(), c.Lines);
        EXPECT_EQ(panel->BevelOuter(), bvNone);
        EXPECT_EQ(panel->MemoHeight(), 58);
        EXPECT_EQ(panel->Color(), clBtnFace);
        EXPECT_FALSE(panel->RadioEnabled());
        EXPECT_FALSE(panel->Visible());
        EXPECT_FALSE(panel->Hosted());
        EXPECT_EQ(panel->FinalAnchors(), TAnchors(akLeft | akTop));
        EXPECT_TRUE(static_cast<bool>(panel->OnEnter));
        // One check for four handlers: it fails as soon as one of them is assigned.
        EXPECT_FALSE(panel->OnExit || panel->OnRadioChange || panel->OnActivate || panel->OnDeactivate);
        std::vector<std::string> jumpers;
        for (const TGraphicControl* control : panel->GraphicControls())
            jumpers.push_back(control->Name().toStdString());
        // The names are turned into std::string because comparing const char* would compare
        // addresses. The order counts too: ProtocolPanel must list _422Jumper before _485Jumper.
        EXPECT_EQ(jumpers, std::vector<std::string>(c.Jumpers.begin(), c.Jumpers.end()));
        // The combo box is the only control of the panel that takes the focus.
        EXPECT_EQ(panel->focusProxy(), Find<TComboBox>(form, c.Box));
        order.push_back(panel);
    }
    // The panels follow the board image among the main window's controls, in this order.
    const QObjectList children = form.ClientArea()->children();
    // The board image goes first, so the sort check also demands that it comes before the panels.
    std::vector<qsizetype> positions = {children.indexOf(form.BoardImage1)};
    for (QObject* panel : order)
        positions.push_back(children.indexOf(panel));
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
    // indexOf gives -1 for an object that is not a child. In a sorted list a first value of 0 or
    // more rules that out for the later ones too, so this single check covers the image and the
    // four panels.
    EXPECT_GE(positions.front(), 0);
}

// One row for a jumper with two pins. Closed is the state expected right after the form is built.
struct TwoPinCase {
    const char* Name;
    const char* Panel;
    QRect Bounds;
    bool Closed;
};

// The four two-pin jumpers share a table. The clock jumper is of another class, with a JumperState
// in place of Closed, and is checked on its own below.
TEST_F(OptionPanelsFixture, DescribesTheJumpers) {
    const std::vector<TwoPinCase> twoPins = {
        {"TerminateInJumper", "TerminateInPanel", QRect(178, 22, 18, 34), true},
        {"TermoutJumper", "TermoutPanel", QRect(177, 22, 18, 34), true},
        {"_422Jumper", "ProtocolPanel", QRect(11, 48, 18, 34), false},
        {"_485Jumper", "ProtocolPanel", QRect(190, 24, 18, 34), true},
    };
    for (const TwoPinCase& c : twoPins) {
        SCOPED_TRACE(c.Name);
        auto* jumper = Find<TTwoJumper>(form, c.Name);
        ASSERT_NE(jumper, nullptr);
        EXPECT_EQ(jumper->Parent(), Find<TRadioPanel>(form, c.Panel));
        EXPECT_EQ(jumper->BoundsRect(), c.Bounds);
        EXPECT_EQ(jumper->Closed(), c.Closed);
        // The bounds in the table are 18 wide and 34 high, the turned form of a 34 x 18 drawing,
        // which goes with otLeft. The clock jumper is otUp and keeps its 43 x 18 lying flat.
        EXPECT_EQ(jumper->Orientation(), otLeft);
        EXPECT_EQ(jumper->BaseColor(), clGray);
        EXPECT_EQ(jumper->PinColor(), clYellow);
        EXPECT_EQ(jumper->JumperColor(), clMaroon);
        EXPECT_EQ(jumper->BorderStyle(), bsSingle);
        EXPECT_TRUE(static_cast<bool>(jumper->OnClick));
    }
    TThreeJumper* clock = form.ClockJumper;
    EXPECT_EQ(clock->Parent(), form.ClockPanel);
    EXPECT_EQ(clock->BoundsRect(), QRect(171, 23, 43, 18));
    EXPECT_EQ(clock->JumperState(), jsLeft);
    EXPECT_EQ(clock->Orientation(), otUp);
    EXPECT_TRUE(clock->AllowOpen());
    EXPECT_TRUE(static_cast<bool>(clock->OnClick));
}

// One row of the label table. DesignWidth may be left out for left-aligned labels, since the test
// reads it only for taRightJustify.
struct LabelCase {
    const char* Name;
    const char* Panel;
    QPoint Position;
    const char* Caption;
    TAlignment Alignment;
    int DesignWidth = 0; // the width declared for a right-aligned label
};

TEST_F(OptionPanelsFixture, DescribesTheLabelsAndComboBoxes) {
    const std::vector<LabelCase> labels = {
        {"Label13", "ClockPanel", QPoint(170, 6), "1X", taLeftJustify},
        {"Label14", "ClockPanel", QPoint(200, 6), "4X", taRightJustify, 13},
        {"Label1", "ClockPanel", QPoint(136, 24), "BAUD", taLeftJustify},
        {"Label22", "TerminateInPanel", QPoint(164, 6), "TERMIN", taLeftJustify},
        {"Label21", "TermoutPanel", QPoint(159, 6), "TERMOUT", taLeftJustify},
        {"Label19", "ProtocolPanel", QPoint(11, 32), "485", taLeftJustify},
        {"Label20", "ProtocolPanel", QPoint(190, 8), "485", taLeftJustify},
    };
    for (const LabelCase& c : labels) {
        SCOPED_TRACE(c.Name);
        auto* label = Find<TLabel>(form, c.Name);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->parentWidget(), Find<TRadioPanel>(form, c.Panel));
        // A right-aligned label sized to its text keeps the right edge of its declared place.
        const int shift = c.Alignment == taRightJustify ? c.DesignWidth - label->width() : 0;
        // For Label14, a text 15 pixels wide gives a shift of 13 - 15 = -2: the label is expected
        // at x 198 and ends at 198 + 15 - 1 = 212, the same right edge as 200 with a width of 13.
        EXPECT_EQ(label->pos(), c.Position + QPoint(shift, 0));
        EXPECT_EQ(label->Caption(), QString::fromLatin1(c.Caption));
        EXPECT_EQ(label->Alignment(), c.Alignment);
    }

    // Holds pointers from the form's fields instead of names, so the loop uses them without a
    // lookup or a null check.
    struct BoxCase {
        TComboBox* Box;
        TRadioPanel* Panel;
        QRect Geometry;
        QStringList Items;
    };
    const QStringList termination = {QStringLiteral("Termination on"), QStringLiteral("Termination off")};
    // The elements spell out BoxCase because a range-for over a braced list must deduce its
    // element type, and bare inner braces give it none.
    for (const BoxCase& c : {
             BoxCase{form.ClockBox, form.ClockPanel, QRect(15, 20, 96, 21), {"1X", "4X"}},
             BoxCase{form.TerminateInBox, form.TerminateInPanel, QRect(18, 17, 131, 21), termination},
             BoxCase{form.TermoutBox, form.TermoutPanel, QRect(17, 16, 131, 21), termination},
             BoxCase{form.ProtocolBox, form.ProtocolPanel, QRect(64, 32, 89, 21), {"RS-485", "RS-422"}},
         }) {
        SCOPED_TRACE(c.Box->Name().toStdString());
        EXPECT_EQ(c.Box->parentWidget(), c.Panel);
        EXPECT_EQ(c.Box->geometry(), c.Geometry);
        EXPECT_EQ(c.Box->Items(), c.Items);
        EXPECT_EQ(c.Box->ItemHeight(), 13);
        EXPECT_EQ(c.Box->property("TabOrder").toInt(), 0);
        // No item is selected yet: -1 lies outside the item indexes, which start at 0.
        EXPECT_EQ(c.Box->ItemIndex(), -1);
        EXPECT_TRUE(static_cast<bool>(c.Box->OnChange));
    }
}

// A label sizes itself to its text; a right-aligned one keeps its right edge
// (Left 200 + Width 13 in the form description) and grows or shrinks to the
// left, a left-aligned one keeps its left edge.
TEST_F(OptionPanelsFixture, LabelsKeepTheEdgeTheyAreAlignedTo) {
    auto* right = Find<TLabel>(form, "Label14");
    auto* left = Find<TLabel>(form, "Label13");
    // QRect::right() is left + width - 1, so the declared place gives 200 + 13 - 1 = 212. This is
    // checked before a caption changes, to show that the starting position is already right.
    EXPECT_EQ(right->geometry().right(), 212);
    // The captions go from long to short and back to the original, so the labels both grow and
    // shrink. The last one leaves "4X" in place for the font check below.
    for (const char* caption : {"4X clock rate", "X", "4X"}) {
        SCOPED_TRACE(caption);
        right->SetCaption(QString::fromLatin1(caption));
        left->SetCaption(QString::fromLatin1(caption));
        EXPECT_EQ(right->geometry().right(), 212);
        EXPECT_EQ(right->width(), right->sizeHint().width());
        EXPECT_EQ(left->x(), 170);
        EXPECT_EQ(left->width(), left->sizeHint().width());
    }
    QFont larger = right->font();
    larger.setPointSize(larger.pointSize() * 2);
    right->setFont(larger);
    // Shows that the larger font really widened the label past its declared 13 pixels; otherwise
    // the unchanged right edge below would prove little.
    EXPECT_GT(right->width(), 13);
    EXPECT_EQ(right->geometry().right(), 212);
}

// The window must be on screen first: a child of a hidden window reports isVisible() as false
// whatever its own setting, and the test would pass without checking the panels.
TEST_F(OptionPanelsFixture, NoPanelShowsOnTheMainWindow) {
    form.ShowMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    for (const TRadioPanel* panel :
         {form.ClockPanel, form.TerminateInPanel, form.TermoutPanel, form.ProtocolPanel})
        EXPECT_FALSE(panel->isVisible()) << panel->Name().toStdString();
}

// Each jumper of the main window, drawn in its own panel, shows the pixels
// of its unturned drawing turned into its orientation on the panel's colour.
TEST_F(OptionPanelsFixture, EveryJumperDrawsItselfInItsPanel) {
    const TColor face = clBtnFace;
    for (TTwoJumper* jumper :
         {form.TerminateInJumper, form.TermoutJumper, form._422Jumper, form._485Jumper}) {
        SCOPED_TRACE(jumper->Name().toStdString());
        // The reference is drawn unturned, 34 wide and 18 high, while the jumper on the panel is
        // 18 wide and 34 high. WorkPixelOf finds the reference pixel that belongs to each painted
        // one.
        const QImage expected = JumperPictures::TwoJumperWork(34, 18, jumper->Closed(), {}, bsSingle, face);
        const QImage image = Painted(*jumper->Parent(), *jumper);
        // Must come before the loops, which read pixels up to 17, 33 and would go outside a
        // smaller image.
        ASSERT_EQ(image.size(), QSize(18, 34));
        for (int y = 0; y < 34; ++y)
            for (int x = 0; x < 18; ++x)
                ASSERT_EQ(image.pixel(x, y), expected.pixel(WorkPixelOf(x, y, 34, 18, otLeft)))
                    << x << ", " << y;
        // Fixed samples that depend on neither the reference picture nor WorkPixelOf. On the
        // middle column, 18 / 2 = 9, the pins lie 6 pixels above and below the centre at 34 / 2 =
        // 17. The centre is maroon for a closed jumper and grey for an open one, here _422Jumper.
        EXPECT_EQ(image.pixel(9, 11), Yellow);
        EXPECT_EQ(image.pixel(9, 23), Yellow);
        EXPECT_EQ(image.pixel(9, 17), jumper->Closed() ? Maroon : Grey);
    }
    // The clock jumper is not turned, so whole images can be compared without mapping pixels.
    const QImage expected = JumperPictures::ThreeJumperWork(43, 18, jsLeft, {}, bsSingle, face);
    EXPECT_EQ(Painted(*form.ClockPanel, *form.ClockJumper), expected);
    // A painted jumper keeps the size it was declared with.
    EXPECT_EQ(form._422Jumper->BoundsRect(), QRect(11, 48, 18, 34));
    EXPECT_FALSE(form._422Jumper->Rasters().PendingExchange());
}

} // namespace
