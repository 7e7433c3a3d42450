/*
 * Reads small XML form descriptions into a live TForm and checks the objects, properties,
 * references and events that result, or the message of the EFormError that is thrown. The
 * component classes are registered first; Read then wraps a test's body in a root object and hands
 * it to TFormReader along with a function that turns handler names into callbacks. Those callbacks
 * append the sender's name to the form's calls list, so a test sees which object fired and in what
 * order. ErrorOf takes the same path for descriptions that must fail.
 */
#include "SetupCtrls/TBoardImage.h"
#include "platform/TClassRegistry.h"
#include "platform/TForm.h"
#include "platform/TFormReader.h"
#include "platform/TLabel.h"
#include "platform/TMainMenu.h"
#include "platform/TMenuItem.h"

#include <QStringList>
#include <gtest/gtest.h>

// A form with one handler, as a program's window would have.
class TReaderTestForm : public TForm {
    Q_OBJECT
public:
    TReaderTestForm() : TForm(nullptr) {}
    QStringList calls;
};

namespace {

class FormReaderFixture : public ::testing::Test {
protected:
    // GoogleTest runs this before the first test of a suite. BadDescriptions inherits it, so
    // Register is called again for the same classes when both suites run in one process.
    // TReaderTestForm is not registered because its object already exists and is passed to the
    // reader.
    static void SetUpTestSuite() {
        TClassRegistry::Register<TLabel>();
        TClassRegistry::Register<TMainMenu>();
        TClassRegistry::Register<TMenuItem>();
        TClassRegistry::Register<TBoardImage>();
        TClassRegistry::Register<TBoardHighlight>();
    }

    void Read(const QString& body) {
        // The root's class must be that of the form passed to Read; another one throws, as the
        // last test shows. The name attribute becomes the form's own Name(), "TestForm".
        const QString xml =
            QStringLiteral("<object class=\"TReaderTestForm\" name=\"TestForm\">%1</object>").arg(body);
        TFormReader::Read(xml.toUtf8(), form, [this](const QString& name) -> TNotifyEvent {
            // An empty TNotifyEvent tells the reader that the handler is unknown, which it reports
            // as an error (see the UnknownHandler case).
            if (name != QLatin1String("Clicked"))
                return {};
            // The callback captures the fixture. That holds because form, whose components keep
            // the callbacks, is a member of the same fixture.
            return [this](TComponent* sender) { form.calls << sender->Name(); };
        });
    }

    // The error message for body, or an empty string when it reads fine.
    std::string ErrorOf(const QString& body) {
        // Only EFormError is turned into text. Another exception type escapes, and the test fails
        // instead of comparing a message.
        try {
            Read(body);
        } catch (const EFormError& error) {
            return error.what();
        }
        return {};
    }

