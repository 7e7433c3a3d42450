#include "FileSizeLimit.h"
#include "NoFonts.h"
#include "PdfFile.h"
#include "PopupTestSupport.h"
#include "PrintServer.h"
#include "SocketProxy.h"

#include "SetupCtrls/TThreeJumper.h"
#include "SetupCtrls/TTwoJumper.h"
#include "WriteFailure.h"
#include "config/SettingsConfig.h"
#include "platform/TApplication.h"
#include "platform/TComboBox.h"
#include "platform/WholeFile.h"
#include "settings/CardOptions.h"
#include "sheet/BoardPicture.h"
#include "sheet/PrintModuleLoader.h"
#include "sheet/PrintServerWait.h"
#include "sheet/SheetCommands.h"
#include "sheet/SheetFile.h"
#include "sheet/SheetOptions.h"
#include "sheet/TBackgroundSave.h"
#include "sheet/TSettingsSheet.h"
#include "sheet/TSheetLayout.h"
#include "template/DescribedOptions.h"
#include "template/TMainForm.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <cups/cups.h>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <sys/stat.h>

namespace {

const QStringList MenuOrder = {QStringLiteral("Communication Protocol"), QStringLiteral("Output Termination"),
                               QStringLiteral("Input Termination"), QStringLiteral("Clock Rate")};

QStringList Captions(const std::vector<CardOptions::TOptionControls>& options) {
    QStringList captions;
    for (const CardOptions::TOptionControls& option : options)
        captions << option.Caption;
    return captions;
}

QStringList Values(const TSettingsSheet& sheet) {
    QStringList values;
    for (const TSheetOption& option : sheet.Options())
        values << option.Value();
    return values;
}

template <class T> T* Find(const TMainForm& form, const char* name) {
    return dynamic_cast<T*>(form.FindComponent(QString::fromLatin1(name)));
}

// The items of the Settings menu without their "&".
QStringList SettingsMenu(const TMainForm& form) {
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
        PrintModuleLoader::SetPlace(QStringLiteral(SETTINGS_PRINT_MODULE));
        SheetCommands::Install(form);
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
        ASSERT_TRUE(QTest::qWaitFor([this] { return SettingsMenu(form).size() == 4; }));
    }

    // Shows the option's popup window, as the walk does, and waits until its
    // jumpers have been painted.
    TPopupForm* OpenPopup(const char* highlightName) {
        auto* highlight = Find<TBoardHighlight>(form, highlightName);
        highlight->MenuItemClick(highlight);
        TPopupForm* popup = highlight->Popup();
        EXPECT_TRUE(popup && QTest::qWaitForWindowExposed(popup));
        QCoreApplication::processEvents();
        return popup;
    }

    // Runs answer on the modal dialog of type D once it is up, while command runs.
    template <class D>
    void WithDialog(const std::function<void()>& command, const std::function<void(D*)>& answer) {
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

    // File, Save Settings Sheet... into path, confirming in the dialog's own
    // question that an existing file is to be replaced.
    void SaveAs(const QString& path) {
        QObject watch; // ends the look with the command
        std::function<void()> confirm = [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box && box->button(QMessageBox::Yes))
                box->button(QMessageBox::Yes)->click();
            else
                QTimer::singleShot(10, &watch, confirm);
        };
        WithDialog<QFileDialog>([this] { FileCommand("&Save Settings Sheet...")->Action()->trigger(); },
                                [&](QFileDialog* dialog) {
                                    dialog->selectFile(path);
                                    QTimer::singleShot(0, &watch, confirm);
                                    static_cast<QDialog*>(dialog)->accept();
                                });
    }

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
    EXPECT_EQ(Captions(CardOptions::Controls(form)), MenuOrder) << "the board's order before the first paint";
    ShowAndWait();
    ASSERT_EQ(SettingsMenu(form), MenuOrder);
    // An active popup window brings its highlights to the front of the
    // board's list; the menu keeps its order, and so does the sheet.
    Find<TBoardHighlight>(form, "ProtocolHighlight1")->BringToFront();
    Find<TBoardHighlight>(form, "ProtocolHighlight2")->BringToFront();
    Find<TBoardHighlight>(form, "TermoutHighlight")->BringToFront();
    EXPECT_EQ(Captions(CardOptions::Controls(form)), MenuOrder);
}

// The command line checks settings against the form description without
// building the window: it must find the window's options, in the window's
// order, with the same boxes and items.
TEST_F(SettingsSheetFixture, TheFormDescriptionAloneListsTheWindowsOptionsAndItems) {
    const std::vector<DescribedOptions::TOption> described = DescribedOptions::Read();
    const std::vector<CardOptions::TOptionControls> window = CardOptions::Controls(form);
    ASSERT_EQ(described.size(), window.size());
    for (std::size_t i = 0; i < window.size(); ++i) {
        EXPECT_EQ(described[i].Caption, window[i].Caption);
        EXPECT_EQ(described[i].BoxName, window[i].Box->objectName());
        EXPECT_EQ(described[i].Items, window[i].Box->Items()) << window[i].Caption.toStdString();
    }
}

struct TDescriptionCase {
    const char* Name;
    const char* Board; // the highlights inside the board image
    QStringList Captions;
};

class DescribedOptionsRules : public ::testing::TestWithParam<TDescriptionCase> {};

// What counts as an option: a settings highlight (the default type) whose
// option panel holds a combo box, once per title, in the board's order.
TEST_P(DescribedOptionsRules, ListOnlySettingsHighlightsWithABoxOncePerTitle) {
    const QByteArray xml =
        QByteArray(R"(<object class="TMainForm" name="F"><object class="TBoardImage" name="B">)") +
        GetParam().Board + R"(</object>
      <object class="TRadioPanel" name="WithBox"><object class="TLabel" name="L"/>
        <object class="TComboBox" name="Box"><property name="Items"><item>One</item><item>Two</item></property></object>
      </object>
      <object class="TRadioPanel" name="NoBox"><object class="TLabel" name="L2"/></object>
    </object>)";
    QStringList captions;
    for (const DescribedOptions::TOption& option : DescribedOptions::Read(xml)) {
        captions << option.Caption;
        EXPECT_EQ(option.BoxName, QStringLiteral("Box"));
        EXPECT_EQ(option.Items, QStringList({QStringLiteral("One"), QStringLiteral("Two")}));
    }
    EXPECT_EQ(captions, GetParam().Captions);
}

#define HIGHLIGHT(title, panel, type)                                                                        \
    "<object class=\"TBoardHighlight\" name=\"H\"><property name=\"Title\">" title                           \
    "</property><property name=\"RadioPanel\" ref=\"" panel "\"/>" type "</object>"
INSTANTIATE_TEST_SUITE_P(
    Descriptions, DescribedOptionsRules,
    ::testing::Values(
        TDescriptionCase{"OneOption", HIGHLIGHT("&amp;Clock", "WithBox", ""), {QStringLiteral("Clock")}},
        TDescriptionCase{"OncePerTitle",
                         HIGHLIGHT("A&amp;b", "WithBox", "") HIGHLIGHT("Z", "WithBox", "")
                             HIGHLIGHT("A&amp;b", "WithBox", ""),
                         {QStringLiteral("Ab"), QStringLiteral("Z")}},
        TDescriptionCase{
            "NotASettingsHighlight",
            HIGHLIGHT("Info", "WithBox", "<property name=\"HighlightType\">htOptions</property>")
                HIGHLIGHT("Set", "WithBox", "<property name=\"HighlightType\">htSettings</property>"),
            {QStringLiteral("Set")}},
        TDescriptionCase{"PanelWithoutABox",
                         HIGHLIGHT("Plain", "NoBox", "") HIGHLIGHT("Boxed", "WithBox", ""),
                         {QStringLiteral("Boxed")}},
        TDescriptionCase{"NoPanel", HIGHLIGHT("Lost", "Missing", ""), {}}),
    [](const auto& info) { return std::string(info.param.Name); });
#undef HIGHLIGHT

TEST_F(SettingsSheetFixture, AnUntouchedWindowGivesEveryOptionItsFirstItemAndItsStartingJumpers) {
    const TSettingsSheet sheet = TSettingsSheet::FromForm(form, QDate(2026, 12, 16));
    EXPECT_EQ(sheet.Title(), QStringLiteral("PCI-VRX2T Series Settings"));
    EXPECT_EQ(Values(sheet), (QStringList{QStringLiteral("RS-485"), QStringLiteral("Termination on"),
                                          QStringLiteral("Termination on"), QStringLiteral("1X")}));
    // The popups draw the same jumpers when they first show the options.
    const char* highlights[] = {"ProtocolHighlight1", "TermoutHighlight", "TerminHighlight",
                                "ClockHighlight"};
    ShowAndWait();
    for (std::size_t i = 0; i < 4; ++i)
        OpenPopup(highlights[i]);
    const auto shown = [this](const char* name) { return Find<TGraphicControl>(form, name); };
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
    const QImage closed485 = form._485Jumper->Rasters().Output();
    QTest::keyClick(form.ProtocolBox, Qt::Key_Down);
    ASSERT_TRUE(form._422Jumper->Closed());
    popup->repaint();
    ASSERT_NE(form._485Jumper->Rasters().Output(), closed485) << "the popup shows the new jumpers";
    const TSettingsSheet sheet = TSettingsSheet::FromForm(form);
    EXPECT_EQ(Values(sheet), (QStringList{QStringLiteral("RS-422"), QStringLiteral("Termination on"),
                                          QStringLiteral("Termination on"), QStringLiteral("1X")}));
    EXPECT_EQ(sheet.Options()[0].Jumpers,
              (QList<QImage>{form._422Jumper->Rasters().Output(), form._485Jumper->Rasters().Output()}));
}

