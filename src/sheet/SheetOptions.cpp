/*
 * Turns the form's option controls into plain values for the sheet: Read collects each option's
 * texts, chosen item and jumper pictures, and Rings the marks on the board image. Both number or
 * order their results by CardOptions::Controls, so ring number n belongs to element n - 1 of what
 * Read returns. A ring is tied to its option only by equal titles.
 */
#include "sheet/SheetOptions.h"

#include "SetupCtrls/TBoardHighlight.h"
#include "SetupCtrls/TBoardImage.h"
#include "SetupCtrls/TJumper.h"
#include "SetupCtrls/TRadioPanel.h"
#include "platform/TComboBox.h"
#include "settings/CardOptions.h"
#include "template/TMainForm.h"

#include <algorithm>

namespace SheetOptions {

std::vector<TSheetRing> Rings(const TMainForm& form) {
    const std::vector<CardOptions::TOptionControls> options = CardOptions::Controls(form);
    std::vector<TSheetRing> rings;
    for (const TGraphicControl* control : form.BoardImage1->GraphicControls()) {
        if (!control->IsClass("TBoardHighlight") || !control->Visible())
            continue;
        // The cast is unchecked and relies on the IsClass test above having passed.
        const auto* highlight = static_cast<const TBoardHighlight*>(control);
        if (highlight->HighlightType() != htSettings)
            continue;
        const auto option =
            std::find_if(options.begin(), options.end(), [&](const CardOptions::TOptionControls& o) {
                return o.Title == highlight->Title();
            });
        // A highlight whose title matches no option gets no ring. A match at index 2 is numbered
        // 3.
        if (option != options.end())
            rings.push_back({highlight->BoundsRect(), int(option - options.begin()) + 1});
    }
    return rings;
}

std::vector<TSheetOption> Read(const TMainForm& form) {
    std::vector<TSheetOption> options;
    for (const CardOptions::TOptionControls& controls : CardOptions::Controls(form)) {
        TSheetOption option;
        option.Caption = controls.Caption;
        option.Items = controls.Box->Items();
        option.Chosen = controls.Box->ChosenItem();
        option.Lines = controls.Panel->Lines();
        // Left to right, as they stand on the panel.
        std::vector<TGraphicControl*> jumpers = controls.Panel->GraphicControls();
        // This sorts a copy, so the panel keeps its own order. Jumpers with the same Left stay in
        // the order the panel lists them.
        std::stable_sort(
            jumpers.begin(), jumpers.end(),
            [](const TGraphicControl* a, const TGraphicControl* b) { return a->Left() < b->Left(); });
        // Controls on the panel that are not jumpers give a null cast and are skipped.
        for (const TGraphicControl* control : jumpers)
            if (const auto* jumper = qobject_cast<const TJumper*>(control))
                option.Jumpers << jumper->Picture();
        options.push_back(option);
    }
    return options;
}

} // namespace SheetOptions
