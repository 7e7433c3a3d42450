#pragma once

#include "platform/TForm.h"

#include <QHash>

class TBoardImage;
class TComboBox;
class TMainMenu;
class TRadioPanel;
class TSetupSupporter;
class TThreeJumper;
class TTwoJumper;

// The program's main window, built from its form description.
class TMainForm : public TForm {
    Q_OBJECT
public:
    explicit TMainForm(TComponent* owner = nullptr);
    ~TMainForm() override;

    // Shows the window maximized to the desktop's work area.
    void ShowMaximized();

    TMainMenu* MainMenu1 = nullptr;
    TBoardImage* BoardImage1 = nullptr;
    TRadioPanel* ClockPanel = nullptr;
    TThreeJumper* ClockJumper = nullptr;
    TComboBox* ClockBox = nullptr;
    TRadioPanel* TerminateInPanel = nullptr;
    TTwoJumper* TerminateInJumper = nullptr;
    TComboBox* TerminateInBox = nullptr;
    TRadioPanel* TermoutPanel = nullptr;
    TTwoJumper* TermoutJumper = nullptr;
    TComboBox* TermoutBox = nullptr;
    TRadioPanel* ProtocolPanel = nullptr;
    TTwoJumper* _422Jumper = nullptr;
    TTwoJumper* _485Jumper = nullptr;
    TComboBox* ProtocolBox = nullptr;
    TSetupSupporter* SetSup = nullptr;

    // What the File menu's settings sheet commands do. The window knows no
    // sheet: whoever builds it with one fills these in, and until then the
    // two commands do nothing.
    TNotifyEvent OnSaveSettingsSheet;
    TNotifyEvent OnPrintSettingsSheet;
    // What the File menu's Serial Ports command does; the same holds.
    TNotifyEvent OnSerialPorts;

    void SaveSettingsSheet1Click(TComponent* Sender);
    void PrintSettingsSheet1Click(TComponent* Sender);
    void SerialPorts1Click(TComponent* Sender);
    void Exit2Click(TComponent* Sender);
    void FormCreate(TComponent* Sender);
    void Howtousethisprogram1Click(TComponent* Sender);
    void TechnicalSupport1Click(TComponent* Sender);

    // Each option's combo box and jumper drawings kept in step.
    void ClockBoxChange(TComponent* Sender);
    void ClockJumperClick(TComponent* Sender);
    void ClockPanelEnter(TComponent* Sender);
    void ProtocolBoxChange(TComponent* Sender);
    void _422JumperClick(TComponent* Sender);
    void _485JumperClick(TComponent* Sender);
    void ProtocolPanelEnter(TComponent* Sender);
    void TermoutBoxChange(TComponent* Sender);
    void TermoutJumperClick(TComponent* Sender);
    void TermoutPanelEnter(TComponent* Sender);
    void TerminateInBoxChange(TComponent* Sender);
    void TerminateInJumperClick(TComponent* Sender);
    void TerminateInPanelEnter(TComponent* Sender);

private:
    void EnterOption(TComboBox* box, void (TMainForm::*boxChange)(TComponent*), TComponent* sender);
    // The object of the form description with that name; it must exist.
    template <class T> T* Field(const char* name) const;
    void NameJumpersForScreenReaders();
    TNotifyEvent Handler(const QString& name);
};