// The board as it shows, with every ring in the look the pointer gives it.
TEST_F(SettingsSheetFixture, BoardPictureIsTheBoardWithItsRingsLitAndLeavesItAlone) {
    ShowAndWait();
    QImage expected = form.BoardImage1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QPainter painter(&expected);
    for (const TGraphicControl* control : form.BoardImage1->GraphicControls())
        if (const auto* highlight = qobject_cast<const TBoardHighlight*>(control)) {
            ASSERT_EQ(highlight->HoverBitmap().size(), highlight->BoundsRect().size());
            painter.drawImage(highlight->BoundsRect().topLeft(), highlight->HoverBitmap());
        }
    painter.end();
    const QPoint place = form.BoardImage1->pos();
    const QImage picture = BoardPicture::Lit(*form.BoardImage1);
    EXPECT_EQ(picture, expected);
    EXPECT_EQ(form.BoardImage1->pos(), place);
    EXPECT_FALSE(Find<TBoardHighlight>(form, "ClockHighlight")->Hovered());
}

// Each ring on the sheet carries its option's number, 1 to 4 in the
// Settings menu's order; both protocol rings carry 1.
TEST_F(SettingsSheetFixture, RingsCarryTheirOptionsNumberInTheSettingsMenuOrder) {
    ShowAndWait();
    const std::vector<TSheetRing> rings = SheetOptions::Rings(form);
    const std::pair<const char*, int> expected[] = {{"ProtocolHighlight1", 1},
                                                    {"ProtocolHighlight2", 1},
                                                    {"TermoutHighlight", 2},
                                                    {"TerminHighlight", 3},
                                                    {"ClockHighlight", 4}};
    ASSERT_EQ(rings.size(), std::size(expected));
    for (const auto& [name, number] : expected) {
        const QRect bounds = Find<TBoardHighlight>(form, name)->BoundsRect();
        const auto ring =
            std::find_if(rings.begin(), rings.end(), [&](const TSheetRing& r) { return r.Bounds == bounds; });
        ASSERT_NE(ring, rings.end()) << name;
        EXPECT_EQ(ring->Number, number) << name;
    }
}

struct TPaperCase {
    const char* Locale;
    QPageSize::PageSizeId Paper;
};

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
    for (const int dpi : {96, 360, 600}) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(dpi);
        writer.setPageLayout(page);
        QPainter painter(&writer);
        const QSize printable = page.paintRectPixels(dpi).size();
        const TSettingsSheet::TPlaces places = sheet.Paint(painter, writer);
        EXPECT_TRUE(QRect(QPoint(), printable).contains(places.Board)) << dpi << " dpi";
        EXPECT_LE(places.End, printable.height()) << dpi << " dpi";
        EXPECT_GT(places.Board.width(), page.paintRectPixels(dpi).width() / 2)
            << "a photograph to find the jumpers on";
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, SheetPaper,
                         ::testing::Values(TPaperCase{"en_US", QPageSize::Letter},
                                           TPaperCase{"de_DE", QPageSize::A4},
                                           TPaperCase{"en_GB", QPageSize::A4},
                                           TPaperCase{"C", QPageSize::A4}),
                         [](const auto& info) { return std::string(info.param.Locale); });

TEST_F(SettingsSheetFixture, ChoosingFromTheCommandLineMatchesIgnoringCaseAndNamesWhatIsValid) {
    EXPECT_EQ(CardOptions::Choose(form, QStringLiteral("clock rate"), QStringLiteral("4x")), QString());
    EXPECT_EQ(form.ClockBox->ItemIndex(), 1);
    EXPECT_EQ(form.ClockJumper->JumperState(), jsRight) << "a choice sets the jumpers as a user's pick does";

    const QString badOption = CardOptions::Choose(form, QStringLiteral("Baud Rate"), QStringLiteral("9600"));
    for (const QString& caption : MenuOrder)
        EXPECT_TRUE(badOption.contains(caption)) << badOption.toStdString();
    const QString badValue =
        CardOptions::Choose(form, QStringLiteral("Communication Protocol"), QStringLiteral("RS-232"));
    EXPECT_TRUE(badValue.contains(QStringLiteral("\"RS-485\", \"RS-422\""))) << badValue.toStdString();
    EXPECT_EQ(form.ProtocolBox->ItemIndex(), -1) << "a refused value chooses nothing";
}

TEST_F(SettingsSheetFixture, FileSaveWritesTheSheetWhereTheUserSays) {
    ShowAndWait();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("bench-card-7.pdf"));
    WithDialog<QFileDialog>(
        [this] { FileCommand("&Save Settings Sheet...")->Action()->trigger(); },
        [&](QFileDialog* dialog) {
            EXPECT_EQ(dialog->parentWidget(), &form);
            EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
            const QFileInfo suggested(dialog->selectedFiles().value(0));
            EXPECT_EQ(suggested.fileName(), QStringLiteral("pci-vrx2t-settings.pdf"));
            const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
            EXPECT_EQ(suggested.absolutePath(), QDir(documents).exists() ? documents : QDir::homePath());
            dialog->selectFile(path);
            static_cast<QDialog*>(dialog)->accept();
        });
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5) == "%PDF-");
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("bench-card-7.pdf")});
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
}

// The program keeps no settings: the file dialog, cancelled, leaves no
// history file in the user's configuration folder. The run in a home folder
// of its own (SETTINGS_EMPTY_HOME, also HOME) finds every file written there.
TEST_F(SettingsSheetFixture, ACancelledSaveDialogWritesNoFileInTheHomeFolder) {
    if (!qEnvironmentVariableIsSet("SETTINGS_EMPTY_HOME"))
        GTEST_SKIP() << "runs in a home folder of its own";
    const QString home = qEnvironmentVariable("SETTINGS_EMPTY_HOME");
    const auto filesIn = [](const QString& folder) {
        QStringList files;
        QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        return files;
    };
    const QStringList before = filesIn(home);
    ShowAndWait();
    WithDialog<QFileDialog>([this] { FileCommand("&Save Settings Sheet...")->Action()->trigger(); },
                            [](QFileDialog* dialog) { static_cast<QDialog*>(dialog)->reject(); });
    EXPECT_FALSE(QFile::exists(QDir(home).filePath(QStringLiteral(".config/QtProject.conf"))));
    EXPECT_EQ(filesIn(home), before) << filesIn(home).join(u' ').toStdString();
}

TEST_F(SettingsSheetFixture, AFailedSaveTellsWhyAndChangesNothingElse) {
    ShowAndWait();
    OpenPopup("ProtocolHighlight1");
    QTest::keyClick(form.ProtocolBox, Qt::Key_Down);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("missing/sheet.pdf"));
    WithDialog<QFileDialog>([this] { FileCommand("&Save Settings Sheet...")->Action()->trigger(); },
                            [&](QFileDialog* dialog) {
                                dialog->selectFile(path);
                                static_cast<QDialog*>(dialog)->accept();
                            });
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(path)) << messages[0].toStdString();
    // The system's reason, in its own language.
    const QString reason = WriteFailureReason(path);
    ASSERT_FALSE(reason.isEmpty());
    EXPECT_TRUE(messages[0].contains(reason))
        << messages[0].toStdString() << " lacks " << reason.toStdString();
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.ProtocolBox->ItemIndex(), 1);
    EXPECT_TRUE(form._422Jumper->Closed());
}

struct TSaveRoomCase {
    const char* Name;
    double Share; // of the whole sheet that fits, below 1
    bool Existing;
};

std::ostream& operator<<(std::ostream& out, const TSaveRoomCase& c) {
    return out << c.Name;
}

class FullDiskSave : public SettingsSheetFixture, public ::testing::WithParamInterface<TSaveRoomCase> {};

// Save on a disk that takes only part of the sheet (a file size limit, which
// the system enforces as it does a full disk): one message box that names
// the file and the system's reason, the old file byte for byte, nothing else
// in the folder.
TEST_P(FullDiskSave, TellsOnceAndLeavesTheFolderAsItWas) {
    ShowAndWait();
    QByteArray whole;
    ASSERT_EQ(SheetFile::RenderPdf(TSettingsSheet::FromForm(form), TSheetLayout::PageLayout(), whole),
              QString());
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("keep.pdf"));
    const QByteArray old = QByteArrayLiteral("previous sheet\n");
    if (GetParam().Existing) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    const QStringList before =
        QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    {
        const TFileSizeLimit limit(rlim_t(GetParam().Share * double(whole.size())));
        SaveAs(path);
    }
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(u'"' + path + u'"')) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(SystemReason(EFBIG))) << messages[0].toStdString();
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
    if (GetParam().Existing) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), old);
    }
}

INSTANTIATE_TEST_SUITE_P(Room, FullDiskSave,
                         ::testing::Values(TSaveRoomCase{"NothingNew", 0, false},
                                           TSaveRoomCase{"NothingExisting", 0, true},
                                           TSaveRoomCase{"QuarterExisting", 0.25, true},
                                           TSaveRoomCase{"HalfNew", 0.5, false},
                                           TSaveRoomCase{"AlmostAllNew", 0.999, false},
                                           TSaveRoomCase{"AlmostAllExisting", 0.999, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

// A folder's name that holds markup, shown in the real message box: as the
// characters it consists of, drawn as a plain label draws them, not as a
// red heading with a picture.
TEST_F(SettingsSheetFixture, MarkupInAFileNameIsShownAsPlainText) {
    ShowAndWait();
    TApplication::SetMessageBoxHandler(nullptr);
    QTemporaryDir folder;
    // No quotes: the file dialog reads quoted names as a list of files.
    const QString markup = QStringLiteral("<h1 style=color:red>CALL 555-0100 NOW<img src=call.png>");
    const QString path = folder.filePath(markup + QStringLiteral("/sheet.pdf"));
    QImage call(64, 64, QImage::Format_RGB32);
    call.fill(Qt::red);
    ASSERT_TRUE(call.save(folder.filePath(QStringLiteral("call.png"))));

    std::optional<Qt::TextFormat> boxFormat;
    QString shown;
    QImage drawn;
    QImage asPlainText;
    QObject watch; // ends the look when the test does
    std::function<void()> answerBox = [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) {
            QTimer::singleShot(10, &watch, answerBox);
            return;
        }
        boxFormat = box->textFormat();
        if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
            shown = label->text();
            drawn = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
            QLabel plain;
            plain.setFont(label->font());
            plain.setPalette(label->palette());
            plain.setAlignment(label->alignment());
            plain.setWordWrap(label->wordWrap());
            plain.setContentsMargins(label->contentsMargins());
            plain.setTextInteractionFlags(label->textInteractionFlags());
            plain.setTextFormat(Qt::PlainText);
            plain.setText(label->text());
            plain.resize(label->size());
            asPlainText = plain.grab().toImage().convertToFormat(QImage::Format_RGB32);
        }
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    };
    WithDialog<QFileDialog>([this] { FileCommand("&Save Settings Sheet...")->Action()->trigger(); },
                            [&](QFileDialog* dialog) {
                                dialog->selectFile(path);
                                QTimer::singleShot(0, &watch, answerBox);
                                static_cast<QDialog*>(dialog)->accept();
                            });
    ASSERT_TRUE(boxFormat.has_value()) << "no message box";
    EXPECT_EQ(*boxFormat, Qt::PlainText);
    EXPECT_TRUE(shown.contains(markup)) << shown.toStdString();
    ASSERT_FALSE(drawn.isNull());
    EXPECT_EQ(drawn, asPlainText);
}

// Run by the next test in a child process that has no fonts: Save tells
// why in one message box and writes nothing.
TEST_F(SettingsSheetFixture, DISABLED_WithoutFontsSaveRefusesAndTellsWhy) {
    ShowAndWait();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("card.pdf"));
    SaveAs(path);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("no font"))) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(u'"' + path + u'"')) << messages[0].toStdString();
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

