#include "template/TMainForm.h"

#include "SetupCtrls/TBoardHighlight.h"
#include "SetupCtrls/TBoardImage.h"
#include "SetupCtrls/THelpForm.h"
#include "SetupCtrls/TRadioPanel.h"
#include "SetupCtrls/TSetupSupporter.h"
#include "SetupCtrls/TTechForm.h"
#include "SetupCtrls/TThreeJumper.h"
#include "SetupCtrls/TTwoJumper.h"
#include "platform/TClassRegistry.h"
#include "platform/TComboBox.h"
#include "platform/TFormReader.h"
#include "platform/TLabel.h"
#include "platform/TMainMenu.h"
#include "platform/TMenuItem.h"
#include "template/FormClasses.h"
#include "template/MainFormDescription.h"

#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>

TMainForm::TMainForm(TComponent* owner) : TForm(owner) {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    setFont(font);

    RegisterFormClasses();
    TFormReader::Read(MainFormDescription(), *this, [this](const QString& name) { return Handler(name); });
    MainMenu1 = Field<TMainMenu>("MainMenu1");
    BoardImage1 = Field<TBoardImage>("BoardImage1");
    ClockPanel = Field<TRadioPanel>("ClockPanel");
    ClockJumper = Field<TThreeJumper>("ClockJumper");
    ClockBox = Field<TComboBox>("ClockBox");
    TerminateInPanel = Field<TRadioPanel>("TerminateInPanel");
    TerminateInJumper = Field<TTwoJumper>("TerminateInJumper");
    TerminateInBox = Field<TComboBox>("TerminateInBox");
    TermoutPanel = Field<TRadioPanel>("TermoutPanel");
    TermoutJumper = Field<TTwoJumper>("TermoutJumper");
    TermoutBox = Field<TComboBox>("TermoutBox");
    ProtocolPanel = Field<TRadioPanel>("ProtocolPanel");
    _422Jumper = Field<TTwoJumper>("_422Jumper");
    _485Jumper = Field<TTwoJumper>("_485Jumper");
    ProtocolBox = Field<TComboBox>("ProtocolBox");
    SetSup = Field<TSetupSupporter>("SetSup");
    NameJumpersForScreenReaders();
    if (OnCreate)
        OnCreate(this);
}

TMainForm::~TMainForm() = default;

template <class T> T* TMainForm::Field(const char* name) const {
    T* field = dynamic_cast<T*>(FindComponent(QString::fromLatin1(name)));
    if (!field)
        throw EFormError(std::string("The form description has no object ") + name + ".");
    return field;
}

void TMainForm::NameJumpersForScreenReaders() {
    ClockJumper->SetAccessibleTitle(QStringLiteral("Clock rate jumper"));
    // The clock handlers pair the box's first entry with the left pair of
    // pins and the second with the right pair.
    ClockJumper->SetAccessibleStateNames(ClockBox->itemText(0), ClockBox->itemText(1));
    TerminateInJumper->SetAccessibleTitle(QStringLiteral("Input termination jumper"));
    TermoutJumper->SetAccessibleTitle(QStringLiteral("Output termination jumper"));
    // Both protocol jumpers carry "485" on the card; where they sit tells them
    // apart: the RS-422 jumper beside the connector, the RS-485 jumper beside
    // the chip.
    _422Jumper->SetAccessibleTitle(QStringLiteral("485 jumper near the connector"));
    _485Jumper->SetAccessibleTitle(QStringLiteral("485 jumper near the chip"));
}

TNotifyEvent TMainForm::Handler(const QString& name) {
    using Method = void (TMainForm::*)(TComponent*);
    static const QHash<QString, Method> methods = {
        {QStringLiteral("SaveSettingsSheet1Click"), &TMainForm::SaveSettingsSheet1Click},
        {QStringLiteral("PrintSettingsSheet1Click"), &TMainForm::PrintSettingsSheet1Click},
        {QStringLiteral("SerialPorts1Click"), &TMainForm::SerialPorts1Click},
        {QStringLiteral("Exit2Click"), &TMainForm::Exit2Click},
        {QStringLiteral("FormCreate"), &TMainForm::FormCreate},
        {QStringLiteral("Howtousethisprogram1Click"), &TMainForm::Howtousethisprogram1Click},
        {QStringLiteral("TechnicalSupport1Click"), &TMainForm::TechnicalSupport1Click},
        {QStringLiteral("ClockBoxChange"), &TMainForm::ClockBoxChange},
        {QStringLiteral("ClockJumperClick"), &TMainForm::ClockJumperClick},
        {QStringLiteral("ClockPanelEnter"), &TMainForm::ClockPanelEnter},
        {QStringLiteral("ProtocolBoxChange"), &TMainForm::ProtocolBoxChange},
        {QStringLiteral("_422JumperClick"), &TMainForm::_422JumperClick},
        {QStringLiteral("_485JumperClick"), &TMainForm::_485JumperClick},
        {QStringLiteral("ProtocolPanelEnter"), &TMainForm::ProtocolPanelEnter},
        {QStringLiteral("TermoutBoxChange"), &TMainForm::TermoutBoxChange},
        {QStringLiteral("TermoutJumperClick"), &TMainForm::TermoutJumperClick},
        {QStringLiteral("TermoutPanelEnter"), &TMainForm::TermoutPanelEnter},
        {QStringLiteral("TerminateInBoxChange"), &TMainForm::TerminateInBoxChange},
        {QStringLiteral("TerminateInJumperClick"), &TMainForm::TerminateInJumperClick},
        {QStringLiteral("TerminateInPanelEnter"), &TMainForm::TerminateInPanelEnter},
    };
    const auto it = methods.constFind(name);
    if (it == methods.constEnd())
        return {};
    const Method method = *it;
    return [this, method](TComponent* sender) { (this->*method)(sender); };
}

