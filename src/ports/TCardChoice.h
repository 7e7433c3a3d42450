#pragma once

#include "ports/TSerialDevice.h"

#include <QString>
#include <QStringList>

#include <vector>

// Which of the PCI functions with serial ports is the card. The build may
// name the card's IDs; where it does not, any such function may be the
// card, and only the user can tell which. Reading and judging may take the
// only function there is for the card; writing to a port never does.
class TCardChoice {
public:
    TCardChoice() = default;
    // devices as the reader found them for the IDs the build names (ids;
    // empty when it names none), and the slot the user chose (empty when
    // none was chosen).
    TCardChoice(std::vector<TSerialDevice> devices, const QStringList& ids, const QString& chosenSlot);
    // The machine's devices as they are now, with the slot chosen in this
    // session (Remembered()).
    static TCardChoice Read();

    // The slot the user chose in this session, by the command line's --card
    // or in the Serial Ports window; empty for none.
    static QString Remembered();
    static void Remember(const QString& slot);

    const std::vector<TSerialDevice>& Devices() const { return m_devices; }
    const QStringList& Ids() const { return m_ids; }
    const QString& ChosenSlot() const { return m_chosenSlot; }

    // The card: the device of the chosen slot, or else the only device;
    // nothing while several devices stand and none was chosen, or the
    // chosen slot holds no device.
    const TSerialDevice* Card() const;
    // Whether the card is known for certain, so that its ports may be set:
    // the user chose it, or it is the only device of the IDs that the build
    // names.
    bool Certain() const;
    // Whether a choice is wanted: several devices, or the one device of a
    // build that names no IDs, and none chosen.
    bool NeedsChoice() const;
    // The ports that the window, --ports and the sheet show: the card's, or
    // every device's while no card is known.
    std::vector<TCardPort> Ports() const;

private:
    std::vector<TSerialDevice> m_devices;
    QStringList m_ids;
    QString m_chosenSlot;
};
