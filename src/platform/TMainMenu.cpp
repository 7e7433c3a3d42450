/*
 * Keeps the item list and the attached bar's actions in one order, whether items are inserted
 * before or after AttachTo.
 */
#include "platform/TMainMenu.h"

#include "platform/TMenuItem.h"

#include <QAction>
#include <QMenuBar>
#include <algorithm>

TMainMenu::TMainMenu(TComponent* owner) : TComponent(owner) {
    setParent(owner ? owner->Object() : nullptr);
}

TMainMenu::~TMainMenu() {
    // An item that outlives the menu must not call Detach on it from its own destructor.
    for (TMenuItem* item : m_items)
        item->m_holder = nullptr;
}

void TMainMenu::Insert(int index, TMenuItem* item) {
    index = std::clamp(index, 0, Count());
    if (m_bar) {
        // Looked up before the list changes, while index still names the item that will follow the
        // new one; null appends.
        QAction* before = index < Count() ? m_items[index]->Action() : nullptr;
        m_bar->insertAction(before, item->Action());
    }
    m_items.insert(m_items.begin() + index, item);
    item->m_holder = this;
}

void TMainMenu::AttachTo(QMenuBar* bar) {
    m_bar = bar;
    for (TMenuItem* item : m_items)
        m_bar->addAction(item->Action());
}

void TMainMenu::Detach(TMenuItem* item) {
    std::erase(m_items, item);
    if (m_bar)
        m_bar->removeAction(item->Action());
}
