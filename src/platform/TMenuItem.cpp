/*
 * Pairs each item with a QAction that carries its caption, shortcut and mark, and builds a submenu
 * when the first child is inserted. The child list and the menu's actions change together, so an
 * index means the same in both. A choice travels from the action's triggered signal through Click
 * to OnClick.
 */
#include "platform/TMenuItem.h"

#include "platform/Guarded.h"
#include "platform/MenuHighlight.h"
#include "platform/TEventTable.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <algorithm>

namespace {

QString SeparatorCaption() {
    return QStringLiteral("-");
}

} // namespace

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner), m_action(new QAction(this)) {
    setParent(owner ? owner->Object() : nullptr);
    connect(m_action, &QAction::triggered, this, [this] {
        // Qt toggles a checkable action before it reports the trigger; the
        // mark is the program's to set.
        m_action->setChecked(m_checked);
        Guarded([this] { Click(); });
    });
}

TMenuItem::~TMenuItem() {
    for (TMenuItem* item : m_items)
        item->m_holder = nullptr;
    // The holder can still remove the action here: as a child object it is deleted later, in
    // QObject's destructor.
    if (m_holder)
        m_holder->Detach(this);
    // The menu was created without a parent, so the item has to delete it.
    delete m_menu;
}

void TMenuItem::SetParentComponent(TComponent* parent) {
    if (auto* holder = dynamic_cast<TMenuItemHolder*>(parent))
        holder->Add(this);
}

const TEventTable& TMenuItem::Events() const {
    static constexpr TEventTable::TEntry events[] = {
        {"OnClick", &BindMember<TMenuItem, &TMenuItem::OnClick>},
    };
    static const TEventTable table{events, &TComponent::Events()};
    return table;
}

QString TMenuItem::Caption() const {
    return m_action->isSeparator() ? SeparatorCaption() : m_action->text();
}

void TMenuItem::SetCaption(const QString& caption) {
    const bool separator = caption == SeparatorCaption();
    m_action->setSeparator(separator);
    // Styles draw a separator's text on its line as a section's label.
    m_action->setText(separator ? QString() : caption);
    if (m_menu)
        m_menu->setTitle(caption);
}

QString TMenuItem::ShortCut() const {
    return m_action->shortcut().toString(QKeySequence::PortableText);
}

void TMenuItem::SetShortCut(const QString& shortCut) {
    m_action->setShortcut(QKeySequence(shortCut, QKeySequence::PortableText));
}

void TMenuItem::SetChecked(bool checked) {
    // The trigger handler writes this value back: a click on a checked item unchecks the action,
    // and the handler checks it again before OnClick runs.
    m_checked = checked;
    // Only an item that carries a mark shows the space for one.
    m_action->setCheckable(checked);
    m_action->setChecked(checked);
}

void TMenuItem::Insert(int index, TMenuItem* item) {
    if (!m_menu) {
        m_menu = new QMenu(Caption());
        m_action->setMenu(m_menu);
        QMenu* menu = m_menu;
        connect(menu, &QMenu::hovered, this,
                [menu](QAction* action) { MenuHighlight::Report(menu, action); });
    }
    // With three items, index 9 becomes 3 and the new item is appended, while -1 becomes 0 and
    // puts it first.
    index = std::clamp(index, 0, Count());
    QAction* before = index < Count() ? m_items[index]->Action() : nullptr;
    m_menu->insertAction(before, item->Action());
    m_items.insert(m_items.begin() + index, item);
    item->m_holder = this;
}

void TMenuItem::Detach(TMenuItem* item) {
    // A submenu that loses its last item stays, and the next Insert reuses it.
    std::erase(m_items, item);
    if (m_menu)
        m_menu->removeAction(item->Action());
}

void TMenuItem::Click() {
    if (OnClick)
        OnClick(this);
}
