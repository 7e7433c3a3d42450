/*
 * Checks that the settings sheet, the one-page summary of the board's options, agrees with what
 * the main window and its popups show. A fixture owns a fresh main form for each test, collects
 * message boxes as text and gives helpers to show the window, open a popup and answer modal
 * dialogs. Most tests drive the form as a user would, build a sheet from it and compare captions,
 * values and jumper images with the live controls. The File menu tests run the save and print
 * commands through their dialogs, and a locale-driven suite paints the sheet into PDF pages held
 * in memory. Tests that read a jumper's raster must first show the window and paint its popup.
 */
#include "PopupTestSupport.h"

#include "SetupCtrls/TThreeJumper.h"
#include "SetupCtrls/TTwoJumper.h"
#include "platform/TApplication.h"
#include "platform/TComboBox.h"
#include "sheet/BoardPicture.h"
#include "sheet/SheetOptions.h"
#include "sheet/TSettingsSheet.h"
#include "sheet/TSheetLayout.h"
#include "template/TMainForm.h"

#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <QFile>
#include <QFileDialog>
#include <QPrintDialog>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

// The expected option order for the whole file. The value lists, the highlight names and the
// indexes into Options() below follow it, so a change here means changing them too.
const QStringList MenuOrder = {QStringLiteral("Communication Protocol"), QStringLiteral("Output Termination"),
                               QStringLiteral("Input Termination"), QStringLiteral("Clock Rate")};

QStringList Captions(const std::vector<SheetOptions::TOptionControls>& options) {
    QStringList captions;
    for (const SheetOptions::TOptionControls& option : options)
        captions << option.Caption;
    return captions;
}

QStringList Values(const TSettingsSheet& sheet) {
    QStringList values;
    for (const TSheetOption& option : sheet.Options())
        values << option.Value();
    return values;
}

// Gives null both when no component has this name and when it is of another type. Callers use the
// result unchecked, so the names they pass must match the form.
template <class T> T* Find(const TMainForm& form, const char* name) {
    return dynamic_cast<T*>(form.FindComponent(QString::fromLatin1(name)));
}

// The items of the Settings menu without their "&".
QStringList SettingsMenu(const TMainForm& form) {
    // Stays empty while the form has no "&Settings" category, which lets ShowAndWait poll the
    // result until the menu is there.
    QStringList captions;
    for (const TMenuItem* category : form.MainMenu1->Items())
        if (category->Caption() == QLatin1String("&Settings"))
            for (const TMenuItem* item : category->Items())
                captions << QString(item->Caption()).remove(u'&');
    return captions;
}

class SettingsSheetFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Message boxes are answered with Ok at once and their text kept, so a test can go on
        // without a user and check what was told. The handler captures this, which is why TearDown
        // has to remove it before the fixture goes away.
        TApplication::SetMessageBoxHandler([this](const TMessageBoxRequest& request) {
            messages << request.Text;
            return QMessageBox::Ok;
        });
    }
    void TearDown() override { TApplication::SetMessageBoxHandler(nullptr); }

    void ShowAndWait() {
        form.ShowMaximized();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        PopupTest::Park(&form);
        // The Settings menu is not complete as soon as the window is exposed, so wait for its four
        // items before a test uses it.
        ASSERT_TRUE(QTest::qWaitFor([this] { return SettingsMenu(form).size() == 4; }));
    }

    // Shows the option's popup window, as the walk does, and waits until its
    // jumpers have been painted.
    TPopupForm* OpenPopup(const char* highlightName) {
        auto* highlight = Find<TBoardHighlight>(form, highlightName);
        highlight->MenuItemClick(highlight);
        TPopupForm* popup = highlight->Popup();
        // The null check comes first, so a missing popup is reported as a failed expectation and
        // is not passed to the wait.
        EXPECT_TRUE(popup && QTest::qWaitForWindowExposed(popup));
        QCoreApplication::processEvents();
        return popup;
    }

    // Runs answer on the modal dialog of type D once it is up, while command runs.
    template <class D> void WithDialog(const std::function<void()>& command, const std::function<void(D*)>& answer) {
        // The command blocks inside the dialog's own event loop, so the code that answers must be
        // queued before it starts. The first look runs as soon as events are processed, and each
        // look that finds no dialog of type D queues another 10 ms later. The answer has to close
        // the dialog, or command() does not return.
        bool answered = false;
        std::function<void()> look = [&] {
            if (auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget())) {
                answered = true;
                answer(dialog);
            } else {
                QTimer::singleShot(10, look);
            }
        };
        QTimer::singleShot(0, look);
        command();
        EXPECT_TRUE(answered);
    }

    // Searches only the first menu of the bar and compares the caption exactly, including the "&"
    // and the trailing dots. An unknown caption fails the test and gives null.
    TMenuItem* FileCommand(const char* caption) {
        for (TMenuItem* item : form.MainMenu1->Items().front()->Items())
            if (item->Caption() == QLatin1String(caption))
                return item;
        ADD_FAILURE() << caption;
        return nullptr;
    }

    TMainForm form;
    QStringList messages;
};

