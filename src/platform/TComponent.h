#pragma once

#include "platform/TNotifyEvent.h"

#include <QString>
#include <vector>

class QObject;
struct TEventTable;

// What every object of the program has besides its Qt object: an owner that
// knows it by name, a Tag, and the states "loading" and "designing".
// Lifetime follows the Qt object tree; the owner list is for name look-ups.
class TComponent {
public:
    enum State : unsigned { csLoading = 1, csDesigning = 2 };

    explicit TComponent(TComponent* owner);
    virtual ~TComponent();
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    virtual QObject* Object() = 0;
    const QObject* Object() const { return const_cast<TComponent*>(this)->Object(); }

    QString Name() const;
    void SetName(const QString& name);
    QString ClassName() const;
    bool IsClass(const char* className) const;

    int Tag() const { return m_tag; }
    void SetTag(int tag) { m_tag = tag; }

    TComponent* Owner() const { return m_owner; }
    const std::vector<TComponent*>& Components() const { return m_components; }
    // The owned component of that name, comparing names without regard to ASCII case.
    TComponent* FindComponent(const QString& name) const;

    bool IsLoading() const { return m_state & csLoading; }
    // The design state; only the tests set it, the program itself never does.
    bool IsDesigning() const { return m_state & csDesigning; }
    void SetDesigning(bool designing);
    void BeginLoading() { m_state |= csLoading; }
    void EndLoading();

    // Makes this component a child of parent, as the form reader nests them.
    virtual void SetParentComponent(TComponent* parent);
    // Binds the event of exactly that name through the event tables of the
    // object's class and its bases; false when none of them has such an event.
    bool SetEvent(const QString& name, const TNotifyEvent& handler);

    // The event table of the object's class: a class with events of its
    // own returns its table, which names its base's; a plain component has
    // none.
    virtual const TEventTable& Events() const;

private:
    TComponent* m_owner;
    std::vector<TComponent*> m_components;
    int m_tag = 0;
    unsigned m_state = 0;
};