// Fonts are found once per process, so the case without any runs in a
// child of this test program with an empty font configuration.
TEST(SaveWithoutFonts, RefusesWithOneMessageAndWritesNothing) {
    QTemporaryDir folder;
    const QString configuration = WriteEmptyFontConfiguration(folder.path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("FONTCONFIG_FILE"), configuration);
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), folder.filePath(QStringLiteral("cache")));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(
        QCoreApplication::applicationFilePath(),
        {QStringLiteral("--gtest_also_run_disabled_tests"),
         QStringLiteral("--gtest_filter=SettingsSheetFixture.DISABLED_WithoutFontsSaveRefusesAndTellsWhy")});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString output = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test."))) << output.toStdString();
}

// Text that names none of a box's items leaves its option with no setting:
// the sheet would name one setting beside jumpers that show another.
TEST_F(SettingsSheetFixture, TypedTextThatNamesNoItemStopsSaveAndPrintAndNamesTheOption) {
    ShowAndWait();
    OpenPopup("ClockHighlight");
    form.ClockBox->lineEdit()->selectAll();
    QTest::keyClicks(form.ClockBox->lineEdit(), QStringLiteral("8X"));
    ASSERT_EQ(form.ClockBox->ItemIndex(), -1);
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    for (const QKeyCombination key : {Qt::CTRL | Qt::Key_S, Qt::CTRL | Qt::Key_P}) {
        messages.clear();
        QTest::keyClick(form.windowHandle(), key.key(), key.keyboardModifiers());
        ASSERT_EQ(messages.size(), 1) << "the command should refuse once";
        EXPECT_TRUE(messages[0].contains(QStringLiteral("\"Clock Rate\" has no setting chosen")))
            << messages[0].toStdString();
        EXPECT_TRUE(messages[0].contains(QStringLiteral("1X, 4X"))) << messages[0].toStdString();
        EXPECT_TRUE(form.findChildren<QDialog*>().isEmpty()) << "no file or print dialog";
    }
    EXPECT_EQ(form.ClockBox->Text(), QStringLiteral("8X")) << "the typed text stays for the user to mend";
}

// The print command against a print server of the test's own with one raw
// queue, the default one, whose jobs the test reads back.
class PrintFixture : public SettingsSheetFixture {
protected:
    PrintFixture() {
        server->AddQueue(Queue);
        server->UseFromHere();
    }

    // File, Print Settings Sheet..., with answer given to the print dialog.
    void PrintWith(const std::function<void(QDialog*)>& answer) {
        bool answered = false;
        QObject watch; // ends the look with the command
        std::function<void()> look = [&] {
            if (QDialog* dialog = PrintDialog()) {
                answered = true;
                answer(dialog);
            } else {
                QTimer::singleShot(10, &watch, look);
            }
        };
        QTimer::singleShot(0, &watch, look);
        FileCommand("&Print Settings Sheet...")->Action()->trigger();
        EXPECT_TRUE(answered) << "no print dialog";
    }

    // The print module's dialog, once it is up.
    static QDialog* PrintDialog() {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        return dialog && dialog->objectName() == QLatin1String("printDialog") ? dialog : nullptr;
    }

    const QString Queue = QStringLiteral("bench-printer");
    std::optional<TPrintServer> server{std::in_place};
};

// The dialog's page setup, as a user sets it: the paper from its list and
// the orientation's button.
void ChoosePage(QDialog* dialog, const QString& paper, bool landscape) {
    auto* sizes = dialog->findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
    auto* orientation = dialog->findChild<QRadioButton*>(landscape ? QStringLiteral("landscape")
                                                                   : QStringLiteral("portrait"));
    ASSERT_TRUE(sizes && orientation);
    const int index = sizes->findText(paper, Qt::MatchStartsWith);
    ASSERT_GE(index, 0) << "no " << paper.toStdString() << " in the page setup";
    sizes->setCurrentIndex(index);
    QTest::mouseClick(orientation, Qt::LeftButton);
    ASSERT_TRUE(orientation->isChecked());
}

TEST_F(PrintFixture, ACancelPrintsNothing) {
    ShowAndWait();
    PrintWith([&](QDialog* dialog) {
        EXPECT_EQ(dialog->parentWidget(), &form);
        dialog->reject();
    });
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_FALSE(server->WaitForJobs(1, 500));
}

struct TPageCase {
    const char* Name;
    const char* Paper;
    bool Landscape;
    QSizeF Points;
};

std::ostream& operator<<(std::ostream& out, const TPageCase& c) {
    return out << c.Name;
}

class PrintPage : public PrintFixture, public ::testing::WithParamInterface<TPageCase> {};

// One job of one page of the paper and orientation chosen, with the whole
// sheet on it and the settings the window shows.
TEST_P(PrintPage, SendsOneJobOfThePageChosenInTheDialog) {
    ShowAndWait();
    OpenPopup("ProtocolHighlight1");
    QTest::keyClick(form.ProtocolBox, Qt::Key_Down);
    PrintWith([&](QDialog* dialog) {
        ChoosePage(dialog, QString::fromLatin1(GetParam().Paper), GetParam().Landscape);
        dialog->accept();
    });
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
    ASSERT_TRUE(server->WaitForJobs(1));
    ASSERT_EQ(server->JobFiles().size(), 1);
    const QString job = server->JobFiles().constFirst();
    EXPECT_EQ(PdfFile::Pages(job), 1);
    const QSizeF page = PdfFile::PageSize(job);
    EXPECT_NEAR(page.width(), GetParam().Points.width(), 1.0);
    EXPECT_NEAR(page.height(), GetParam().Points.height(), 1.0);
    const QString text = PdfFile::Text(job);
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("Communication Protocol\\s+RS-422\\s")).match(text).hasMatch())
        << text.toStdString();
    for (const QString& caption : MenuOrder)
        EXPECT_TRUE(text.contains(caption)) << caption.toStdString() << " is not on the page";
    EXPECT_TRUE(text.contains(QStringLiteral("factory."))) << "the table's last line is not on the page";
    const QRectF paper(QPointF(0, 0), page);
    for (const PdfFile::TWord& word : PdfFile::Words(job))
        EXPECT_TRUE(paper.contains(word.Box)) << word.Text.toStdString() << " lies off the paper";
}

INSTANTIATE_TEST_SUITE_P(Pages, PrintPage,
                         ::testing::Values(TPageCase{"A4", "A4", false, {595.3, 841.9}},
                                           TPageCase{"Letter", "Letter", false, {612, 792}},
                                           TPageCase{"A4Landscape", "A4", true, {841.9, 595.3}},
                                           TPageCase{"LetterLandscape", "Letter", true, {792, 612}}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The server's and the system's own words, asked for in this process and so
// in the test's language, as they go into a sentence.
QString InSentence(const char* text) {
    QString reason = QString::fromUtf8(text).trimmed();
    if (reason.endsWith(u'.'))
        reason.chop(1);
    return reason;
}

// Why the server refuses a job on queue, as it words it.
QString JobRefusal(const QString& queue) {
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, queue.toUtf8().constData(), "probe", 0, nullptr);
    EXPECT_EQ(job, 0) << "the queue took a job";
    return InSentence(cupsLastErrorString());
}

// Why the server cannot tell about queue, as it words it.
QString QueueAbsence(const QString& queue) {
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.toUtf8().constData(), nullptr);
    EXPECT_EQ(dest, nullptr) << "the queue is there";
    cupsFreeDests(dest ? 1 : 0, dest);
    return InSentence(cupsLastErrorString());
}

// Why the server's socket cannot be reached, as the system words it.
QString ConnectFailure() {
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 0, nullptr);
    if (!http)
        return QStringLiteral("no connection made");
    const bool connected = httpReconnect2(http, 10000, nullptr) == 0;
    const int error = httpError(http);
    httpClose(http);
    EXPECT_FALSE(connected) << "the server is there";
    return QString::fromLocal8Bit(std::strerror(error));
}

struct TRefusalCase {
    const char* Name;
    std::function<void(std::optional<TPrintServer>& server, const QString& queue)> Refuse;
    // The reason as the message gives it, made of the server's or the
    // system's words once the refusal is in place.
    std::function<QString(const QString& queue)> Reason;
};

std::ostream& operator<<(std::ostream& out, const TRefusalCase& c) {
    return out << c.Name;
}

class RefusedPrint : public PrintFixture, public ::testing::WithParamInterface<TRefusalCase> {};

