#pragma once

#include "platform/TComponent.h"
#include "platform/TMenuItemHolder.h"

#include <QObject>
#include <vector>

class QAction;
class QMenu;
class QWidget;

// One menu entry: a command, or a menu that holds further items. Its check
// mark changes only through SetChecked, never by itself on a click.
class TMenuItem : public QObject, public TComponent, public TMenuItemHolder {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)
    Q_PROPERTY(QString ShortCut READ ShortCut WRITE SetShortCut)
public:
    explicit TMenuItem(TComponent* owner);
    ~TMenuItem() override;

    QObject* Object() override { return this; }
    void SetParentComponent(TComponent* parent) override;
    const TEventTable& Events() const override;

    QString Caption() const;
    // The caption "-" makes the item a separator line.
    void SetCaption(const QString& caption);
    // The key combination that chooses the item, such as "Ctrl+S".
    QString ShortCut() const;
    void SetShortCut(const QString& shortCut);
    bool Checked() const { return m_checked; }
    void SetChecked(bool checked);
    // Whether a screen reader hears the item as one that can carry a check
    // mark, "checked" or "not checked", also while it shows no space for one.
    bool AccessibleCheckable() const { return m_accessibleCheckable; }
    void SetAccessibleCheckable(bool checkable) { m_accessibleCheckable = checkable; }

    const std::vector<TMenuItem*>& Items() const { return m_items; }
    int Count() const { return static_cast<int>(m_items.size()); }
    void Add(TMenuItem* item) override { Insert(Count(), item); }
    void Insert(int index, TMenuItem* item);

    QAction* Action() const { return m_action; }
    QMenu* SubMenu() const { return m_menu; }

    // What a user's choice of the item does: runs OnClick.
    virtual void Click();
    TNotifyEvent OnClick;

private:
    // The menu bar sets itself as the holder of the items it inserts.
    friend class TMainMenu;
    void Detach(TMenuItem* item) override;

    QAction* m_action;
    QMenu* m_menu = nullptr;
    std::vector<TMenuItem*> m_items;
    TMenuItemHolder* m_holder = nullptr;
    bool m_checked = false;
    bool m_accessibleCheckable = false;
};
