#include "SupporterTestSupport.h"

#include "SetupCtrls/TPCIForm.h"
#include "SetupCtrls/TTwoJumper.h"
#include "driver/LLTALDRV.h"
#include "platform/TComboBox.h"
#include "platform/TCustomControl.h"
#include "platform/TFormReader.h"
#include "platform/TJPEGImage.h"
#include "platform/TLabel.h"
#include "platform/TMainMenu.h"
#include "platform/TMenuItem.h"
#include "template/FormClasses.h"

#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

// CTest runs this suite with the stub driver library that lacks WDGPet: it
// reports the cards in TALDRV_STUB_CARDS.

namespace {

// --- A handler that throws, at each kind of entry point of the event loop -----------

// A shown main window with a combo box, a jumper on a windowed host and a
// menu command. Message boxes are recorded; every handler under test counts
// its calls and throws on the first.
class FaultsFixture : public ::testing::Test {
public:
    FaultsFixture() {
        host.SetCaption(QStringLiteral("Faults"));
        host.resize(400, 300);
        box = new TComboBox(&host, host.ClientArea());
        box->SetItems({QStringLiteral("1X"), QStringLiteral("4X")});
        box->setGeometry(10, 10, 120, 22);
        panel = new TCustomControl(&host, host.ClientArea());
        panel->setGeometry(10, 50, 100, 60);
        jumper = new TTwoJumper(&host);
        jumper->SetParentControl(panel);
        jumper->SetBounds(10, 10, 30, 20);
        auto* menu = new TMainMenu(&host);
        tools = new TMenuItem(&host);
        tools->SetCaption(QStringLiteral("&Tools"));
        command = new TMenuItem(&host);
        command->SetCaption(QStringLiteral("&Fail"));
        tools->Add(command);
        menu->Add(tools);
        host.SetMenu(menu);
        TApplication::SetMessageBoxHandler([this](const TMessageBoxRequest& request) {
            boxes.push_back(request);
            return QMessageBox::Ok;
        });
        host.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&host));
    }

    ~FaultsFixture() override {
        TApplication::Instance()->SetOnIdle(nullptr);
        TApplication::SetMessageBoxHandler(nullptr);
    }

    void HandlerRan() {
        if (++calls == 1)
            throw std::runtime_error("The handler failed.");
    }
    TNotifyEvent ThrowingHandler() {
        return [this](TComponent*) { HandlerRan(); };
    }

    TForm host{nullptr};
    TComboBox* box;
    TCustomControl* panel;
    TTwoJumper* jumper;
    TMenuItem* tools;
    TMenuItem* command;
    std::unique_ptr<TMessageWindow> messageWindow;
    std::vector<TMessageBoxRequest> boxes;
    int calls = 0;
};

struct TEntryPointCase {
    const char* name;
    // Binds the fixture's throwing handler to the entry point.
    void (*arm)(FaultsFixture& f);
    // What the user does to reach it once (nothing for the idle event and the timer).
    void (*trigger)(FaultsFixture& f);
};

void ArmBox(FaultsFixture& f) {
    f.box->OnChange = f.ThrowingHandler();
}

void ArmJumper(FaultsFixture& f) {
    f.jumper->OnClick = f.ThrowingHandler();
}

void ArmCommand(FaultsFixture& f) {
    f.command->OnClick = f.ThrowingHandler();
}

void ArmIdle(FaultsFixture& f) {
    TApplication::Instance()->SetOnIdle([&f](TApplication*, bool&) { f.HandlerRan(); });
}

void ArmTimer(FaultsFixture& f) {
    f.messageWindow = std::make_unique<TMessageWindow>([&f](int) { f.HandlerRan(); });
    ASSERT_TRUE(f.messageWindow->SetTimer(1, 10));
}

void TypeIntoBox(FaultsFixture& f) {
    QTest::keyClick(f.box, Qt::Key_X);
}

void PickWithTheKeyboard(FaultsFixture& f) {
    f.box->setFocus();
    QTest::keyClick(f.box, f.box->ItemIndex() < f.box->count() - 1 ? Qt::Key_Down : Qt::Key_Up);
}