// What goes wrong between the dialog and the server is told in one message
// that names the printer and the server's reason; nothing else changes.
TEST_P(RefusedPrint, TellsThePrinterAndTheReasonAndChangesNothing) {
    ShowAndWait();
    OpenPopup("ProtocolHighlight1");
    QTest::keyClick(form.ProtocolBox, Qt::Key_Down);
    QString reason;
    PrintWith([&](QDialog* dialog) {
        GetParam().Refuse(server, Queue);
        reason = GetParam().Reason(Queue);
        dialog->accept();
    });
    ASSERT_FALSE(reason.isEmpty());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("could not be printed on \"%1\"").arg(Queue)))
        << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(reason))
        << messages[0].toStdString() << " lacks " << reason.toStdString();
    if (server) {
        EXPECT_TRUE(server->JobFiles().isEmpty());
    }
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.ProtocolBox->ItemIndex(), 1);
    EXPECT_TRUE(form._422Jumper->Closed());
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, RefusedPrint,
    ::testing::Values(
        TRefusalCase{
            "QueueNotAcceptingJobs",
            [](std::optional<TPrintServer>& server, const QString& queue) {
                server->Reject(queue, QStringLiteral("Out of paper"));
            },
            [](const QString& queue) { return JobRefusal(queue) + QStringLiteral(" (Out of paper)"); }},
        TRefusalCase{
            "PrinterGone",
            [](std::optional<TPrintServer>& server, const QString& queue) { server->RemoveQueue(queue); },
            QueueAbsence},
        TRefusalCase{
            "ServerGone", [](std::optional<TPrintServer>& server, const QString&) { server.reset(); },
            [](const QString&) { return QStringLiteral("cannot be reached (%1)").arg(ConnectFailure()); }}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PrintFixture, PrintsAgainOnceTheQueueTakesJobsAgain) {
    ShowAndWait();
    server->Reject(Queue, QStringLiteral("Out of paper"));
    PrintWith([](QDialog* dialog) { dialog->accept(); });
    ASSERT_EQ(messages.size(), 1);
    server->Accept(Queue);
    PrintWith([](QDialog* dialog) { dialog->accept(); });
    EXPECT_EQ(messages.size(), 1) << messages.join(u'\n').toStdString();
    ASSERT_TRUE(server->WaitForJobs(1));
    EXPECT_EQ(server->JobFiles().size(), 1);
}

TEST_F(PrintFixture, WithoutAnyPrinterSaysSoAndPointsToSaving) {
    ShowAndWait();
    server->RemoveQueue(Queue);
    FileCommand("&Print Settings Sheet...")->Action()->trigger();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("No printer is set up"))) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(QStringLiteral("Save Settings Sheet"))) << messages[0].toStdString();
    EXPECT_TRUE(form.findChildren<QDialog*>().isEmpty());
}

// The sheet goes to the server from memory: a temporary folder where no file
// can be made changes nothing, and the job is the whole sheet.
TEST_F(PrintFixture, SendsTheWholeSheetWithoutATemporaryFile) {
    const std::optional<QByteArray> temporary =
        qEnvironmentVariableIsSet("TMPDIR") ? std::optional(qgetenv("TMPDIR")) : std::nullopt;
    qputenv("TMPDIR", "/dev/null/no-folder");
    ShowAndWait();
    PrintWith([](QDialog* dialog) { dialog->accept(); });
    if (temporary)
        qputenv("TMPDIR", *temporary);
    else
        qunsetenv("TMPDIR");
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
    ASSERT_TRUE(server->WaitForJobs(1));
    const QString job = server->JobFiles().constFirst();
    EXPECT_EQ(PdfFile::Pages(job), 1);
    EXPECT_TRUE(PdfFile::Text(job).contains(QStringLiteral("factory.")))
        << "the table's last line is not in the job";
    // The queue's device holds what it printed: the whole job.
    EXPECT_TRUE(QTest::qWaitFor([&] { return server->Printed(Queue) == QFileInfo(job).size(); }, 20000))
        << server->Printed(Queue) << " bytes printed";
}

TEST_F(SettingsSheetFixture, WithoutItsPrintModulePrintSaysSoInOneMessage) {
    ShowAndWait();
    QTemporaryDir folder;
    const QString missing = folder.filePath(QString::fromUtf8(SettingsConfig::PrintModuleFile));
    PrintModuleLoader::SetPlace(missing);
    FileCommand("&Print Settings Sheet...")->Action()->trigger();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("cannot be printed"))) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(missing)) << messages[0].toStdString();
    EXPECT_TRUE(form.findChildren<QDialog*>().isEmpty());
}

// A file at the module's place that is not this program's print module: the
// message says why in a sentence of its own, with one full stop and no
// "Unknown error".
TEST_F(SettingsSheetFixture, AModuleThatIsNotThePrintModuleIsNamedWithAReadableReason) {
    ShowAndWait();
    QTemporaryDir folder;
    const QString text = folder.filePath(QString::fromUtf8(SettingsConfig::PrintModuleFile));
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a library\n");
    }
    const QString otherPlugin =
        QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms/libqoffscreen.so");
    const struct {
        const char* Name;
        QString Place;
        QString Reason;
    } cases[] = {
        {"a file that is no library", text, QString()},
        {"a plugin of another interface", otherPlugin, QStringLiteral("not this program's print module")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        if (!QFileInfo::exists(c.Place)) {
            ADD_FAILURE() << "missing " << c.Place.toStdString();
            continue;
        }
        messages.clear();
        PrintModuleLoader::SetPlace(c.Place);
        FileCommand("&Print Settings Sheet...")->Action()->trigger();
        ASSERT_EQ(messages.size(), 1);
        const QString first = messages[0].section(QStringLiteral("\n\n"), 0, 0);
        EXPECT_TRUE(first.contains(c.Place)) << first.toStdString();
        EXPECT_TRUE(first.contains(c.Reason)) << first.toStdString();
        EXPECT_TRUE(first.endsWith(u'.') && !first.endsWith(QStringLiteral(".."))) << first.toStdString();
        EXPECT_FALSE(first.contains(QStringLiteral("Unknown error"))) << first.toStdString();
        EXPECT_TRUE(form.findChildren<QDialog*>().isEmpty());
    }
    PrintModuleLoader::SetPlace(QStringLiteral(SETTINGS_PRINT_MODULE));
}

// Save into a FIFO that no one reads: the window would wait for a reader
// for good. One message says why and where to write it instead; the FIFO
// stays, and the window goes on.
TEST_F(SettingsSheetFixture, SaveIntoAFifoIsRefusedWithoutWaiting) {
    ShowAndWait();
    QTemporaryDir folder;
    const QString fifo = folder.filePath(QStringLiteral("pipe.pdf"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    SaveAs(fifo);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(fifo)) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(QStringLiteral("--sheet"))) << messages[0].toStdString();
    struct stat status = {};
    ASSERT_EQ(lstat(QFile::encodeName(fifo).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    EXPECT_TRUE(form.isVisible());
}

// Counts the events of one type that reach an object.
class EventCounter : public QObject {
public:
    EventCounter(QObject* object, QEvent::Type type) : m_type(type) { object->installEventFilter(this); }
    int Count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        Count += event->type() == m_type ? 1 : 0;
        return false;
    }

private:
    QEvent::Type m_type;
};

std::string StatesText(const QList<int>& states) {
    QStringList texts;
    for (const int state : states)
        texts << QString::number(state);
    return texts.join(QStringLiteral(", ")).toStdString();
}

// Escape, as a user presses it on the dialog in front: the dialog is made the
// active window first, so that the key reaches it and not another.
void PressEscapeOn(QProgressDialog* progress) {
    progress->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(progress)) << "the progress dialog is not the active window";
    QTest::keyClick(progress, Qt::Key_Escape);
}

// A print server that stops answering, breaks off or is slow, with a wait
// for its answers that a test can sit out, and a proxy between the program
// and the server where a test needs the link to break or to be slow.
class PrintFaultFixture : public PrintFixture {
protected:
    static constexpr std::chrono::milliseconds Wait{3000};

    PrintFaultFixture() { PrintServerWait::SetWait(Wait); }
    ~PrintFaultFixture() override { PrintServerWait::SetWait(std::chrono::milliseconds(0)); }

    // The program's print server is the proxy to the tests' own.
    TSocketProxy& UseProxy() {
        proxy.emplace(server->Socket());
        qputenv("CUPS_SERVER", proxy->Path().toLocal8Bit());
        cupsSetServer(nullptr);
        return *proxy;
    }

    // The window shown, with the program's print server behind a link of
    // bytesPerSecond, so that an upload takes long enough to watch.
    void ShowOverASlowLink(int bytesPerSecond) {
        UseProxy().SetRate(bytesPerSecond);
        ShowAndWait();
    }

    // Whether progress comes to show some of the sheet sent.
    static bool UploadShows(const QProgressDialog* progress) {
        return QTest::qWaitFor([progress] { return progress->value() > 0; }, 20000);
    }

    // Runs step once, during the print, once its progress dialog shows some
    // of the sheet sent.
    void DuringTheUpload(const std::function<void(QProgressDialog*)>& step) {
        DuringProgress([step](QProgressDialog* progress) {
            EXPECT_TRUE(UploadShows(progress)) << "no upload shows";
            step(progress);
        });
    }

    // Runs step once, during the print, once its progress dialog shows.
    void DuringProgress(const std::function<void(QProgressDialog*)>& step) {
        m_look = [this, step] {
            auto* progress = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
            if (progress && progress->isVisible()) {
                progressShown = true;
                step(progress);
            } else {
                QTimer::singleShot(20, &m_lookOwner, m_look);
            }
        };
        QTimer::singleShot(0, &m_lookOwner, m_look);
    }

