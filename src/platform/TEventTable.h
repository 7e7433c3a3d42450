#pragma once

#include "platform/TNotifyEvent.h"

#include <span>

class TComponent;

// The events of one class that a form description binds by name: each name
// with the function that sets the class's handler, and the table of the
// class's base. TComponent::SetEvent walks from the object's own class to
// its bases, so a class lists only the events it adds.
struct TEventTable {
    struct TEntry {
        const char* Name;
        void (*Bind)(TComponent& component, const TNotifyEvent& handler);
    };

    std::span<const TEntry> Entries;
    const TEventTable* Base = nullptr;
};

// Sets the handler member Member of an Owner; the table of Owner is only
// reached from an Owner, so the cast holds.
template <class Owner, TNotifyEvent Owner::*Member>
void BindMember(TComponent& component, const TNotifyEvent& handler) {
    static_cast<Owner&>(component).*Member = handler;
}

// Hands the handler to Owner's setter, for an event whose change the class acts on.
template <class Owner, void (Owner::*Setter)(TNotifyEvent)>
void BindThroughSetter(TComponent& component, const TNotifyEvent& handler) {
    (static_cast<Owner&>(component).*Setter)(handler);
}
