#pragma once

#include "platform/TComponent.h"
#include "platform/TMenuItemHolder.h"

#include <QObject>
#include <QPointer>
#include <vector>

class QMenuBar;

// The menu bar of a form as a list of top-level items.
class TMainMenu : public QObject, public TComponent, public TMenuItemHolder {
    Q_OBJECT
public:
    explicit TMainMenu(TComponent* owner);
    ~TMainMenu() override;

    QObject* Object() override { return this; }

    const std::vector<TMenuItem*>& Items() const { return m_items; }
    int Count() const { return static_cast<int>(m_items.size()); }
    void Add(TMenuItem* item) override { Insert(Count(), item); }
    void Insert(int index, TMenuItem* item);

    // Shows the items in bar, the form's menu bar.
    void AttachTo(QMenuBar* bar);

private:
    void Detach(TMenuItem* item) override;

    std::vector<TMenuItem*> m_items;
    QPointer<QMenuBar> m_bar;
};