    // Saves a picture of the progress dialog where SETTINGS_PRINT_PROGRESS_SHOTS names a folder.
    static void Picture(QProgressDialog* progress, const char* name) {
        if (qEnvironmentVariableIsSet("SETTINGS_PRINT_PROGRESS_SHOTS"))
            progress->grab().save(QDir(qEnvironmentVariable("SETTINGS_PRINT_PROGRESS_SHOTS"))
                                      .filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
    }

    // Whether the server made a job and ends with each of its jobs
    // cancelled: the print got as far as a job, and the program cancelled it
    // rather than leaving it for the server to abort or keep.
    bool EveryJobCancelled() const {
        return QTest::qWaitFor(
            [this] {
                const QList<int> states = server->JobStates();
                return !states.isEmpty() && std::all_of(states.begin(), states.end(), [](int state) {
                    return state == IPP_JSTATE_CANCELED;
                });
            },
            20000);
    }

    // Whether every job the server knows has ended without printing: each
    // cancelled or aborted, none left to print, and nothing on the queue's
    // device.
    bool EveryJobEndedUnprinted(int jobs) const {
        return QTest::qWaitFor(
            [&] {
                const QList<int> states = server->JobStates();
                return states.size() == jobs && std::all_of(states.begin(), states.end(), [](int state) {
                           return state == IPP_JSTATE_CANCELED || state == IPP_JSTATE_ABORTED;
                       });
            },
            20000);
    }

    std::optional<TSocketProxy> proxy;
    bool progressShown = false;

private:
    std::function<void()> m_look;
    // Ends a look that never found its dialog with the test, before m_look goes.
    QObject m_lookOwner;
};

// The server stops once the print dialog is closed: the window goes on
// repainting and the progress dialog takes keys and shows how long the server
// has been silent; after the wait one message names the printer and says
// that the server does not answer; once the server goes on, it holds no job
// of that print and takes the next one.
TEST_F(PrintFaultFixture, AServerThatStopsAnsweringEndsInOneMessageAfterTheWaitWhileTheWindowGoesOn) {
    ShowAndWait();
    EventCounter paints(&form, QEvent::Paint);
    QElapsedTimer waited;
    DuringProgress([&](QProgressDialog* progress) {
        EXPECT_EQ(progress->parentWidget(), &form);
        EXPECT_EQ(progress->windowModality(), Qt::WindowModal);
        const int painted = paints.Count;
        form.update();
        EXPECT_TRUE(QTest::qWaitFor([&] { return paints.Count > painted; }, 10000))
            << "the window did not repaint";
        QWidget* focus = progress->focusWidget() ? progress->focusWidget() : progress;
        EventCounter keys(focus, QEvent::KeyPress);
        QTest::keyClick(progress->windowHandle(), Qt::Key_Tab);
        EXPECT_EQ(keys.Count, 1) << "the progress dialog took no key";
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return progress->labelText().contains(QStringLiteral("not answered")); }, 10000))
            << progress->labelText().toStdString();
        Picture(progress, "hung");
    });
    PrintWith([&](QDialog* dialog) {
        dialog->accept();
        server->Stop();
        waited.start();
    });
    EXPECT_TRUE(progressShown);
    EXPECT_GE(waited.elapsed(), Wait.count()) << "the message came before the wait was over";
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("could not be printed on \"%1\"").arg(Queue)))
        << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(QStringLiteral("does not answer"))) << messages[0].toStdString();

    server->Continue();
    messages.clear();
    PrintWith([](QDialog* dialog) { dialog->accept(); });
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
    ASSERT_TRUE(server->WaitForJobs(1));
    EXPECT_EQ(server->Jobs().size(), 1) << "the stopped print left a job";
    EXPECT_TRUE(QTest::qWaitFor([this] { return server->ActiveJobs().isEmpty(); }, 20000));
}

// The server stops before the print command: the window goes on repainting
// and taking keys while the program asks the server for its printers, and
// after the wait one message says that the server does not answer. No print
// dialog opens, and the server holds no job once it goes on.
TEST_F(PrintFaultFixture, AServerStoppedBeforeThePrintCommandEndsInOneMessageWhileTheWindowGoesOn) {
    ShowAndWait();
    EventCounter paints(&form, QEvent::Paint);
    QWidget* focus = form.focusWidget() ? form.focusWidget() : &form;
    EventCounter keys(focus, QEvent::KeyPress);
    bool repainted = false;
    bool dialogOpened = false;
    QObject watch;
    // Runs as soon as events are handled during the command.
    QTimer::singleShot(0, &watch, [&] {
        const int painted = paints.Count;
        form.update();
        repainted = QTest::qWaitFor([&] { return paints.Count > painted; }, 1000);
        QTest::keyClick(focus, Qt::Key_Shift);
    });
    std::function<void()> look = [&] {
        if (QDialog* dialog = PrintDialog()) {
            dialogOpened = true;
            dialog->reject();
        }
        QTimer::singleShot(20, &watch, look);
    };
    QTimer::singleShot(0, &watch, look);
    server->Stop();
    QElapsedTimer waited;
    waited.start();
    FileCommand("&Print Settings Sheet...")->Action()->trigger();
    EXPECT_TRUE(repainted) << "the window did not repaint within a second";
    EXPECT_EQ(keys.Count, 1) << "the window took no key";
    EXPECT_GE(waited.elapsed(), Wait.count()) << "the message came before the wait was over";
    EXPECT_FALSE(dialogOpened);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("does not answer"))) << messages[0].toStdString();
    server->Continue();
    EXPECT_TRUE(server->Jobs().isEmpty());
}

// When the server stops during a print.
enum class TStopMoment { WhileTheDialogIsOpen, AtPrint, DuringTheUpload, BeforeTheAnswer };

struct TStopCase {
    const char* Name;
    TStopMoment Moment;
};

std::ostream& operator<<(std::ostream& out, const TStopCase& c) {
    return out << c.Name;
}

class StoppedServer : public PrintFaultFixture, public ::testing::WithParamInterface<TStopCase> {};

// The server stops at one moment of the print: the window repaints within a
// second and the dialog in front takes keys; after the wait one message says
// that the server does not answer; once the server goes on, no job of the
// print is left to print and the printer printed nothing.
TEST_P(StoppedServer, TheWindowGoesOnAndOneMessageFollowsTheWait) {
    const TStopMoment moment = GetParam().Moment;
    const bool inUpload = moment == TStopMoment::DuringTheUpload || moment == TStopMoment::BeforeTheAnswer;
    if (inUpload)
        UseProxy().SetRate(128 * 1024);
    ShowAndWait();
    EventCounter paints(&form, QEvent::Paint);
    QElapsedTimer sinceStop;
    const auto stop = [&] {
        server->Stop();
        sinceStop.start();
    };
    DuringProgress([&](QProgressDialog* progress) {
        if (moment == TStopMoment::DuringTheUpload) {
            ASSERT_TRUE(UploadShows(progress)) << "no upload shows";
            stop();
        } else if (moment == TStopMoment::BeforeTheAnswer) {
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return progress->maximum() > 0 && progress->value() == progress->maximum(); }, 20000))
                << "the upload did not end";
            stop();
        }
        const int painted = paints.Count;
        form.update();
        EXPECT_TRUE(QTest::qWaitFor([&] { return paints.Count > painted; }, 1000))
            << "the window did not repaint within a second";
        QWidget* focus = progress->focusWidget() ? progress->focusWidget() : progress;
        EventCounter keys(focus, QEvent::KeyPress);
        QTest::keyClick(focus, Qt::Key_Shift);
        EXPECT_EQ(keys.Count, 1) << "the progress dialog took no key";
    });
    PrintWith([&](QDialog* dialog) {
        if (moment == TStopMoment::WhileTheDialogIsOpen) {
            stop();
            ChoosePage(dialog, QStringLiteral("Letter"), true);
            auto* copies = dialog->findChild<QSpinBox*>(QStringLiteral("copies"));
            ASSERT_TRUE(copies);
            copies->setFocus();
            QTest::keyClick(copies, Qt::Key_Up);
            EXPECT_EQ(copies->value(), 2) << "the dialog took no key";
        } else if (moment == TStopMoment::AtPrint) {
            stop();
        }
        dialog->accept();
    });
    EXPECT_TRUE(progressShown);
    ASSERT_EQ(messages.size(), 1) << messages.join(u'\n').toStdString();
    EXPECT_TRUE(messages[0].contains(QStringLiteral("does not answer"))) << messages[0].toStdString();
    EXPECT_GE(sinceStop.elapsed(), Wait.count()) << "the message came before the wait was over";
    server->Continue();
    EXPECT_TRUE(QTest::qWaitFor([this] { return server->ActiveJobs().isEmpty(); }, 20000))
        << "job states: " << StatesText(server->JobStates());
    if (inUpload) {
        EXPECT_TRUE(EveryJobEndedUnprinted(1)) << "job states: " << StatesText(server->JobStates());
    }
    EXPECT_EQ(server->Printed(Queue), 0);
}

INSTANTIATE_TEST_SUITE_P(Moments, StoppedServer,
                         ::testing::Values(TStopCase{"WhileTheDialogIsOpen",
                                                     TStopMoment::WhileTheDialogIsOpen},
                                           TStopCase{"AtPrint", TStopMoment::AtPrint},
                                           TStopCase{"DuringTheUpload", TStopMoment::DuringTheUpload},
                                           TStopCase{"BeforeTheAnswer", TStopMoment::BeforeTheAnswer}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The link breaks in the middle of the upload: the message gives the
// system's reason, never "Success", and the job that was made is cancelled.
TEST_F(PrintFaultFixture, ALinkThatBreaksDuringTheUploadNamesTheSystemsReasonAndLeavesNoJob) {
    UseProxy().BreakAfter(96 * 1024);
    ShowAndWait();
    PrintWith([](QDialog* dialog) { dialog->accept(); });
    ASSERT_EQ(proxy->Broken(), 1) << "the upload never came to the break";
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("could not be printed on \"%1\"").arg(Queue)))
        << messages[0].toStdString();
    EXPECT_FALSE(messages[0].contains(QString::fromLocal8Bit(std::strerror(0)))) << messages[0].toStdString();
    const QStringList reasons = {QString::fromLocal8Bit(std::strerror(EPIPE)),
                                 QString::fromLocal8Bit(std::strerror(ECONNRESET))};
    EXPECT_TRUE(std::any_of(reasons.begin(), reasons.end(),
                            [&](const QString& r) { return messages[0].contains(r); }))
        << messages[0].toStdString() << " names none of " << reasons.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(EveryJobCancelled()) << "job states: " << StatesText(server->JobStates());
}

