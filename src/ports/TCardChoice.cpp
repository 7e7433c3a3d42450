/*
 * Decides which of the PCI devices found is the card, from the IDs the build names and the slot
 * chosen. Read takes a snapshot of the devices together with the slot kept for the process; Card
 * picks one, and Certain, NeedsChoice and Ports build on its answer. Remember changes only the
 * kept slot, so a TCardChoice that already exists holds its old one until it is built again.
 */
#include "ports/TCardChoice.h"

#include "ports/PortReader.h"

#include <algorithm>

namespace {

QString& RememberedSlot() {
    static QString slot;
    return slot;
}

} // namespace

TCardChoice::TCardChoice(std::vector<TSerialDevice> devices, const QStringList& ids,
                         const QString& chosenSlot)
    : m_devices(std::move(devices)), m_ids(ids), m_chosenSlot(chosenSlot) {}

TCardChoice TCardChoice::Read() {
    const QStringList ids = PortReader::CardIds();
    return TCardChoice(PortReader::Devices(ids), ids, Remembered());
}

QString TCardChoice::Remembered() {
    return RememberedSlot();
}

void TCardChoice::Remember(const QString& slot) {
    RememberedSlot() = slot;
}

const TSerialDevice* TCardChoice::Card() const {
    if (!m_chosenSlot.isEmpty()) {
        const auto chosen =
            std::find_if(m_devices.begin(), m_devices.end(),
                         [this](const TSerialDevice& device) { return device.Slot == m_chosenSlot; });
        // A chosen slot without a device gives null even where one other device stands: the choice
        // is not swapped for a guess.
        return chosen == m_devices.end() ? nullptr : &*chosen;
    }
    return m_devices.size() == 1 ? &m_devices.front() : nullptr;
}

bool TCardChoice::Certain() const {
    if (!Card())
        return false;
    return !m_chosenSlot.isEmpty() || !m_ids.isEmpty();
}

bool TCardChoice::NeedsChoice() const {
    return m_chosenSlot.isEmpty() && !m_devices.empty() && !Certain();
}

std::vector<TCardPort> TCardChoice::Ports() const {
    if (const TSerialDevice* card = Card())
        return card->Ports;
    std::vector<TCardPort> ports;
    if (!m_chosenSlot.isEmpty())
        return ports;
    for (const TSerialDevice& device : m_devices)
        ports.insert(ports.end(), device.Ports.begin(), device.Ports.end());
    return ports;
}