void TMainForm::ShowMaximized() {
    // Without a window manager a maximize request does nothing, so the window
    // takes the work area itself first.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    showMaximized();
    KeepFrameInWorkArea();
}

void TMainForm::SaveSettingsSheet1Click(TComponent* Sender) {
    if (OnSaveSettingsSheet)
        OnSaveSettingsSheet(Sender);
}

void TMainForm::PrintSettingsSheet1Click(TComponent* Sender) {
    if (OnPrintSettingsSheet)
        OnPrintSettingsSheet(Sender);
}

void TMainForm::SerialPorts1Click(TComponent* Sender) {
    if (OnSerialPorts)
        OnSerialPorts(Sender);
}

void TMainForm::Exit2Click(TComponent*) {
    close();
}

void TMainForm::FormCreate(TComponent*) {
    TApplication* app = TApplication::Instance();
    if (!app)
        return;
    // The application outlives this window: a handler left behind by a window
    // already gone removes itself instead of reaching the dead supporter.
    app->SetOnIdle([supporter = QPointer<TSetupSupporter>(SetSup)](TApplication* Sender, bool& Done) {
        if (supporter)
            supporter->AppIdle(Sender, Done);
        else
            Sender->SetOnIdle(nullptr);
    });
}

// A Help command chosen before the first idle moment builds the windows at
// once; the idle build then finds them built.
void TMainForm::Howtousethisprogram1Click(TComponent*) {
    SetSup->BuildWindows();
    if (THelpForm* help = SetSup->HelpForm())
        help->setVisible(true);
}

void TMainForm::TechnicalSupport1Click(TComponent*) {
    SetSup->BuildWindows();
    if (TTechForm* tech = SetSup->TechForm())
        tech->setVisible(true);
}

void TMainForm::ClockBoxChange(TComponent*) {
    ClockJumper->SetJumperState(ClockBox->ItemIndex() == 0 ? jsLeft : jsRight);
}

void TMainForm::ClockJumperClick(TComponent*) {
    // An open jumper reads as the card's default rate, "1X".
    ClockBox->SetItemIndex(ClockJumper->JumperState() == jsRight ? 1 : 0);
}

// Entering a panel gives a box that has no selection yet its first item and
// draws the jumpers to match, through the box's own change handler. A box
// that shows a choice keeps it: focus coming back into the panel must
// neither undo the user's choice nor leave the box saying something else
// than the jumpers.
void TMainForm::EnterOption(TComboBox* box, void (TMainForm::*boxChange)(TComponent*), TComponent* sender) {
    if (box->ItemIndex() != -1)
        return;
    box->SetItemIndex(0);
    (this->*boxChange)(sender);
}

void TMainForm::ClockPanelEnter(TComponent* Sender) {
    EnterOption(ClockBox, &TMainForm::ClockBoxChange, Sender);
}

void TMainForm::ProtocolBoxChange(TComponent*) {
    if (ProtocolBox->ItemIndex() == 0) {
        _485Jumper->SetClosed(true);
        _422Jumper->SetClosed(false);
    } else {
        _422Jumper->SetClosed(true);
        _485Jumper->SetClosed(false);
    }
}

// The two protocol jumpers are a pair, whatever the panel's radio setting:
// exactly one of them is closed after a click on either.
void TMainForm::_422JumperClick(TComponent*) {
    const bool closed = _422Jumper->Closed();
    _485Jumper->SetClosed(!closed);
    ProtocolBox->SetItemIndex(closed ? 1 : 0);
}

void TMainForm::_485JumperClick(TComponent*) {
    const bool closed = _485Jumper->Closed();
    _422Jumper->SetClosed(!closed);
    ProtocolBox->SetItemIndex(closed ? 0 : 1);
}

void TMainForm::ProtocolPanelEnter(TComponent* Sender) {
    EnterOption(ProtocolBox, &TMainForm::ProtocolBoxChange, Sender);
}

void TMainForm::TermoutBoxChange(TComponent*) {
    TermoutJumper->SetClosed(TermoutBox->ItemIndex() == 0);
}

void TMainForm::TermoutJumperClick(TComponent*) {
    TermoutBox->SetItemIndex(TermoutJumper->Closed() ? 0 : 1);
}

void TMainForm::TermoutPanelEnter(TComponent* Sender) {
    EnterOption(TermoutBox, &TMainForm::TermoutBoxChange, Sender);
}

void TMainForm::TerminateInBoxChange(TComponent*) {
    TerminateInJumper->SetClosed(TerminateInBox->ItemIndex() == 0);
}

void TMainForm::TerminateInJumperClick(TComponent*) {
    TerminateInBox->SetItemIndex(TerminateInJumper->Closed() ? 0 : 1);
}

void TMainForm::TerminateInPanelEnter(TComponent* Sender) {
    EnterOption(TerminateInBox, &TMainForm::TerminateInBoxChange, Sender);
}