TEST_F(SettingsSheetFixture, ListsTheOptionsInTheSettingsMenuOrderBeforeAndAfterTheMenuIsBuilt) {
    // Read before the window is shown, when there is no built menu to take the order from.
    EXPECT_EQ(Captions(SheetOptions::Controls(form)), MenuOrder) << "the board's order before the first paint";
    ShowAndWait();
    ASSERT_EQ(SettingsMenu(form), MenuOrder);
    // An active popup window brings its highlights to the front of the
    // board's list; the menu keeps its order, and so does the sheet.
    Find<TBoardHighlight>(form, "ProtocolHighlight1")->BringToFront();
    Find<TBoardHighlight>(form, "ProtocolHighlight2")->BringToFront();
    Find<TBoardHighlight>(form, "TermoutHighlight")->BringToFront();
    EXPECT_EQ(Captions(SheetOptions::Controls(form)), MenuOrder);
}

TEST_F(SettingsSheetFixture, AnUntouchedWindowGivesEveryOptionItsFirstItemAndItsStartingJumpers) {
    // The sheet is taken before the window is shown, so its values and jumper images cannot depend
    // on a popup having been painted. They are compared with the painted popups further down.
    const TSettingsSheet sheet = TSettingsSheet::FromForm(form, QDate(2026, 12, 16));
    EXPECT_EQ(sheet.Title(), QStringLiteral("PCI-VRX2T Series Settings"));
    EXPECT_EQ(Values(sheet), (QStringList{QStringLiteral("RS-485"), QStringLiteral("Termination on"),
                                          QStringLiteral("Termination on"), QStringLiteral("1X")}));
    // The popups draw the same jumpers when they first show the options.
    const char* highlights[] = {"ProtocolHighlight1", "TermoutHighlight", "TerminHighlight", "ClockHighlight"};
    ShowAndWait();
    // Each popup has to be opened once, because the rasters compared below are filled when its
    // jumpers paint.
    for (std::size_t i = 0; i < 4; ++i)
        OpenPopup(highlights[i]);
    const auto shown = [this](const char* name) { return Find<TGraphicControl>(form, name); };
    // One list per option, in the order of MenuOrder. The protocol has two jumpers, _422Jumper
    // before _485Jumper, and image lists compare by position, so that order matters as well.
    const QList<QImage> expected[] = {
        {static_cast<TTwoJumper*>(shown("_422Jumper"))->Rasters().Output(),
         static_cast<TTwoJumper*>(shown("_485Jumper"))->Rasters().Output()},
        {static_cast<TTwoJumper*>(shown("TermoutJumper"))->Rasters().Output()},
        {static_cast<TTwoJumper*>(shown("TerminateInJumper"))->Rasters().Output()},
        {static_cast<TThreeJumper*>(shown("ClockJumper"))->Rasters().Output()},
    };
    ASSERT_EQ(sheet.Options().size(), 4u);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(sheet.Options()[i].Jumpers, expected[i]) << sheet.Options()[i].Caption.toStdString();
}