// Over a slow link the progress dialog shows how much of the sheet has gone;
// the sheet arrives whole.
TEST_F(PrintFaultFixture, ASlowLinkShowsTheUploadGoingAndPrintsTheWholeSheet) {
    ShowOverASlowLink(160 * 1024);
    DuringTheUpload([&](QProgressDialog* progress) {
        EXPECT_GT(progress->maximum(), progress->value());
        EXPECT_TRUE(progress->labelText().contains(QStringLiteral("\"%1\"").arg(Queue)))
            << progress->labelText().toStdString();
        Picture(progress, "slow");
    });
    PrintWith([](QDialog* dialog) { dialog->accept(); });
    EXPECT_TRUE(progressShown);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
    ASSERT_TRUE(server->WaitForJobs(1));
    EXPECT_EQ(PdfFile::Pages(server->JobFiles().constFirst()), 1);
}

// Cancel in the progress dialog (Escape) ends the print with no message and
// no job left.
TEST_F(PrintFaultFixture, CancelInTheProgressDialogLeavesNoJob) {
    ShowOverASlowLink(32 * 1024);
    DuringTheUpload([&](QProgressDialog* progress) { PressEscapeOn(progress); });
    PrintWith([](QDialog* dialog) { dialog->accept(); });
    EXPECT_TRUE(progressShown);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
    EXPECT_TRUE(EveryJobCancelled()) << "job states: " << StatesText(server->JobStates());
}

// The ways a user ends the progress dialog.
struct TDialogEnd {
    const char* Name;
    std::function<void(QProgressDialog*)> End;
};

const TDialogEnd DialogEnds[] = {
    {"its Cancel button",
     [](QProgressDialog* progress) {
         auto* button = progress->findChild<QPushButton*>();
         ASSERT_TRUE(button);
         QTest::mouseClick(button, Qt::LeftButton);
     }},
    {"Escape", [](QProgressDialog* progress) { PressEscapeOn(progress); }},
    {"its close box", [](QProgressDialog* progress) { progress->windowHandle()->close(); }},
    {"rejecting it", [](QProgressDialog* progress) { progress->reject(); }},
};

// Where in the upload Cancel comes, by what the progress dialog shows sent.
struct TCancelPoint {
    const char* Name;
    std::function<bool(const QProgressDialog*)> Reached;
    // With every core of the machine busy meanwhile.
    bool Busy;
};

std::ostream& operator<<(std::ostream& out, const TCancelPoint& c) {
    return out << c.Name;
}

// How much of the sheet goes in one piece, in kB, as the print sends it.
constexpr int PieceKb = 16;

class CancelledPrint : public PrintFaultFixture, public ::testing::WithParamInterface<TCancelPoint> {
protected:
    // A busy machine may keep the server from answering for a while; only
    // the cancel is under test here.
    CancelledPrint() { PrintServerWait::SetWait(PrintServerWait::Longest); }

    void SetUp() override {
        PrintFaultFixture::SetUp();
        if (!GetParam().Busy)
            return;
        load.start(QStringLiteral("stress-ng"), {QStringLiteral("--cpu"), QStringLiteral("0"),
                                                 QStringLiteral("--timeout"), QStringLiteral("600s")});
        ASSERT_TRUE(load.waitForStarted()) << "stress-ng does not start; is the package stress-ng installed?";
    }
    void TearDown() override {
        if (load.state() != QProcess::NotRunning) {
            load.terminate();
            if (!load.waitForFinished(10000))
                load.kill();
            load.waitForFinished(10000);
        }
        PrintFaultFixture::TearDown();
    }

    QProcess load;
};

// Cancel during the upload, ten times, each time the progress dialog ended
// another way: every job ends cancelled or aborted on the server, and the
// printer prints nothing of any.
TEST_P(CancelledPrint, EndsEveryJobUnprintedAtAnyPointOfTheUpload) {
    ShowOverASlowLink(128 * 1024);
    for (int repetition = 0; repetition < 10; ++repetition) {
        const TDialogEnd& how = DialogEnds[repetition % std::size(DialogEnds)];
        SCOPED_TRACE(std::string("repetition ") + std::to_string(repetition) + ", ended by " + how.Name);
        progressShown = false;
        DuringProgress([&](QProgressDialog* progress) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return GetParam().Reached(progress); }, 30000))
                << "the upload did not come to the point: " << progress->value() << " of "
                << progress->maximum() << " kB";
            how.End(progress);
        });
        PrintWith([](QDialog* dialog) { dialog->accept(); });
        EXPECT_TRUE(progressShown);
        EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
        messages.clear();
        EXPECT_TRUE(EveryJobEndedUnprinted(repetition + 1))
            << "job states: " << StatesText(server->JobStates());
        EXPECT_EQ(server->Printed(Queue), 0) << "the printer printed a cancelled job";
        if (HasFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Points, CancelledPrint,
    ::testing::Values(
        TCancelPoint{"FirstPiece", [](const QProgressDialog* p) { return p->value() > 0; }, false},
        TCancelPoint{"Middle", [](const QProgressDialog* p) { return p->value() >= p->maximum() / 2; },
                     false},
        TCancelPoint{
            "LastPiece",
            [](const QProgressDialog* p) { return p->maximum() > 0 && p->value() >= p->maximum() - PieceKb; },
            false},
        TCancelPoint{"FirstPieceBusy", [](const QProgressDialog* p) { return p->value() > 0; }, true},
        TCancelPoint{"MiddleBusy", [](const QProgressDialog* p) { return p->value() >= p->maximum() / 2; },
                     true},
        TCancelPoint{
            "LastPieceBusy",
            [](const QProgressDialog* p) { return p->maximum() > 0 && p->value() >= p->maximum() - PieceKb; },
            true}),
    [](const auto& info) { return std::string(info.param.Name); });

struct TOwedCancelCase {
    const char* Name;
    // Whether the server goes on while the window waits for the cancel.
    bool ServerAnswers;
};

std::ostream& operator<<(std::ostream& out, const TOwedCancelCase& c) {
    return out << c.Name;
}

class QuitWithACancelOwed : public PrintFaultFixture,
                            public ::testing::WithParamInterface<TOwedCancelCase> {};

// The server stops during the upload: after the wait one message names the
// job that may stay. Closing the window then waits for the cancel with a
// dialog that says so; a server that answers meanwhile cancels the job and
// nothing more is said, one that does not is named in a second message. Once
// the server goes on, the job ends unprinted either way.
TEST_P(QuitWithACancelOwed, WaitsForTheCancelOrNamesTheJob) {
    ShowOverASlowLink(64 * 1024);
    DuringTheUpload([&](QProgressDialog*) { server->Stop(); });
    PrintWith([](QDialog* dialog) { dialog->accept(); });
    ASSERT_TRUE(progressShown);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("does not answer"))) << messages[0].toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Job \\d+ may still be on the print server"))
                    .match(messages[0])
                    .hasMatch())
        << messages[0].toStdString();

    bool waitShown = false;
    QObject watch;
    std::function<void()> look = [&] {
        auto* wait = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
        if (wait && wait->isVisible() &&
            wait->labelText().contains(QStringLiteral("before the program ends"))) {
            waitShown = true;
            Picture(wait, "quitting");
            if (GetParam().ServerAnswers)
                server->Continue();
        } else {
            QTimer::singleShot(20, &watch, look);
        }
    };
    QTimer::singleShot(0, &watch, look);
    form.close();
    EXPECT_TRUE(waitShown) << "no dialog said what the close waits for";
    if (GetParam().ServerAnswers) {
        EXPECT_EQ(messages.size(), 1) << messages.join(u'\n').toStdString();
    } else {
        ASSERT_EQ(messages.size(), 2);
        EXPECT_TRUE(messages[1].contains(QStringLiteral("on \"%1\"").arg(Queue)))
            << messages[1].toStdString();
        EXPECT_TRUE(QRegularExpression(QStringLiteral("job \\d+ on")).match(messages[1]).hasMatch())
            << messages[1].toStdString();
        server->Continue();
    }
    EXPECT_TRUE(EveryJobEndedUnprinted(1)) << "job states: " << StatesText(server->JobStates());
    EXPECT_EQ(server->Printed(Queue), 0);
}

INSTANTIATE_TEST_SUITE_P(Servers, QuitWithACancelOwed,
                         ::testing::Values(TOwedCancelCase{"ServerAnswersDuringTheWait", true},
                                           TOwedCancelCase{"ServerStaysSilent", false}),
                         [](const auto& info) { return std::string(info.param.Name); });

// A queue's reason holds markup: the message box shows it as plain text,
// every character as it is.
TEST_F(PrintFixture, AReasonWithMarkupIsShownAsPlainText) {
    const QString markup = QStringLiteral("<h1 style=\"color:red\">CALL</h1><img src=\"x.png\">");
    server->Reject(Queue, markup);
    TApplication::SetMessageBoxHandler(nullptr);
    ShowAndWait();
    std::optional<Qt::TextFormat> format;
    QString text;
    std::function<void()> look = [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            format = box->textFormat();
            text = box->text();
            box->accept();
        } else {
            QTimer::singleShot(20, look);
        }
    };
    PrintWith([&](QDialog* dialog) {
        QTimer::singleShot(0, look);
        dialog->accept();
    });
    ASSERT_TRUE(format) << "no message box";
    EXPECT_EQ(*format, Qt::PlainText);
    EXPECT_TRUE(text.contains(markup)) << text.toStdString();
}