    TReaderTestForm form;
};

TEST_F(FormReaderFixture, CreatesObjectsInOrderWithTheirParentsAndProperties) {
    Read(QStringLiteral(R"(
        <property name="Caption">Setup</property>
        <property name="Color">clWhite</property>
        <object class="TBoardImage" name="Board">
          <property name="Left">5</property>
          <property name="AutoSize">False</property>
          <property name="Stretch">True</property>
          <object class="TBoardHighlight" name="Ring"><property name="Title">&amp;A</property></object>
        </object>
        <object class="TLabel" name="Label1"><property name="Caption">1X</property></object>)"));
    EXPECT_EQ(form.Caption(), QStringLiteral("Setup"));
    EXPECT_EQ(form.Color(), clWhite);
    // Ring sits inside Board in the XML but is still a component of the form, so there are three
    // entries, in document order: Board, its child Ring, then Label1.
    ASSERT_EQ(form.Components().size(), 3u);
    EXPECT_EQ(form.Components()[0]->Name(), QStringLiteral("Board"));
    EXPECT_EQ(form.Components()[1]->Name(), QStringLiteral("Ring"));
    EXPECT_EQ(form.Components()[2]->Name(), QStringLiteral("Label1"));
    // The lower-case "board" finds "Board", so lookup ignores case. That is also why the names "L"
    // and "l" clash in the DuplicateName case.
    auto* board = dynamic_cast<TBoardImage*>(form.FindComponent(QStringLiteral("board")));
    ASSERT_NE(board, nullptr);
    // Controls placed directly in the root get the form's client area as their parent widget, not
    // the form itself.
    EXPECT_EQ(board->parentWidget(), form.ClientArea());
    EXPECT_EQ(board->x(), 5);
    EXPECT_TRUE(board->Stretch());
    ASSERT_EQ(board->GraphicControls().size(), 1u);
    // The XML parser has already turned &amp;A into &A by the time the property is set.
    EXPECT_EQ(static_cast<TBoardHighlight*>(board->GraphicControls()[0])->Title(), QStringLiteral("&A"));
    // The loading state has to end with the read, or the board would go on behaving as one whose
    // properties are still arriving.
    EXPECT_FALSE(board->IsLoading());
}

TEST_F(FormReaderFixture, ResolvesReferencesAfterAllObjectsAreRead) {
    // Each ref here points forward, to an object that does not exist yet when the property is met.
    // First names Ring2 rather than Ring1, so a board that simply took its first child would fail.
    Read(QStringLiteral(R"(
        <property name="Menu" ref="Menu1"/>
        <object class="TBoardImage" name="Board">
          <property name="First" ref="Ring2"/>
          <property name="Menu" ref="Menu1"/>
          <object class="TBoardHighlight" name="Ring1"/>
          <object class="TBoardHighlight" name="Ring2"/>
        </object>
        <object class="TMainMenu" name="Menu1">
          <object class="TMenuItem" name="File1">
            <property name="Caption">&amp;File</property>
            <object class="TMenuItem" name="Exit1"><event name="OnClick" handler="Clicked"/></object>
          </object>
        </object>)"));
    auto* board = dynamic_cast<TBoardImage*>(form.FindComponent(QStringLiteral("Board")));
    auto* menu = dynamic_cast<TMainMenu*>(form.FindComponent(QStringLiteral("Menu1")));
    ASSERT_NE(board, nullptr);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(board->First(), form.FindComponent(QStringLiteral("Ring2")));
    EXPECT_EQ(board->Menu(), menu);
    EXPECT_EQ(form.Menu(), menu);
    ASSERT_EQ(menu->Count(), 1);
    ASSERT_EQ(menu->Items()[0]->Count(), 1);
    // Goes down from Menu1 to File1 to Exit1. Click reaches the bound callback with the item as
    // sender, hence "Exit1" in calls.
    menu->Items()[0]->Items()[0]->Click();
    EXPECT_EQ(form.calls, QStringList{QStringLiteral("Exit1")});
}

// Each class binds the events it adds, an object also those of its class's
// bases, each by its exact name, as properties are.
TEST_F(FormReaderFixture, BindsEventsOfTheClassAndItsBases) {
    Read(QStringLiteral(R"(
        <event name="OnCreate" handler="Clicked"/>
        <object class="TBoardImage" name="Board">
          <object class="TBoardHighlight" name="Ring"><event name="OnClick" handler="Clicked"/></object>
        </object>
        <object class="TMainMenu" name="Menu1">
          <object class="TMenuItem" name="Exit1"><event name="OnClick" handler="Clicked"/></object>
        </object>)"));
    // ASSERT stops the test here if the event is unbound, since calling an empty
    // std::function-like handler on the next line would be an error of its own.
    ASSERT_TRUE(form.OnCreate);
    form.OnCreate(&form);
    auto* ring = dynamic_cast<TBoardHighlight*>(form.FindComponent(QStringLiteral("Ring")));
    ASSERT_NE(ring, nullptr);
    ASSERT_TRUE(ring->OnClick);
    ring->OnClick(ring);
    auto* menu = dynamic_cast<TMainMenu*>(form.FindComponent(QStringLiteral("Menu1")));
    ASSERT_NE(menu, nullptr);
    menu->Items()[0]->Click();
    // The exact list also shows that reading binds OnCreate without firing it: "TestForm" would
    // otherwise appear twice.
    EXPECT_EQ(form.calls,
              (QStringList{QStringLiteral("TestForm"), QStringLiteral("Ring"), QStringLiteral("Exit1")}));
    // Events the description does not mention stay empty.
    EXPECT_FALSE(form.OnActivate);
    EXPECT_FALSE(form.OnDeactivate);
}

// One failing body and a part of the message it must give. The name becomes part of the test's
// name, so it may hold only letters and digits.
struct BadDescription {
    const char* name;
    const char* body;
    const char* expected;
};

class BadDescriptions : public FormReaderFixture, public ::testing::WithParamInterface<BadDescription> {};

TEST_P(BadDescriptions, AreAClearErrorNamingWhatIsWrong) {
    // The bodies are decoded as UTF-8 because one of them holds a character outside ASCII.
    const std::string error = ErrorOf(QString::fromUtf8(GetParam().body));
    EXPECT_NE(error.find(GetParam().expected), std::string::npos) << "error: " << error;
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // message begins with the line prefix.
    EXPECT_EQ(error.rfind("Form description, line ", 0), 0u) << "error: " << error;
}

// The bodies are read inside the root object, so a bare property such as Menu belongs to the form.
// BadNumber's value is the digit 1 followed by the letter O. BrokenXml leaves its object unclosed
// and expects just the common prefix, since the rest of that wording is not pinned down here.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadDescriptions,
    ::testing::Values(
        BadDescription{"UnknownClass", R"(<object class="TGadget" name="G"/>)", "unknown class \"TGadget\""},
        BadDescription{"UnknownProperty",
                       R"(<object class="TLabel" name="L"><property name="Colour">1</property></object>)",
                       "unknown property \"Colour\" of L (TLabel)"},
        BadDescription{"UnknownReference", R"(<property name="Menu" ref="Nowhere"/>)",
                       "unknown object \"Nowhere\""},
        BadDescription{"WrongReferenceType",
                       R"(<object class="TLabel" name="L"/><property name="Menu" ref="L"/>)",
                       "cannot refer to L (TLabel)"},
        BadDescription{
            "UnknownHandler",
            R"(<object class="TMenuItem" name="M"><event name="OnClick" handler="Nope"/></object>)",
            "unknown handler \"Nope\""},
        BadDescription{
            "UnknownEvent",
            R"(<object class="TLabel" name="L"><event name="OnWobble" handler="Clicked"/></object>)",
            "unknown event \"OnWobble\" of L (TLabel)"},
        BadDescription{
            "EventOfAnotherClass",
            R"(<object class="TMenuItem" name="M"><event name="OnChange" handler="Clicked"/></object>)",
            "unknown event \"OnChange\" of M (TMenuItem)"},
        BadDescription{
            "EventNameInAnotherCase",
            R"(<object class="TMenuItem" name="M"><event name="onclick" handler="Clicked"/></object>)",
            "unknown event \"onclick\" of M (TMenuItem)"},
        // The name ends in the Kelvin sign, which Unicode folds to "k".
        BadDescription{
            "EventNameFoldedBeyondAscii",
            R"(<object class="TMenuItem" name="M"><event name="OnClicK" handler="Clicked"/></object>)",
            "unknown event \"OnClicK\" of M (TMenuItem)"},
        BadDescription{
            "BadBoolean",
            R"(<object class="TBoardImage" name="B"><property name="Stretch">yes</property></object>)",
            "\"yes\" is not True or False"},
        BadDescription{"BadNumber",
                       R"(<object class="TLabel" name="L"><property name="Left">1O</property></object>)",
                       "\"1O\" is not a whole number"},
        BadDescription{
            "BadEnum",
            R"(<object class="TLabel" name="L"><property name="Alignment">taMiddle</property></object>)",
            "\"taMiddle\" is not a value of TAlignment"},
        BadDescription{"DuplicateName",
                       R"(<object class="TLabel" name="L"/><object class="TLabel" name="l"/>)",
                       "a second object named \"l\""},
        BadDescription{
            "MissingResource",
            R"(<object class="TBoardImage" name="B"><property name="Picture" resource=":/nothing.jpg"/></object>)",
            "no embedded resource \":/nothing.jpg\""},
        BadDescription{
            "FileInsteadOfResource",
            R"(<object class="TBoardImage" name="B"><property name="Picture" resource="/etc/passwd"/></object>)",
            "no embedded resource"},
        BadDescription{"UnexpectedElement", R"(<widget/>)", "unexpected element \"widget\""},
        BadDescription{"BrokenXml", R"(<object class="TLabel" name="L">)", "Form description, line"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FormReaderFixture, RefusesADescriptionOfAnotherRootClass) {
    // The empty handler function is enough, as the root is refused and the description names no
    // events.
    EXPECT_THROW(TFormReader::Read("<object class=\"TMainForm\" name=\"X\"/>", form, {}), EFormError);
}

} // namespace

#include "FormReaderTest.moc"