TEST_F(SettingsSheetFixture, FollowsTheChoiceThePopupShows) {
    ShowAndWait();
    TPopupForm* popup = OpenPopup("ProtocolHighlight1");
    // Kept as a value from before the key press, so that it can be compared with the raster drawn
    // afterwards.
    const QImage closed485 = form._485Jumper->Rasters().Output();
    // Down moves the protocol box from its first item, RS-485, to its second, RS-422.
    QTest::keyClick(form.ProtocolBox, Qt::Key_Down);
    ASSERT_TRUE(form._422Jumper->Closed());
    // repaint() draws at once, while update() would only queue it. The rasters read below are
    // therefore those of the new choice.
    popup->repaint();
    ASSERT_NE(form._485Jumper->Rasters().Output(), closed485) << "the popup shows the new jumpers";
    const TSettingsSheet sheet = TSettingsSheet::FromForm(form);
    EXPECT_EQ(Values(sheet), (QStringList{QStringLiteral("RS-422"), QStringLiteral("Termination on"),
                                          QStringLiteral("Termination on"), QStringLiteral("1X")}));
    EXPECT_EQ(sheet.Options()[0].Jumpers,
              (QList<QImage>{form._422Jumper->Rasters().Output(), form._485Jumper->Rasters().Output()}));
}

TEST_F(SettingsSheetFixture, BoardPictureIsTheBoardAtRestAndLeavesItAlone) {
    ShowAndWait();
    // QImage treats images of different formats as unequal even when they look the same, so the
    // grab is brought to RGB32 before the comparison.
    const QImage shown = form.BoardImage1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint place = form.BoardImage1->pos();
    const QImage picture = BoardPicture::AtRest(*form.BoardImage1);
    EXPECT_EQ(picture, shown);
    EXPECT_EQ(form.BoardImage1->pos(), place);
}

struct TPaperCase {
    const char* Locale;
    QPageSize::PageSizeId Paper;
};

// Lets GoogleTest print the locale in failure messages instead of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const TPaperCase& c) {
    return out << c.Locale;
}

class SheetPaper : public ::testing::TestWithParam<TPaperCase> {};

// The page follows the locale's paper, and the whole sheet fits on it.
TEST_P(SheetPaper, FitsOnePortraitPageOfTheLocalesPaper) {
    const QPageLayout page = TSheetLayout::PageLayout(QLocale(QString::fromLatin1(GetParam().Locale)));
    EXPECT_EQ(page.pageSize().id(), GetParam().Paper);
    EXPECT_EQ(page.orientation(), QPageLayout::Portrait);

    TMainForm form;
    const TSettingsSheet sheet = TSettingsSheet::FromForm(form, QDate(2026, 9, 30));
    // The layout works in device pixels, so the fit is checked from a coarse to a fine resolution.
    // Resolution and page layout are set before the painter starts on the writer, since they
    // decide the size of its first page.
    for (const int dpi : {96, 360, 600}) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(dpi);
        writer.setPageLayout(page);
        QPainter painter(&writer);
        // Paint gives its places relative to the corner of the printable area, so only the size is
        // needed and the containing rectangle starts at 0,0.
        const QSize printable = page.paintRectPixels(dpi).size();
        const TSettingsSheet::TPlaces places = sheet.Paint(painter, writer);
        EXPECT_TRUE(QRect(QPoint(), printable).contains(places.Board)) << dpi << " dpi";
        EXPECT_LE(places.End, printable.height()) << dpi << " dpi";
        EXPECT_GT(places.Board.width(), page.paintRectPixels(dpi).width() / 2) << "a photograph to find the jumpers on";
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, SheetPaper,
                         ::testing::Values(TPaperCase{"en_US", QPageSize::Letter}, TPaperCase{"de_DE", QPageSize::A4},
                                           TPaperCase{"en_GB", QPageSize::A4}, TPaperCase{"C", QPageSize::A4}),
                         [](const auto& info) { return std::string(info.param.Locale); });