void ClickJumper(FaultsFixture& f) {
    QTest::mouseClick(f.panel, Qt::LeftButton, {}, f.jumper->BoundsRect().center());
}

// Alt+T opens the Tools menu, F chooses its command.
void ChooseCommand(FaultsFixture& f) {
    QTest::keyClick(&f.host, Qt::Key_T, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.tools->SubMenu()->isVisible(); }));
    QTest::keyClick(f.tools->SubMenu(), Qt::Key_F);
}

void Nothing(FaultsFixture&) {}

class ThrowingHandlerTest : public FaultsFixture, public ::testing::WithParamInterface<TEntryPointCase> {};

TEST_P(ThrowingHandlerTest, ReachesTheErrorReportAndTheNextEventStillWorks) {
    GetParam().arm(*this);

    GetParam().trigger(*this);
    ASSERT_TRUE(RunLoopUntil([&] { return calls >= 1; }));

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text, QStringLiteral("The handler failed."));
    EXPECT_EQ(boxes[0].Icon, QMessageBox::Critical);
    EXPECT_EQ(boxes[0].Caption, QStringLiteral("Faults"));

    GetParam().trigger(*this);
    ASSERT_TRUE(RunLoopUntil([&] { return calls >= 2; }));
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(host.isVisible());
}

const TEntryPointCase EntryPointCases[] = {
    {"ComboBoxTyping", ArmBox, TypeIntoBox}, {"ComboBoxPick", ArmBox, PickWithTheKeyboard},
    {"JumperClick", ArmJumper, ClickJumper}, {"MenuCommand", ArmCommand, ChooseCommand},
    {"IdleHandler", ArmIdle, Nothing},       {"TimerTick", ArmTimer, Nothing},
};

