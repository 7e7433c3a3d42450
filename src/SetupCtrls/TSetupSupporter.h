#pragma once

#include "SetupCtrls/TCalibRecord.h"
#include "platform/TApplication.h"
#include "platform/TComponent.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

class TForm;
class THelpForm;
class TLabel;
class TMessageWindow;
class TPCIForm;
class TTechForm;

// Supplies the text line of installed card number CardIndex.
using TPCIEvent = std::function<QString(TComponent* Sender, int CardIndex)>;
// Supplies the text of one calibration channel; may clear ItsAllBad.
using TCalibEvent = std::function<QString(TComponent* Sender, quint8 Channel, bool& ItsAllBad)>;

// A non-visual component on the main window that holds the product's identity
// texts. At the first idle moment it builds the header line and the help,
// support and (when the host can name cards) installed-cards windows; 100 ms
// later its timer shows the help window. On the same timer it runs the
// calibration mode, which polls the host through its events.
class TSetupSupporter : public QObject, public TComponent {
    Q_OBJECT
    Q_PROPERTY(QString CompanyName READ CompanyName WRITE SetCompanyName)
    Q_PROPERTY(QString CardNameA READ CardNameA WRITE SetCardNameA)
    Q_PROPERTY(QString CardNameB READ CardNameB WRITE SetCardNameB)
    Q_PROPERTY(bool UseCardNameB READ UseCardNameB WRITE SetUseCardNameB)
    Q_PROPERTY(QString CallHow READ CallHow WRITE SetCallHow)
    Q_PROPERTY(bool MultiPort READ MultiPort WRITE SetMultiPort)
    Q_PROPERTY(int Channels READ Channels WRITE SetChannelsValue)
    Q_PROPERTY(bool ChangeButtons READ ChangeButtons WRITE SetChangeButtons)
    Q_PROPERTY(bool bSeries READ bSeries WRITE SetbSeries)
public:
    static constexpr int MaxCalibRecords = 256;

    explicit TSetupSupporter(TComponent* owner);
    ~TSetupSupporter() override;

    QObject* Object() override { return this; }
    // OnBeginCalib, OnStopButtonClick and OnStartButtonClick, bound by name.
    const TEventTable& Events() const override;

    QString CompanyName() const { return m_companyName; }
    void SetCompanyName(const QString& value) { m_companyName = value; }
    QString CardNameA() const { return m_cardNameA; }
    void SetCardNameA(const QString& value) { m_cardNameA = value; }
    QString CardNameB() const { return m_cardNameB; }
    void SetCardNameB(const QString& value) { m_cardNameB = value; }
    bool UseCardNameB() const { return m_useCardNameB; }
    void SetUseCardNameB(bool value) { m_useCardNameB = value; }
    QString CallHow() const { return m_callHow; }
    void SetCallHow(const QString& value) { m_callHow = value; }
    bool MultiPort() const { return m_multiPort; }
    void SetMultiPort(bool value) { m_multiPort = value; }
    quint8 Channels() const { return m_channels; }
    void SetChannels(quint8 value) { m_channels = value; }
    bool ChangeButtons() const { return m_changeButtons; }
    void SetChangeButtons(bool value) { m_changeButtons = value; }
    bool bSeries() const { return m_bSeries; }
    void SetbSeries(bool value) { m_bSeries = value; }
    // The card name in use: CardNameB when UseCardNameB holds, else CardNameA.
    QString CardName() const;

    const TNotifyEvent& OnBeginCalib() const { return m_onBeginCalib; }
    // Stores the handler and restarts the timer's period (see UpdateTimer).
    void SetOnBeginCalib(TNotifyEvent handler);
    TPCIEvent OnGetCardString;
    TCalibEvent OnGetCalibString;
    // Kept for the host; the supporter never calls or installs it.
    TNotifyEvent OnStopButtonClick;
    TNotifyEvent OnStartButtonClick;

    // The application's idle handler: removes itself through Sender, then
    // builds the windows. Done stays as it is.
    void AppIdle(TApplication* Sender, bool& Done);
    // Builds the header line and the windows, once: later calls do nothing.
    void BuildWindows();
    bool WindowsBuilt() const { return m_windowsBuilt; }

    // Switches timer 1 off and, while HelpPending or Calibrating holds, on
    // again with a fresh 100 ms period. Raises EOutOfResources when refused.
    void UpdateTimer();
    bool TimerRunning() const;
    // One timer tick: shows the pending help window, or runs a calibration tick.
    void TimerTick();

    bool HelpPending() const { return m_helpPending; }
    // Calibration mode; only the tests switch it on, the program itself never does.
    bool Calibrating() const { return m_calibrating; }
    // Switches calibration on or off; a change restarts or stops the timer.
    void SetCalibrating(bool calibrating);

    // The header line and the windows; nullptr until built (PCIForm also
    // when OnGetCardString was not assigned at the build).
    TLabel* HeaderLabel() const;
    THelpForm* HelpForm() const;
    TTechForm* TechForm() const;
    TPCIForm* PCIForm() const;

    // Hides the window that directly holds the clicked button.
    void CloseButtonClick(TComponent* Sender);
    // Shows the installed-cards window.
    void DisplayPCIClick(TComponent* Sender);

    const std::vector<TCalibRecord>& CalibRecords() const { return m_calibRecords; }
    // Registers a record; raises std::length_error when MaxCalibRecords are held.
    void AddCalibRecord(const TCalibRecord& record);
    // Removes the first registered record equal to record, if any.
    void RemoveCalibRecord(const TCalibRecord& record);
    // Resets the records' buttons when ChangeButtons holds, then switches
    // calibration off.
    void StopCalibration();
    // Writes "Channel <n>\t<text>" to item n of every record's list control.
    void WriteChannelLine(quint8 channel, const QString& text);

private:
    void SetChannelsValue(int value);
    void TimerMessage(int timerId);
    TForm* HostForm() const;
    void BuildHeaderLabel(TForm* host);
    void DockHeaderLabel();
    void BuildCardList(TForm* host);
    void AddDisplayPCICommand(TForm* host);
    bool FillCardList();
    void CalibrationTick();
    void HideCalibControls();
    void ReportMissingCalibString();
    void AskAfterTotalFailure();

    QString m_companyName;
    QString m_cardNameA;
    QString m_cardNameB;
    QString m_callHow;
    bool m_useCardNameB = false;
    bool m_multiPort = false;
    quint8 m_channels = 8;
    bool m_changeButtons = true;
    bool m_bSeries = true;
    TNotifyEvent m_onBeginCalib;

    bool m_helpPending = false;
    bool m_calibrating = false;
    bool m_windowsBuilt = false;
    TMessageWindow* m_messageWindow;
    QPointer<TLabel> m_headerLabel;
    QPointer<THelpForm> m_helpForm;
    QPointer<TTechForm> m_techForm;
    QPointer<TPCIForm> m_pciForm;
    std::vector<TCalibRecord> m_calibRecords;
};
