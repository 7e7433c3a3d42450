#pragma once

#include "platform/TForm.h"
#include "ports/TCardPort.h"
#include "porttest/TLoopbackRun.h"

#include <memory>
#include <optional>

class QLabel;
class QProgressBar;
class QRadioButton;
class QTableWidget;
class QThread;
class TButton;
class TPlugDrawing;

// The loopback test of one of the card's ports: the UART's own loopback or
// a loopback plug, drawn for the chosen protocol; Start runs the rates on a
// thread of its own while the window shows each rate's result as it ends,
// and the verdict on the card's clock at the end; Cancel stops it with the
// port's settings put back.
class TPortTestForm : public TForm {
    Q_OBJECT
public:
    enum TColumn { colRate, colSent, colBack, colDifference, colErrors, colResult, colCount };

    // chosenBaudBase: the baud base the main window's clock setting needs,
    // clockSetting its words; protocol the protocol option's setting.
    TPortTestForm(TForm* host, const TCardPort& port, std::optional<int> chosenBaudBase,
                  const QString& clockSetting, const QString& protocol);
    ~TPortTestForm() override;

    // The device file of the port it tests.
    const QString& Device() const { return m_port.Device; }

    void Start();
    void Cancel();
    bool Running() const { return m_thread != nullptr; }
    // The last test's report; empty before the first ends.
    const std::optional<TLoopbackRun::TReport>& Report() const { return m_report; }

    QLabel* PortLabel = nullptr;
    QRadioButton* InternalButton = nullptr;
    QRadioButton* PlugButton = nullptr;
    TPlugDrawing* PlugDrawing = nullptr;
    QLabel* PlugLabel = nullptr;
    QProgressBar* Progress = nullptr;
    QTableWidget* ResultTable = nullptr;
    QLabel* VerdictLabel = nullptr;
    TButton* StartButton = nullptr;
    TButton* CancelButton = nullptr;
    TButton* CloseButton = nullptr;

signals:
    // The test ended, cancelled or not; Report() holds what it found.
    void Finished();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    void BuildLoopChoice(class QVBoxLayout* layout);
    void BuildButtons(class QVBoxLayout* layout);
    void ShowLoopChoice();
    int MostRate() const;
    void RateStarted(int index, int count);
    void RateEnded(int index, int count, const TRateResult& result);
    void Ended(const TLoopbackRun::TReport& report);
    void SetVerdict(const QString& text);
    // A message box for a test that could not run or stopped on an error.
    void ShowProblem(const TLoopbackRun::TReport& report, const QString& problem);
    void UpdateButtons();
    void StopThread();

    TCardPort m_port;
    std::optional<int> m_chosenBaudBase;
    QString m_clockSetting;
    std::unique_ptr<TLoopbackRun> m_run;
    QThread* m_thread = nullptr;
    std::optional<TLoopbackRun::TReport> m_report;
};
