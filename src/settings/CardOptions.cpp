/*
 * Gathers the card's options from the board's highlights and sets them through their combo boxes.
 * Controls() walks the form afresh on each call and the other functions build on its list, so a
 * position in Items() is also a position in Controls(). Choosing by caption and value first looks
 * both up in Items(), then hands the two indices to the overload that changes the box.
 */
#include "settings/CardOptions.h"

#include "SetupCtrls/BoardMenus.h"
#include "SetupCtrls/TBoardHighlight.h"
#include "SetupCtrls/TBoardImage.h"
#include "SetupCtrls/TRadioPanel.h"
#include "platform/TComboBox.h"
#include "template/TMainForm.h"

#include <QSet>
#include <algorithm>
#include <climits>

namespace CardOptions {

namespace {

// Where the option's group item stands in the Settings menu; options without
// an item yet keep the board's order after those with one.
int MenuPlace(const TMainForm& form, const TBoardHighlight& highlight) {
    const BoardMenus::TItemPlace place =
        BoardMenus::FindGroupItem(*form.MainMenu1, htSettings, highlight.Title());
    // INT_MAX sorts an option without an item behind every real menu index.
    return place.Category ? place.Index : INT_MAX;
}

} // namespace

std::vector<TOptionControls> Controls(const TMainForm& form) {
    std::vector<std::pair<int, TOptionControls>> placed;
    QSet<QString> titles;
    for (TGraphicControl* control : form.BoardImage1->GraphicControls()) {
        if (!control->IsClass("TBoardHighlight"))
            continue;
        // The class check above is what makes this unchecked cast valid.
        const auto* highlight = static_cast<const TBoardHighlight*>(control);
        TRadioPanel* panel = highlight->RadioPanel();
        if (highlight->HighlightType() != htSettings || !panel || titles.contains(highlight->Title()))
            continue;
        auto* box = panel->findChild<TComboBox*>(QString(), Qt::FindDirectChildrenOnly);
        if (!box)
            continue;
        // Recorded only once a box is found, so a highlight without one does not keep a later
        // highlight of the same title from supplying the option.
        titles.insert(highlight->Title());
        placed.push_back(
            {MenuPlace(form, *highlight), {highlight->Title(), highlight->PopupCaption(), panel, box}});
    }
    // Must be stable: options without a menu item all tie at INT_MAX, and the board's order has to
    // survive among them. Places 2, INT_MAX, 0, INT_MAX come out as third, first, second, fourth.
    std::stable_sort(placed.begin(), placed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<TOptionControls> controls;
    for (auto& [place, option] : placed)
        controls.push_back(option);
    return controls;
}

std::optional<TOptionControls> Unchosen(const TMainForm& form) {
    for (const TOptionControls& option : Controls(form))
        if (option.Box->NamesNoItem())
            return option;
    return std::nullopt;
}

std::vector<OptionChoice::TOptionItems> Items(const TMainForm& form) {
    std::vector<OptionChoice::TOptionItems> items;
    for (const TOptionControls& controls : Controls(form))
        items.push_back({controls.Caption, controls.Box->Items()});
    return items;
}

void Choose(const TMainForm& form, const OptionChoice::TChoice& choice) {
    // The index is not checked here: choice must have an empty Failure and come from Items() of
    // the same form, with the menu's order unchanged since.
    TComboBox* box = Controls(form)[std::size_t(choice.Option)].Box;
    // As the user's own pick: the box's change handler sets the jumpers.
    box->SetItemIndex(choice.Item);
    if (box->OnChange)
        box->OnChange(box);
}

QString Choose(const TMainForm& form, const QString& option, const QString& value) {
    const OptionChoice::TChoice choice = OptionChoice::Find(Items(form), option, value);
    // A failed choice still holds -1 for its option or item, so it must not reach the box.
    if (choice.Failure.isEmpty())
        Choose(form, choice);
    return choice.Failure;
}

} // namespace CardOptions
