/*
 * Finds, adds and steps through group items in the category menus of a main menu. The menu itself
 * is the only record: an item is identified by its category's caption and its own title, both
 * compared as exact text with the ampersands included. RegisterGroupItem makes a missing category
 * before it adds the item, FindGroupItem locates that item again, and WalkTarget starts from there
 * to reach a neighbour.
 */
#include "SetupCtrls/BoardMenus.h"

#include "platform/TComponent.h"
#include "platform/TMainMenu.h"
#include "platform/TMenuItem.h"

namespace BoardMenus {
namespace {

void AddGroupItem(TMainMenu& menu, TMenuItem* category, const QString& title, const QString& itemName,
                  const TNotifyEvent& onClick) {
    if (title.isEmpty())
        return;
    TComponent* owner = menu.Owner();
    auto* item = new TMenuItem(owner);
    // A title without a letter or "_" gives no identifier of its own.
    const QString stem = itemName.isEmpty() ? QStringLiteral("Item") : itemName;
    // The name must be set before the next UniqueName call with the same stem, or that call would
    // return it again.
    item->SetName(owner ? UniqueName(*owner, stem) : QString());
    item->SetCaption(title);
    // The check mark shows that the option's popup window is pinned.
    item->SetAccessibleCheckable(true);
    item->OnClick = onClick;
    category->Add(item);
}

} // namespace

QString CategoryCaption(THighlightType type) {
    switch (type) {
    case htOptions:
        return QStringLiteral("&Options");
    case htCalibration:
        return QStringLiteral("&Calibration");
    case htSettings:
        break;
    }
    return QStringLiteral("&Settings");
}

QString CategoryStem(THighlightType type) {
    return CategoryCaption(type).remove(QLatin1Char('&'));
}

QStringList CaptionsAfter(THighlightType type) {
    switch (type) {
    case htOptions:
        return {QStringLiteral("&Help")};
    case htCalibration:
        return {QStringLiteral("&Options"), QStringLiteral("&Help")};
    case htSettings:
        break;
    }
    return {QStringLiteral("&Calibration"), QStringLiteral("&Options"), QStringLiteral("&Help")};
}

QString UniqueName(const TComponent& owner, const QString& stem) {
    // Probes upward from 1 and fills gaps: with Item1 and Item3 taken, the stem Item gives Item2.
    for (int n = 1;; ++n) {
        const QString name = stem + QString::number(n);
        if (!owner.FindComponent(name))
            return name;
    }
}

TMenuItem* TItemPlace::Item() const {
    // Index holds only as long as the category's items keep their order, so look the place up
    // afresh rather than storing it.
    return Category ? Category->Items()[Index] : nullptr;
}

TItemPlace FindGroupItem(const TMainMenu& menu, THighlightType type, const QString& title) {
    const QString caption = CategoryCaption(type);
    for (TMenuItem* category : menu.Items()) {
        if (category->Caption() != caption)
            continue;
        for (int i = 0; i < category->Count(); ++i)
            if (category->Items()[i]->Caption() == title)
                return {category, i};
    }
    return {};
}

void RegisterGroupItem(TMainMenu& menu, THighlightType type, const QString& title, const QString& itemName,
                       const TNotifyEvent& onClick) {
    const QString caption = CategoryCaption(type);
    const std::vector<TMenuItem*> top = menu.Items();
    for (TMenuItem* category : top) {
        if (category->Caption() != caption)
            continue;
        // A title already present keeps its first handler; the onClick passed now is dropped.
        for (const TMenuItem* item : category->Items())
            if (item->Caption() == title)
                return;
        AddGroupItem(menu, category, title, itemName, onClick);
        return;
    }
    TComponent* owner = menu.Owner();
    auto* category = new TMenuItem(owner);
    category->SetName(owner ? UniqueName(*owner, CategoryStem(type)) : QString());
    category->SetCaption(caption);
    const QStringList after = CaptionsAfter(type);
    // Takes the place of the first top-level item that belongs after the new category, or the end
    // if there is none. With File, Settings and Help present, Calibration gets place 2, just
    // before Help.
    int place = static_cast<int>(top.size());
    for (int i = 0; i < static_cast<int>(top.size()); ++i)
        if (after.contains(top[i]->Caption())) {
            place = i;
            break;
        }
    menu.Insert(place, category);
    AddGroupItem(menu, category, title, itemName, onClick);
}

TMenuItem* WalkTarget(const TMainMenu& menu, THighlightType type, const QString& title, int step) {
    const TItemPlace place = FindGroupItem(menu, type, title);
    if (!place.Category)
        return nullptr;
    const int count = place.Category->Count();
    // Adding count keeps the dividend from going negative on a step back: from index 0 of 4 items,
    // (0 - 1 + 4) % 4 gives 3. That holds for steps down to -count. The count can't be zero here,
    // since an item was found.
    return place.Category->Items()[(place.Index + step + count) % count];
}

} // namespace BoardMenus