INSTANTIATE_TEST_SUITE_P(EntryPoints, ThrowingHandlerTest, ::testing::ValuesIn(EntryPointCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FaultsFixture, AControlChangesItsStateBeforeItsFailingEvent) {
    jumper->OnClick = ThrowingHandler();

    ClickJumper(*this);

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(jumper->Closed());
}

// A real error report runs its own event loop until the user answers it.
// Meanwhile the failing idle handler must not run again and stack up reports.
TEST_F(FaultsFixture, AnIdleHandlerThatAlwaysFailsOpensOneReportAtATime) {
    int depth = 0;
    int deepest = 0;
    TApplication::SetMessageBoxHandler([&](const TMessageBoxRequest& request) {
        boxes.push_back(request);
        deepest = std::max(deepest, ++depth);
        if (depth == 1) {
            // The report's own loop runs for a while: the idle handler gets
            // its chances, and must take none of them.
            const int callsBefore = calls;
            EXPECT_FALSE(RunLoopUntil([&] { return calls > callsBefore; }, 300))
                << "the failing idle handler ran again while its report was open";
        }
        --depth;
        return QMessageBox::Ok;
    });
    TApplication::Instance()->SetOnIdle([&](TApplication*, bool&) {
        ++calls;
        throw std::runtime_error("The handler failed.");
    });

    ASSERT_TRUE(RunLoopUntil([&] { return boxes.size() >= 2; }));

    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(calls, 2) << "once per report";
}

// --- A corrupt form description or photograph ------------------------------------------

QByteArray ProgramDescription() {
    QFile file(QStringLiteral(":/template/MainForm.xml"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    // Read into a plain form: the main window's class reads the description itself.
    return file.readAll().replace("class=\"TMainForm\"", "class=\"TForm\"");
}

struct TCorruptionCase {
    const char* name;
    QByteArray (*corrupt)(QByteArray description);
    // How the message begins (the form reader names the line) and ends.
    const char* begins;
    const char* ends;
};

class CorruptDescriptionTest : public ::testing::TestWithParam<TCorruptionCase> {
protected:
    static void SetUpTestSuite() { RegisterFormClasses(); }

    // The error that reading description into a fresh form raises.
    static std::string ErrorOf(const QByteArray& description) {
        TForm form(nullptr);
        const auto handlers = [](const QString&) -> TNotifyEvent { return [](TComponent*) {}; };
        try {
            TFormReader::Read(description, form, handlers);
        } catch (const std::exception& error) {
            return error.what();
        }
        return "no error";
    }
};

TEST_P(CorruptDescriptionTest, RaisesAnErrorThatSaysWhatIsWrong) {
    const std::string error = ErrorOf(GetParam().corrupt(ProgramDescription()));
    EXPECT_TRUE(error.starts_with(GetParam().begins)) << error;
    EXPECT_TRUE(error.ends_with(GetParam().ends)) << error;
}

const TCorruptionCase CorruptionCases[] = {
    {"Intact", [](QByteArray d) { return d; }, "no error", "no error"},
    {"PhotographNotAJpeg",
     [](QByteArray d) { return d.replace(":/template/board.jpg", ":/template/Settings.png"); },
     "The picture cannot be shown: ", "Not a JPEG file: starts with 0x89 0x50."},
    {"CutShort", [](QByteArray d) { return d.left(d.indexOf("<object class=\"TRadioPanel\"") + 30); },
     "Form description, line ", ": Premature end of document."},
    {"UnknownClass",
     [](QByteArray d) { return d.replace("class=\"TThreeJumper\"", "class=\"TFourJumper\""); },
     "Form description, line ", ": unknown class \"TFourJumper\""},
    {"BadNumber", [](QByteArray d) { return d.replace(">232<", ">2x2<"); }, "Form description, line ",
     ": \"2x2\" is not a whole number"},
    {"DanglingReference",
     [](QByteArray d) { return d.replace("ref=\"ProtocolHighlight1\"", "ref=\"ProtocolHighlight9\""); },
     "Form description, line ", ": unknown object \"ProtocolHighlight9\""},
};

INSTANTIATE_TEST_SUITE_P(Table, CorruptDescriptionTest, ::testing::ValuesIn(CorruptionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- The driver library: a missing entry point, a negative card count --------------

struct TCardCountCase {
    const char* name;
    const char* cards;
    int asked;
    QStringList memo;
    QString header;
};

class DriverFaultTest : public SupporterFixture, public ::testing::WithParamInterface<TCardCountCase> {
protected:
    DriverFaultTest() { qputenv("TALDRV_STUB_CARDS", GetParam().cards); }
    ~DriverFaultTest() override { qunsetenv("TALDRV_STUB_CARDS"); }
};

TEST_P(DriverFaultTest, TheCardListTrustsOnlyACountAboveZero) {
    ShowHost();
    int asked = 0;
    supporter->OnGetCardString = [&](TComponent*, int index) {
        ++asked;
        return QStringLiteral("Card %1").arg(index);
    };

    supporter->BuildWindows();

    EXPECT_FALSE(DriverAvailable()) << "the library lacks WDGPet";
    ASSERT_NE(supporter->PCIForm(), nullptr);
    EXPECT_TRUE(supporter->PCIForm()->isVisible());
    EXPECT_EQ(supporter->PCIForm()->PCIMemo->toPlainText().split(QLatin1Char('\n')), GetParam().memo);
    EXPECT_EQ(asked, GetParam().asked);
    EXPECT_EQ(supporter->HeaderLabel()->text(), GetParam().header);
    EXPECT_TRUE(boxes.empty()) << "a driver fault is no error of the program";
}

const TCardCountCase CardCountCases[] = {
    {"TwoCards",
     "2",
     2,
     {QStringLiteral("Card 0"), QStringLiteral("Card 1")},
     QStringLiteral("PCI-VRX2T Series Settings Program")},
    {"Negative",
     "-3",
     0,
     {QStringLiteral("No Card Found")},
     QStringLiteral("No PCI-VRX2T Series Card Found")},
    {"Lowest",
     "-2147483648",
     0,
     {QStringLiteral("No Card Found")},
     QStringLiteral("No PCI-VRX2T Series Card Found")},
};

INSTANTIATE_TEST_SUITE_P(WithoutWDGPet, DriverFaultTest, ::testing::ValuesIn(CardCountCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
