#include "sheet/SheetOptions.h"

#include "SetupCtrls/BoardMenus.h"
#include "SetupCtrls/TBoardHighlight.h"
#include "SetupCtrls/TBoardImage.h"
#include "SetupCtrls/TJumper.h"
#include "SetupCtrls/TRadioPanel.h"
#include "platform/TComboBox.h"
#include "sheet/OptionChoice.h"
#include "template/TMainForm.h"

#include <QSet>
#include <algorithm>
#include <climits>

namespace SheetOptions {

namespace {

// Where the option's group item stands in the Settings menu; options without
// an item yet keep the board's order after those with one.
int MenuPlace(const TMainForm& form, const TBoardHighlight& highlight) {
    const BoardMenus::TItemPlace place =
        BoardMenus::FindGroupItem(*form.MainMenu1, htSettings, highlight.Title());
    return place.Category ? place.Index : INT_MAX;
}

} // namespace

std::vector<TOptionControls> Controls(const TMainForm& form) {
    std::vector<std::pair<int, TOptionControls>> placed;
    QSet<QString> titles;
    for (TGraphicControl* control : form.BoardImage1->GraphicControls()) {
        if (!control->IsClass("TBoardHighlight"))
            continue;
        const auto* highlight = static_cast<const TBoardHighlight*>(control);
        TRadioPanel* panel = highlight->RadioPanel();
        if (highlight->HighlightType() != htSettings || !panel || titles.contains(highlight->Title()))
            continue;
        auto* box = panel->findChild<TComboBox*>(QString(), Qt::FindDirectChildrenOnly);
        if (!box)
            continue;
        titles.insert(highlight->Title());
        placed.push_back(
            {MenuPlace(form, *highlight), {highlight->Title(), highlight->PopupCaption(), panel, box}});
    }
    std::stable_sort(placed.begin(), placed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<TOptionControls> controls;
    for (auto& [place, option] : placed)
        controls.push_back(option);
    return controls;
}

std::vector<TSheetRing> Rings(const TMainForm& form) {
    const std::vector<TOptionControls> options = Controls(form);
    std::vector<TSheetRing> rings;
    for (const TGraphicControl* control : form.BoardImage1->GraphicControls()) {
        if (!control->IsClass("TBoardHighlight") || !control->Visible())
            continue;
        const auto* highlight = static_cast<const TBoardHighlight*>(control);
        if (highlight->HighlightType() != htSettings)
            continue;
        const auto option = std::find_if(options.begin(), options.end(), [&](const TOptionControls& o) {
            return o.Title == highlight->Title();
        });
        if (option != options.end())
            rings.push_back({highlight->BoundsRect(), int(option - options.begin()) + 1});
    }
    return rings;
}

// Text typed over a choice leaves the box with no item selected while its
// jumpers still show a setting; an untouched box has neither text nor a
// selection and reads as its first item.
bool NamesNoItem(const TComboBox& box) {
    return box.ItemIndex() < 0 && (box.currentIndex() >= 0 || !box.Text().isEmpty());
}

std::optional<TOptionControls> Unchosen(const TMainForm& form) {
    for (const TOptionControls& option : Controls(form))
        if (NamesNoItem(*option.Box))
            return option;
    return std::nullopt;
}

int ChosenItem(const TComboBox& box) {
    return std::max(0, box.ItemIndex());
}

std::vector<TSheetOption> Read(const TMainForm& form) {
    std::vector<TSheetOption> options;
    for (const TOptionControls& controls : Controls(form)) {
        TSheetOption option;
        option.Caption = controls.Caption;
        option.Items = controls.Box->Items();
        option.Chosen = ChosenItem(*controls.Box);
        option.Lines = controls.Panel->Lines();
        // Left to right, as they stand on the panel.
        std::vector<TGraphicControl*> jumpers = controls.Panel->GraphicControls();
        std::stable_sort(
            jumpers.begin(), jumpers.end(),
            [](const TGraphicControl* a, const TGraphicControl* b) { return a->Left() < b->Left(); });
        for (const TGraphicControl* control : jumpers)
            if (const auto* jumper = qobject_cast<const TJumper*>(control))
                option.Jumpers << jumper->Picture();
        options.push_back(option);
    }
    return options;
}

std::vector<OptionChoice::TOptionItems> Items(const TMainForm& form) {
    std::vector<OptionChoice::TOptionItems> items;
    for (const TOptionControls& controls : Controls(form))
        items.push_back({controls.Caption, controls.Box->Items()});
    return items;
}

void Choose(const TMainForm& form, const OptionChoice::TChoice& choice) {
    TComboBox* box = Controls(form)[std::size_t(choice.Option)].Box;
    // As the user's own pick: the box's change handler sets the jumpers.
    box->SetItemIndex(choice.Item);
    if (box->OnChange)
        box->OnChange(box);
}

QString Choose(const TMainForm& form, const QString& option, const QString& value) {
    const OptionChoice::TChoice choice = OptionChoice::Find(Items(form), option, value);
    if (choice.Failure.isEmpty())
        Choose(form, choice);
    return choice.Failure;
}

} // namespace SheetOptions
