#pragma once

#include "platform/TForm.h"
#include "ports/SetserialBoot.h"
#include "ports/TBaudBaseApplier.h"
#include "ports/TCardChoice.h"
#include "ports/TCardPort.h"

#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QMoveEvent;
class QShowEvent;
class QLabel;
class QPlainTextEdit;
class QTableWidget;
class QVBoxLayout;
class TButton;
class TComboBox;

// The card's serial ports as Linux sees them, each checked against the
// clock setting of the main window's clock box, which the window follows
// while it is open; Apply and Keep after restart make Linux match, Forget
// takes the card's boot rule back. Where any of several PCI devices may be
// the card, or the build names no card IDs, the user chooses the card
// first: nothing is written to a port of a device that may not be it.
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

    // What the loopback test of a port needs from the window: the window it
    // belongs to (the main window, or the ports' window without one), the
    // port, the baud base the clock setting needs, and the clock's and the
    // protocol's settings in words, empty while the box names none.
    struct TPortTestRequest {
        TForm* Owner = nullptr;
        TCardPort Port;
        std::optional<int> NeededBaudBase;
        QString Clock;
        QString Protocol;
    };
    // Opens, or brings to the front, the loopback test of a port. The test
    // window stands on a floor above the ports: the program gives the way.
    using TPortTestOpener = std::function<void(const TPortTestRequest&)>;

    // Builds the window for host, the main window; clockBox is the clock
    // option's box, captioned clockCaption; openTest opens the port test.
    TPortsForm(TForm* host, TComboBox* clockBox, const QString& clockCaption, TPortTestOpener openTest);

    // Reads the ports again and shows them.
    void Refresh();
    // Sizes the window and puts it over host's client area, below its menu
    // bar, centred across it, within the work area of host's screen: as
    // large as it was laid out where that fits, never smaller than its
    // minimum size.
    void PlaceOver(const TForm& host);

    const std::vector<TCardPort>& Ports() const { return m_ports; }
    const TCardChoice& Choice() const { return m_choice; }
    // The baud base the clock setting needs; nothing while none is chosen.
    std::optional<int> NeededBaudBase() const;
    // Whether Apply is setting baud bases right now.
    bool Applying() const { return m_applier.Running(); }

    QLabel* ClockLabel = nullptr;
    QLabel* CardLabel = nullptr;
    QComboBox* CardBox = nullptr; // the devices that may be the card, by slot
    QTableWidget* PortTable = nullptr;
    QPlainTextEdit* DetailsMemo = nullptr;
    TButton* ApplyButton = nullptr;
    TButton* KeepButton = nullptr;
    TButton* ForgetButton = nullptr;
    TButton* CopyButton = nullptr;
    TButton* TestButton = nullptr;
    TButton* CloseButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void BuildControls();
    void BuildButtons(QVBoxLayout* layout);
    void FillCardBox();
    void ChooseCard(int index);
    void ShowVerdicts();
    void FillRow(int row, const TCardPort& port, std::optional<int> needed);
    QString ClockText(std::optional<int> needed) const;
    QString Details(std::optional<int> needed) const;
    void UpdateButtons();
    bool CanWrite() const;
    // The card's ports that have a UART to set, and their device files.
    std::vector<TCardPort> SettablePorts() const;
    QStringList PortsToSet() const;
    void Apply(TBaudBaseApplier::TMode mode);
    void Forget();
    void Applied(const QString& failedDevice, const QString& reason);
    void Forgotten(const QString& failedSlot, const QString& reason);
    void Copy();
    // Opens the loopback test of the port selected in the table.
    void TestSelected();

    // The host PlaceOver() placed the window over, until the window
    // manager's frame is known and the place is measured with it.
    const TForm* m_placedOver = nullptr;
    TComboBox* m_clockBox;
    QString m_clockCaption;
    TPortTestOpener m_openTest;
    // Debian's setserial boot configuration, read with the ports.
    QString m_bootFile;
    std::vector<SetserialBoot::TEntry> m_bootEntries;
    TCardChoice m_choice;
    std::vector<TCardPort> m_ports;
    TBaudBaseApplier m_applier;
};