// A queue's reason of a thousand characters, among them a run of three
// hundred without a space: the message box fits on the screen, and the whole
// reason is in it.
TEST_F(PrintFixture, ALongReasonFitsOnTheScreenAndIsKeptWhole) {
    QString reason;
    while (reason.size() < 700)
        reason += QStringLiteral("The paper tray is empty and the cover is open. ");
    reason += QString(300, u'x');
    server->Reject(Queue, reason);
    TApplication::SetMessageBoxHandler(nullptr);
    ShowAndWait();
    std::optional<QRect> frame;
    QRect screen;
    QString whole;
    std::function<void()> look = [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box && box->isVisible()) {
            frame = box->frameGeometry();
            screen = box->screen()->availableGeometry();
            whole = box->text() + box->detailedText();
            box->accept();
        } else {
            QTimer::singleShot(20, look);
        }
    };
    PrintWith([&](QDialog* dialog) {
        QTimer::singleShot(0, look);
        dialog->accept();
    });
    ASSERT_TRUE(frame) << "no message box";
    EXPECT_LE(frame->width(), screen.width());
    EXPECT_LE(frame->height(), screen.height());
    EXPECT_TRUE(whole.contains(reason)) << whole.toStdString();
}

// "Print to File" in the dialog writes the page chosen there into the file.
TEST_F(PrintFixture, PrintToFileWritesTheChosenPageIntoTheFile) {
    ShowAndWait();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("printed.pdf"));
    PrintWith([&](QDialog* dialog) {
        auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
        auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
        ASSERT_TRUE(printers && file);
        printers->setCurrentIndex(printers->count() - 1);
        ASSERT_TRUE(printers->currentText().contains(QStringLiteral("File")))
            << printers->currentText().toStdString();
        file->setText(path);
        ChoosePage(dialog, QStringLiteral("Letter"), true);
        dialog->accept();
    });
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("printed.pdf")});
    EXPECT_EQ(PdfFile::Pages(path), 1);
    EXPECT_NEAR(PdfFile::PageSize(path).width(), 792, 1.0);
    EXPECT_TRUE(server->JobFiles().isEmpty());
}

// A printer that describes itself with papers the common list does not hold
// together, one of them of its own, and a default of its own.
const QByteArray CardPrinterPpd = R"ppd(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "CARDPRN.PPD"
*Manufacturer: "Bench"
*Product: "(Card Printer)"
*ModelName: "Bench Card Printer"
*ShortNickName: "Bench Card Printer"
*NickName: "Bench Card Printer"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: BenchCard
*PageSize A6/A6: "<</PageSize[297.6 419.5]>>setpagedevice"
*PageSize BenchCard/Bench Card: "<</PageSize[250 350]>>setpagedevice"
*PageSize Letter/US Letter: "<</PageSize[612 792]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: BenchCard
*PageRegion A6/A6: "<</PageSize[297.6 419.5]>>setpagedevice"
*PageRegion BenchCard/Bench Card: "<</PageSize[250 350]>>setpagedevice"
*PageRegion Letter/US Letter: "<</PageSize[612 792]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: BenchCard
*ImageableArea A6/A6: "0 0 297.6 419.5"
*ImageableArea BenchCard/Bench Card: "0 0 250 350"
*ImageableArea Letter/US Letter: "0 0 612 792"
*DefaultPaperDimension: BenchCard
*PaperDimension A6/A6: "297.6 419.5"
*PaperDimension BenchCard/Bench Card: "250 350"
*PaperDimension Letter/US Letter: "612 792"
*DefaultFont: Courier
*Font Courier: Standard "(001.000)" Standard ROM
)ppd";

const QString CardPrinter = QStringLiteral("card-printer");

QStringList Offered(const QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

// Whether the paper box has the answer it awaits, waiting for it at most
// the print server's wait and a margin.
bool PapersAnswered(const QComboBox* box) {
    return QTest::qWaitFor([box] { return !box->property("askingPapers").toBool(); },
                           int(PrintServerWait::Wait().count()) + 10000);
}

// The common papers, as the dialog offers them for a printer that reports
// none (the test's raw queues).
QStringList CommonPapers() {
    QStringList names;
    for (const QPageSize::PageSizeId id :
         {QPageSize::A4, QPageSize::Letter, QPageSize::Legal, QPageSize::A3, QPageSize::A5, QPageSize::B5,
          QPageSize::Executive, QPageSize::Tabloid})
        names << QPageSize::name(id);
    return names;
}

TEST_F(PrintFixture, OffersThePapersTheChosenPrinterReports) {
    server->AddQueueWithPpd(CardPrinter, CardPrinterPpd);
    ShowAndWait();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("card.pdf"));
    PrintWith([&](QDialog* dialog) {
        auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
        auto* papers = dialog->findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
        auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
        ASSERT_TRUE(printers && papers && file);
        ASSERT_EQ(printers->currentText(), Queue);
        ASSERT_TRUE(PapersAnswered(papers));
        EXPECT_EQ(Offered(papers), CommonPapers()) << "a raw queue reports no papers";
        printers->setCurrentIndex(printers->findText(CardPrinter));
        ASSERT_TRUE(PapersAnswered(papers));
        // A6 and Letter as Qt names them, the printer's own as the server
        // does (by its size: 250 x 350 pt), in the server's order.
        const QStringList offered = Offered(papers);
        ASSERT_EQ(offered.size(), 3) << offered.join(u',').toStdString();
        const qsizetype a6 = offered.indexOf(QPageSize::name(QPageSize::A6));
        const qsizetype letter = offered.indexOf(QPageSize::name(QPageSize::Letter));
        ASSERT_TRUE(a6 >= 0 && letter >= 0) << offered.join(u',').toStdString();
        const int own = int(3 - a6 - letter);
        EXPECT_TRUE(offered[own].contains(QStringLiteral("88")) &&
                    offered[own].contains(QStringLiteral("123")))
            << offered[own].toStdString();
        EXPECT_EQ(papers->currentIndex(), own) << "the printer's default paper starts";
        // Back to the raw queue: the common list again, keeping the paper
        // the user chose where it holds it.
        papers->setCurrentIndex(int(letter));
        Q_EMIT papers->activated(int(letter));
        printers->setCurrentIndex(printers->findText(Queue));
        ASSERT_TRUE(PapersAnswered(papers));
        EXPECT_EQ(Offered(papers), CommonPapers());
        EXPECT_EQ(papers->currentText(), QPageSize::name(QPageSize::Letter));
        // The printer's own paper, kept into Print to File, is the page's.
        printers->setCurrentIndex(printers->findText(CardPrinter));
        ASSERT_TRUE(PapersAnswered(papers));
        papers->setCurrentIndex(own);
        Q_EMIT papers->activated(own);
        printers->setCurrentIndex(printers->count() - 1);
        EXPECT_EQ(Offered(papers), CommonPapers() << offered[own]);
        EXPECT_EQ(papers->currentText(), offered[own]);
        file->setText(path);
        dialog->accept();
    });
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
    EXPECT_NEAR(PdfFile::PageSize(path).width(), 250, 1.0);
    EXPECT_NEAR(PdfFile::PageSize(path).height(), 350, 1.0);
}

// The server stops answering while the dialog asks for a printer's papers:
// the dialog goes on taking keys, and after the wait offers the common list.
TEST_F(PrintFaultFixture, AServerThatStopsWhilePapersAreAskedLeavesTheCommonList) {
    server->AddQueueWithPpd(CardPrinter, CardPrinterPpd);
    ShowAndWait();
    PrintWith([&](QDialog* dialog) {
        auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
        auto* papers = dialog->findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
        auto* copies = dialog->findChild<QSpinBox*>(QStringLiteral("copies"));
        ASSERT_TRUE(printers && papers && copies);
        ASSERT_TRUE(PapersAnswered(papers));
        server->Stop();
        printers->setCurrentIndex(printers->findText(CardPrinter));
        EXPECT_TRUE(papers->property("askingPapers").toBool()) << "the choice waited for the server";
        // A key posted as the window system does is taken while the server is silent.
        copies->setFocus();
        QCoreApplication::postEvent(copies, new QKeyEvent(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier));
        EXPECT_TRUE(QTest::qWaitFor([&] { return copies->value() == 2; }, 5000));
        ASSERT_TRUE(PapersAnswered(papers));
        EXPECT_EQ(Offered(papers), CommonPapers());
        server->Continue();
        dialog->reject();
    });
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
}

// A file system that stops answering once the save's temporary file exists,
// until the test lets it go on: the save's thread waits in the file's hook
// as it would in a write to a hung network share. What the hook shares with
// the thread lives as long as either needs it.
class THeldWrite {
public:
    THeldWrite() {
        WholeFile::SetTemporaryFileHook([state = m_state] {
            std::unique_lock lock(state->Mutex);
            state->Held = true;
            state->Changed.wait(lock, [&] { return state->Released; });
            state->Passed = true;
        });
    }
    // Lets the write go on and, once it has left the hook, takes the hook away.
    ~THeldWrite() {
        Release();
        EXPECT_TRUE(QTest::qWaitFor([this] { return !Held() || Passed(); }, 30000)) << "the write stays held";
        WholeFile::SetTemporaryFileHook(nullptr);
    }
    THeldWrite(const THeldWrite&) = delete;
    THeldWrite& operator=(const THeldWrite&) = delete;

    bool Held() const {
        const std::lock_guard lock(m_state->Mutex);
        return m_state->Held;
    }
    bool Passed() const {
        const std::lock_guard lock(m_state->Mutex);
        return m_state->Passed;
    }
    // Whether the save's thread waits in the hook now.
    bool Holding() const { return Held() && !Passed(); }
    void Release() {
        const std::lock_guard lock(m_state->Mutex);
        m_state->Released = true;
        m_state->Changed.notify_all();
    }

private:
    struct TState {
        mutable std::mutex Mutex;
        std::condition_variable Changed;
        bool Held = false;
        bool Released = false;
        bool Passed = false;
    };
    std::shared_ptr<TState> m_state = std::make_shared<TState>();
};