TEST_F(SettingsSheetFixture, ChoosingFromTheCommandLineMatchesIgnoringCaseAndNamesWhatIsValid) {
    // An empty string means the choice was made; otherwise the string is the message for the user.
    // "4x" finds the item "4X", the second one, hence index 1 below.
    EXPECT_EQ(SheetOptions::Choose(form, QStringLiteral("clock rate"), QStringLiteral("4x")), QString());
    EXPECT_EQ(form.ClockBox->ItemIndex(), 1);
    EXPECT_EQ(form.ClockJumper->JumperState(), jsRight) << "a choice sets the jumpers as a user's pick does";

    const QString badOption = SheetOptions::Choose(form, QStringLiteral("Baud Rate"), QStringLiteral("9600"));
    for (const QString& caption : MenuOrder)
        EXPECT_TRUE(badOption.contains(caption)) << badOption.toStdString();
    const QString badValue =
        SheetOptions::Choose(form, QStringLiteral("Communication Protocol"), QStringLiteral("RS-232"));
    EXPECT_TRUE(badValue.contains(QStringLiteral("\"RS-485\", \"RS-422\""))) << badValue.toStdString();
    // -1 means that nothing has been picked in the box. The sheet of an untouched form still
    // reports the first item, RS-485, for it.
    EXPECT_EQ(form.ProtocolBox->ItemIndex(), -1) << "a refused value chooses nothing";
}

TEST_F(SettingsSheetFixture, FileSaveWritesTheSheetWhereTheUserSays) {
    ShowAndWait();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("bench-card-7.pdf"));
    WithDialog<QFileDialog>([this] { FileCommand("&Save Settings Sheet...")->Action()->trigger(); },
                            [&](QFileDialog* dialog) {
                                EXPECT_EQ(dialog->parentWidget(), &form);
                                // The test selects a file and accepts through Qt's own dialog
                                // widget, which a native dialog would not offer in the same way.
                                EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
                                const QFileInfo suggested(dialog->selectedFiles().value(0));
                                EXPECT_EQ(suggested.fileName(), QStringLiteral("pci-vrx2t-settings.pdf"));
                                const QString documents =
                                    QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
                                // Without an existing documents folder the suggestion falls back
                                // to the home folder, so the expectation holds on machines that
                                // lack one.
                                EXPECT_EQ(suggested.absolutePath(),
                                          QDir(documents).exists() ? documents : QDir::homePath());
                                dialog->selectFile(path);
                                // accept() is protected in QFileDialog but public in QDialog, so
                                // it is called through the base class.
                                static_cast<QDialog*>(dialog)->accept();
                            });
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5) == "%PDF-");
    // Exactly the chosen name may be there: no file under the suggested name and no second file
    // beside it.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("bench-card-7.pdf")});
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
}

TEST_F(SettingsSheetFixture, AFailedSaveTellsWhyAndChangesNothingElse) {
    ShowAndWait();
    OpenPopup("ProtocolHighlight1");
    QTest::keyClick(form.ProtocolBox, Qt::Key_Down);
    QTemporaryDir folder;
    // The folder "missing" is never created, so opening the file fails with the system's reason,
    // which the message must quote together with the path.
    const QString path = folder.filePath(QStringLiteral("missing/sheet.pdf"));
    WithDialog<QFileDialog>([this] { FileCommand("&Save Settings Sheet...")->Action()->trigger(); },
                            [&](QFileDialog* dialog) {
                                dialog->selectFile(path);
                                static_cast<QDialog*>(dialog)->accept();
                            });
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(path)) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(QStringLiteral("No such file or directory"))) << messages[0].toStdString();
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
    EXPECT_TRUE(form.isVisible());
    // The choice made before the failed save is still in place: index 1 is RS-422, and its jumper
    // remains closed.
    EXPECT_EQ(form.ProtocolBox->ItemIndex(), 1);
    EXPECT_TRUE(form._422Jumper->Closed());
}

TEST_F(SettingsSheetFixture, FilePrintAsksForAPrinterAndACancelPrintsNothing) {
    ShowAndWait();
    WithDialog<QPrintDialog>([this] { FileCommand("&Print Settings Sheet...")->Action()->trigger(); },
                             [&](QPrintDialog* dialog) {
                                 EXPECT_EQ(dialog->parentWidget(), &form);
                                 // Cancelling counts as a normal end, so no message box may
                                 // follow.
                                 dialog->reject();
                             });
    EXPECT_TRUE(messages.isEmpty());
}

} // namespace
