#pragma once

#include "PortTestbed.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <ostream>
#include <vector>

// Machines as the card meets them, each built into a port testbed: the card
// (5a17:0c42 at 0000:03:00.0) beside the other serial devices that Linux
// shows there, and what a reader that knows the card only by its PCI
// function must make of them.
struct TPortLayout {
    const char* Name;
    std::function<void(TPortTestbed&)> Build;
    // The card's device nodes, in the kernel's order.
    QStringList CardNodes;
    // Its nodes that have a UART, the only ones ever set.
    QStringList SettableNodes;
    // Every node of a PCI function's serial-core port: what a build that
    // names no IDs lists before the card is chosen.
    QStringList CandidateNodes;
    // The nodes of every function with the card's IDs: what a build that
    // names them lists before a card is chosen.
    QStringList NodesOfCardIds;
    // Every node the testbed holds, the card's and the others'.
    QStringList AllNodes;
    // How many PCI functions may be the card without IDs, and with the
    // card's IDs named.
    int CandidateDevices;
    int DevicesOfCardIds;
};

// Test messages name the layout.
inline void PrintTo(const TPortLayout& layout, std::ostream* out) {
    *out << layout.Name;
}

namespace PortLayouts {

constexpr const char* CardIds = "5a17:0c42";

std::vector<TPortLayout> All();
// The layout of that name; throws when there is none.
TPortLayout Named(const char* name);

} // namespace PortLayouts
