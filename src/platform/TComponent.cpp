#include "platform/TComponent.h"

#include "platform/TEventTable.h"

#include <QMetaObject>
#include <QObject>
#include <algorithm>
#include <cstring>

TComponent::TComponent(TComponent* owner) : m_owner(owner) {
    if (m_owner)
        m_owner->m_components.push_back(this);
}

TComponent::~TComponent() {
    if (m_owner)
        std::erase(m_owner->m_components, this);
    // Owned components are not deleted here; clearing their owner keeps their destructors from
    // reaching into this list once it is gone.
    for (TComponent* component : m_components)
        component->m_owner = nullptr;
}

QString TComponent::Name() const {
    return Object()->objectName();
}

void TComponent::SetName(const QString& name) {
    Object()->setObjectName(name);
}

QString TComponent::ClassName() const {
    return QString::fromLatin1(Object()->metaObject()->className());
}

bool TComponent::IsClass(const char* className) const {
    return std::strcmp(Object()->metaObject()->className(), className) == 0;
}

namespace {
char16_t LowerAscii(QChar c) {
    const char16_t u = c.unicode();
    // Only A to Z are folded, so names that differ in the case of an accented letter stay
    // different.
    return (u >= u'A' && u <= u'Z') ? char16_t(u + 32) : u;
}

bool SameNameIgnoringAsciiCase(const QString& a, const QString& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](QChar x, QChar y) {
               return LowerAscii(x) == LowerAscii(y);
           });
}
} // namespace

TComponent* TComponent::FindComponent(const QString& name) const {
    // Without this, an empty name would match the first unnamed component.
    if (name.isEmpty())
        return nullptr;
    // Among equal names the component created first wins.
    auto it = std::find_if(m_components.begin(), m_components.end(),
                           [&](TComponent* c) { return SameNameIgnoringAsciiCase(c->Name(), name); });
    return it == m_components.end() ? nullptr : *it;
}

void TComponent::SetDesigning(bool designing) {
    m_state = designing ? (m_state | csDesigning) : (m_state & ~csDesigning);
}

void TComponent::EndLoading() {
    m_state &= ~csLoading;
}

void TComponent::SetParentComponent(TComponent*) {}

const TEventTable& TComponent::Events() const {
    static const TEventTable none{};
    return none;
}

bool TComponent::SetEvent(const QString& name, const TNotifyEvent& handler) {
    for (const TEventTable* table = &Events(); table; table = table->Base) {
        for (const TEventTable::TEntry& entry : table->Entries) {
            // Spelled exactly, as property names are.
            if (name == QLatin1String(entry.Name)) {
                entry.Bind(*this, handler);
                return true;
            }
        }
    }
    return false;
}