// Saves whose file system stops answering, with a look at the save's
// progress dialog and the moments it shows.
class HeldSaveFixture : public SettingsSheetFixture {
protected:
    QStringList Entries() const {
        return QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }
    QByteArray Contents(const QString& path) const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // File, Save Settings Sheet... into path; runs step once, on the save's
    // progress dialog, once it shows.
    void SaveWithProgress(const QString& path, const std::function<void(QProgressDialog*)>& step) {
        m_look = [this, step] {
            auto* progress = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
            if (progress && progress->isVisible()) {
                progressAfter = accepted.elapsed();
                step(progress);
            } else {
                QTimer::singleShot(20, &m_lookOwner, m_look);
            }
        };
        QObject watch; // ends the look with the command
        std::function<void()> confirm = [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box && box->button(QMessageBox::Yes))
                box->button(QMessageBox::Yes)->click();
            else
                QTimer::singleShot(10, &watch, confirm);
        };
        WithDialog<QFileDialog>([this] { FileCommand("&Save Settings Sheet...")->Action()->trigger(); },
                                [&](QFileDialog* dialog) {
                                    dialog->selectFile(path);
                                    QTimer::singleShot(0, &watch, confirm);
                                    QTimer::singleShot(0, &m_lookOwner, m_look);
                                    accepted.start();
                                    static_cast<QDialog*>(dialog)->accept();
                                });
    }

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("keep.pdf"));
    const QByteArray old = QByteArrayLiteral("previous sheet\n");
    QElapsedTimer accepted;
    // How long after the file dialog's accept the progress showed; -1 where it did not.
    qint64 progressAfter = -1;

private:
    std::function<void()> m_look;
    QObject m_lookOwner;
};

struct THeldCancelCase {
    const char* Name;
    // Of DialogEnds.
    int End;
    bool Existing;
};

std::ostream& operator<<(std::ostream& out, const THeldCancelCase& c) {
    return out << c.Name;
}

class HeldSaveCancel : public HeldSaveFixture, public ::testing::WithParamInterface<THeldCancelCase> {};

// The file system stops answering during the save: after half a second the
// progress dialog names the file while the window goes on painting; ending
// the dialog any way frees the window at once, though the write still
// waits. Once the file system answers, the old file is as it was (or there
// is none), no temporary file is left, and nothing was said.
TEST_P(HeldSaveCancel, FreesTheWindowAtOnceAndLeavesTheFolderAsItWas) {
    ShowAndWait();
    if (GetParam().Existing) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    const QStringList before = Entries();
    std::optional<THeldWrite> held{std::in_place};
    EventCounter paints(&form, QEvent::Paint);
    bool painted = false;
    QString label;
    SaveWithProgress(path, [&](QProgressDialog* progress) {
        EXPECT_TRUE(held->Holding());
        label = progress->labelText();
        if (qEnvironmentVariableIsSet("SETTINGS_SAVE_PROGRESS_SHOTS"))
            progress->grab().save(
                QDir(qEnvironmentVariable("SETTINGS_SAVE_PROGRESS_SHOTS"))
                    .filePath(QString::fromLatin1(GetParam().Name) + QStringLiteral(".png")));
        const int paintsBefore = paints.Count;
        form.update();
        painted = QTest::qWaitFor([&] { return paints.Count > paintsBefore; }, 10000);
        DialogEnds[GetParam().End].End(progress);
    });
    EXPECT_TRUE(held->Holding()) << "the window waited for the write";
    ASSERT_GE(progressAfter, 0) << "no progress dialog showed";
    EXPECT_GE(progressAfter, TBackgroundSave::ShowAfter.count());
    EXPECT_TRUE(painted) << "the window did not paint while the write was held";
    EXPECT_EQ(label, QStringLiteral("Saving the settings sheet to \"%1\"...").arg(path));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();

    held.reset();
    EXPECT_TRUE(QTest::qWaitFor([&] { return Entries() == before; }, 20000))
        << Entries().join(u' ').toStdString();
    if (GetParam().Existing) {
        EXPECT_EQ(Contents(path), old);
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Ends, HeldSaveCancel,
                         ::testing::Values(THeldCancelCase{"CancelButtonNew", 0, false},
                                           THeldCancelCase{"EscapeExisting", 1, true},
                                           THeldCancelCase{"CloseBoxExisting", 2, true},
                                           THeldCancelCase{"RejectedNew", 3, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

// A save that ends quickly shows no progress dialog, and a slow one that
// goes on once the file system answers writes the whole sheet.
TEST_F(HeldSaveFixture, ASlowSaveThatGoesOnWritesTheSheet) {
    ShowAndWait();
    SaveWithProgress(path, [](QProgressDialog*) {});
    EXPECT_TRUE(Contents(path).startsWith("%PDF-"));
    // A busy machine may make even a quick save take longer than that.
    EXPECT_TRUE(progressAfter < 0 || progressAfter >= TBackgroundSave::ShowAfter.count()) << progressAfter;
    progressAfter = -1;
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    THeldWrite held;
    SaveWithProgress(path, [&](QProgressDialog*) { held.Release(); });
    EXPECT_GE(progressAfter, TBackgroundSave::ShowAfter.count());
    EXPECT_EQ(PdfFile::Pages(path), 1);
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("keep.pdf")});
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
}

// A slow save that then fails (the disk is full) is told as any failed save
// is, once the progress dialog has gone.
TEST_F(HeldSaveFixture, ASlowSaveThatFailsTellsWhyOnce) {
    ShowAndWait();
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    const QStringList before = Entries();
    {
        const TFileSizeLimit limit(0);
        THeldWrite held;
        SaveWithProgress(path, [&](QProgressDialog*) {
            EXPECT_TRUE(messages.isEmpty());
            held.Release();
        });
    }
    EXPECT_GE(progressAfter, 0) << "no progress dialog showed";
    ASSERT_EQ(messages.size(), 1) << messages.join(u'\n').toStdString();
    EXPECT_EQ(messages[0], SheetFile::Failure(path, SystemReason(EFBIG)));
    EXPECT_EQ(Entries(), before);
    EXPECT_EQ(Contents(path), old);
}

// A cancelled save whose write still waits holds nothing up: the window
// closes at once, with no word of the save, and once the file system
// answers the old file is as it was.
TEST_F(HeldSaveFixture, ClosingAfterACancelDoesNotWaitForTheHeldWrite) {
    ShowAndWait();
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    const QStringList before = Entries();
    std::optional<THeldWrite> held{std::in_place};
    SaveWithProgress(path, DialogEnds[0].End);
    ASSERT_GE(progressAfter, 0) << "no progress dialog showed";
    form.close();
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(held->Holding());
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
    held.reset();
    EXPECT_TRUE(QTest::qWaitFor([&] { return Entries() == before; }, 20000))
        << Entries().join(u' ').toStdString();
    EXPECT_EQ(Contents(path), old);
}

struct TQuitCase {
    const char* Name;
    // Whether the file system answers while the close waits; else the user
    // ends the wait with Quit Now.
    bool Answers;
};

std::ostream& operator<<(std::ostream& out, const TQuitCase& c) {
    return out << c.Name;
}

class QuitDuringASave : public HeldSaveFixture, public ::testing::WithParamInterface<TQuitCase> {};

// The window closes while a save's write waits, as the end of a session
// closes it: the close waits for the save, with a dialog that says so. A
// file system that answers meanwhile gets the whole sheet and nothing is
// said; Quit Now cancels the save, a message names the file, and once the
// file system answers the old file is as it was.
TEST_P(QuitDuringASave, WaitsForTheSaveOrNamesTheFile) {
    ShowAndWait();
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    const QStringList before = Entries();
    std::optional<THeldWrite> held{std::in_place};
    QString waitLabel;
    QObject watch;
    std::function<void()> look = [&] {
        auto* wait = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
        if (wait && wait->isVisible() &&
            wait->labelText().contains(QStringLiteral("before the program ends"))) {
            waitLabel = wait->labelText();
            if (GetParam().Answers) {
                held->Release();
            } else {
                auto* button = wait->findChild<QPushButton*>();
                ASSERT_TRUE(button);
                QTest::mouseClick(button, Qt::LeftButton);
            }
        } else {
            QTimer::singleShot(20, &watch, look);
        }
    };
    SaveWithProgress(path, [&](QProgressDialog*) {
        QTimer::singleShot(0, &watch, look);
        form.close();
    });
    EXPECT_TRUE(waitLabel.contains(path)) << "no dialog said what the close waits for";
    EXPECT_FALSE(form.isVisible());
    if (GetParam().Answers) {
        EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
        EXPECT_EQ(PdfFile::Pages(path), 1);
        return;
    }
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(u'"' + path + u'"')) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(QStringLiteral("may not have been saved"))) << messages[0].toStdString();
    held.reset();
    EXPECT_TRUE(QTest::qWaitFor([&] { return Entries() == before; }, 20000))
        << Entries().join(u' ').toStdString();
    EXPECT_EQ(Contents(path), old);
}

INSTANTIATE_TEST_SUITE_P(FileSystems, QuitDuringASave,
                         ::testing::Values(TQuitCase{"AnswersDuringTheWait", true},
                                           TQuitCase{"QuitNow", false}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Print to File goes the same way: a file system that stops answering shows
// the save's progress, and a cancel frees the window and leaves no file.
TEST_F(PrintFixture, PrintToFileOnAHeldFileSystemCanBeCancelled) {
    ShowAndWait();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("printed.pdf"));
    std::optional<THeldWrite> held{std::in_place};
    QString label;
    QObject watch;
    std::function<void()> look = [&] {
        auto* progress = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
        if (progress && progress->isVisible()) {
            label = progress->labelText();
            // Its own cancel slot hides it without a signal.
            progress->cancel();
        } else {
            QTimer::singleShot(20, &watch, look);
        }
    };
    PrintWith([&](QDialog* dialog) {
        auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
        auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
        ASSERT_TRUE(printers && file);
        printers->setCurrentIndex(printers->count() - 1);
        file->setText(path);
        QTimer::singleShot(0, &watch, look);
        dialog->accept();
    });
    EXPECT_EQ(label, QStringLiteral("Saving the settings sheet to \"%1\"...").arg(path));
    EXPECT_TRUE(held->Holding()) << "the window waited for the write";
    held.reset();
    EXPECT_TRUE(QTest::qWaitFor([&] { return QDir(folder.path()).isEmpty(); }, 20000))
        << QDir(folder.path())
               .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
               .join(u' ')
               .toStdString();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
    EXPECT_TRUE(server->JobFiles().isEmpty());
}

} // namespace
