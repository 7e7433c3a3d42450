/*
 * Builds the application's main window for real and checks how it looks and behaves from outside:
 * title, colours, menus, size on the screen, the board image and the way out through the menu.
 * GoogleTest makes a fresh fixture, and so a fresh form, for each test. Tests that depend on
 * window geometry, painting or closing go through ShowAndWait first, while the menu tests read the
 * form unshown. Two tests compare rendered pixels, so they need a Qt platform that can paint
 * widgets.
 */
#include "SetupCtrls/TBoardImage.h"
#include "platform/TMenuItem.h"
#include "template/TMainForm.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

QStringList Captions(const std::vector<TMenuItem*>& items) {
    QStringList captions;
    for (const TMenuItem* item : items)
        captions << item->Caption();
    return captions;
}

class MainFormFixture : public ::testing::Test {
protected:
    // The window system exposes a window some time after the show call, hence the wait, and the
    // extra event round lets work queued by the show finish. A failed ASSERT returns from this
    // helper and marks the test as failed.
    void ShowAndWait() {
        form.ShowMaximized();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        QCoreApplication::processEvents();
    }

    TMainForm form;
};

TEST_F(MainFormFixture, IsTheSetupWindowWithAWhiteClientArea) {
    EXPECT_EQ(form.Caption(), QStringLiteral("Setup"));
    EXPECT_EQ(form.Color(), clWhite);
    ShowAndWait();
    const QImage client = form.ClientArea()->grab().toImage();
    // Sampled two pixels in from opposite corners: in an image 100 wide the right sample is at x =
    // 97, the last column being 99.
    EXPECT_EQ(client.pixel(2, 2), qRgb(255, 255, 255));
    EXPECT_EQ(client.pixel(client.width() - 3, client.height() - 3), qRgb(255, 255, 255));
}

TEST_F(MainFormFixture, HasTheFileAndHelpMenus) {
    ASSERT_NE(form.MainMenu1, nullptr);
    EXPECT_EQ(form.Menu(), form.MainMenu1);
    const auto& top = form.MainMenu1->Items();
    // With at least two entries, front() and back() are different menus.
    ASSERT_GE(top.size(), 2u);
    EXPECT_EQ(top.front()->Caption(), QStringLiteral("&File"));
    EXPECT_EQ(top.back()->Caption(), QStringLiteral("&Help"));
    // The sheet's commands, the serial ports, a separator, then Exit, which keeps its place at the end.
    const std::vector<TMenuItem*>& file = top.front()->Items();
    EXPECT_EQ(
        Captions(file),
        (QStringList{QStringLiteral("&Save Settings Sheet..."), QStringLiteral("&Print Settings Sheet..."),
                     QStringLiteral("Serial P&orts..."), QStringLiteral("-"), QStringLiteral("&Exit")}));
    // The size must hold before file[0] to file[4] are indexed below.
    ASSERT_EQ(file.size(), 5u);
    EXPECT_EQ(file[0]->Action()->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    EXPECT_EQ(file[1]->Action()->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
    EXPECT_TRUE(file[2]->Action()->shortcut().isEmpty());
    EXPECT_TRUE(file[3]->Action()->isSeparator());
    EXPECT_FALSE(file[4]->Action()->isSeparator());
    EXPECT_TRUE(file[4]->Action()->shortcut().isEmpty());
    EXPECT_EQ(Captions(top.back()->Items()), (QStringList{QStringLiteral("H&ow to use this program"),
                                                          QStringLiteral("&Technical Support")}));
    EXPECT_EQ(form.menuBar()->actions().size(), static_cast<qsizetype>(top.size()));
}

// The separator row of the menu as the style draws it, from its left edge
// across the place where a label would stand.
QImage SeparatorRow(QMenu& menu, QAction* separator) {
    // Polishing and sizing lay out a menu that was never shown, so that actionGeometry gives a
    // usable rectangle.
    menu.ensurePolished();
    menu.adjustSize();
    const QRect row = menu.actionGeometry(separator);
    // Menus differ in width with their labels, so at most 60 pixels are taken to keep the images
    // comparable.
    return menu.grab(QRect(row.topLeft(), QSize(qMin(row.width(), 60), row.height()))).toImage();
}

TEST_F(MainFormFixture, TheFileMenusSeparatorIsAPlainLine) {
    TMenuItem* separator = form.MainMenu1->Items().front()->Items()[3];
    QMenu* file = form.MainMenu1->Items().front()->SubMenu();
    ASSERT_TRUE(file && separator->Action()->isSeparator());
    file->ensurePolished();
    // Qt's own separator in a menu of the same style and font.
    QMenu plain;
    // The font decides the row heights, and the entries on both sides keep the separator from
    // being collapsed, as QMenu does with one at either end.
    plain.setFont(file->font());
    plain.addAction(QStringLiteral("&Exit"));
    QAction* plainSeparator = plain.addSeparator();
    plain.addAction(QStringLiteral("&Exit"));
    const QImage drawn = SeparatorRow(*file, separator->Action());
    const QImage expected = SeparatorRow(plain, plainSeparator);
    // Two null images would compare equal and prove nothing.
    ASSERT_FALSE(expected.isNull());
    ASSERT_EQ(drawn.size(), expected.size());
    EXPECT_EQ(drawn.convertToFormat(QImage::Format_RGB32), expected.convertToFormat(QImage::Format_RGB32))
        << "the separator draws more than Qt's line";
}

TEST_F(MainFormFixture, ShowsMaximizedOnTheWorkArea) {
    ShowAndWait();
    EXPECT_TRUE(form.isMaximized());
    EXPECT_EQ(form.frameGeometry(), QGuiApplication::primaryScreen()->availableGeometry());
}

TEST_F(MainFormFixture, CentresTheBoardImageAtItsFirstPaint) {
    ShowAndWait();
    TBoardImage* board = form.BoardImage1;
    ASSERT_NE(board, nullptr);
    const QSize outer = form.frameGeometry().size();
    // Centring uses the outer frame, not the client area: a 1920 x 1040 frame puts the image at
    // (660, 249).
    EXPECT_EQ(board->pos(), QPoint((outer.width() - 600) / 2, (outer.height() - 542) / 2));
    EXPECT_EQ(board->size(), QSize(600, 542));
    EXPECT_EQ(board->DesignLeft(), 158);
    EXPECT_EQ(board->DesignTop(), 50);
    // The picture keeps its own size while the control is 1.6 times larger: 375 * 1.6 = 600 and
    // 339 * 1.6 = 542.4, cut to 542.
    EXPECT_EQ(board->Picture().Width(), 375);
    EXPECT_EQ(board->Picture().Height(), 339);
}

TEST_F(MainFormFixture, FileExitClosesTheWindowAndEndsTheProgram) {
    ShowAndWait();
    QSignalSpy quit(qApp, &QCoreApplication::aboutToQuit);
    // quit() only ends a running loop: run one that File, Exit has to end.
    QTimer::singleShot(0, [this] { form.MainMenu1->Items().front()->Items().back()->Action()->trigger(); });
    // Ends the loop with code 2 if the menu command does not, so a failure shows as a wrong result
    // instead of a hang.
    QTimer::singleShot(5000, [] { QCoreApplication::exit(2); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_FALSE(form.isVisible());
}

} // namespace
