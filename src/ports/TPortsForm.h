#pragma once

#include "platform/TForm.h"
#include "ports/TBaudBaseApplier.h"
#include "ports/TCardPort.h"

#include <optional>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QTableWidget;
class TButton;
class TComboBox;

// The card's serial ports as Linux sees them, each checked against the
// clock setting of the main window's clock box, which the window follows
// while it is open; Apply and Keep after restart make Linux match.
class TPortsForm : public TForm {
    Q_OBJECT
public:
    enum TColumn {
        colDevice,
        colSlot,
        colIds,
        colDriver,
        colUart,
        colLinux,
        colNeeded,
        colVerdict,
        colCount
    };

    // Builds the window for host, the main window; clockBox is the clock
    // option's box, captioned clockCaption.
    TPortsForm(TForm* host, TComboBox* clockBox, const QString& clockCaption);

    // Reads the ports again and shows them.
    void Refresh();

    const std::vector<TCardPort>& Ports() const { return m_ports; }
    // The baud base the clock setting needs; nothing while none is chosen.
    std::optional<int> NeededBaudBase() const;
    // Whether Apply is setting baud bases right now.
    bool Applying() const { return m_applier.Running(); }

    QLabel* ClockLabel = nullptr;
    QTableWidget* PortTable = nullptr;
    QPlainTextEdit* DetailsMemo = nullptr;
    TButton* ApplyButton = nullptr;
    TButton* KeepButton = nullptr;
    TButton* CopyButton = nullptr;
    TButton* TestButton = nullptr;
    TButton* CloseButton = nullptr;

private:
    void BuildControls();
    void ShowVerdicts();
    void FillRow(int row, const TCardPort& port, std::optional<int> needed);
    QString ClockText(std::optional<int> needed) const;
    QString Details(std::optional<int> needed) const;
    void UpdateButtons();
    void Apply(TBaudBaseApplier::TMode mode);
    void Applied(const QString& failedDevice, const QString& reason);
    void Copy();
    // Opens the loopback test of the port selected in the table.
    void TestSelected();

    TComboBox* m_clockBox;
    QString m_clockCaption;
    std::vector<TCardPort> m_ports;
    TBaudBaseApplier m_applier;
};
