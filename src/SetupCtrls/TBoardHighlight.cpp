#include "SetupCtrls/TBoardHighlight.h"

TBoardHighlight::TBoardHighlight(TComponent* owner) : TGraphicControl(owner) {
    SetBounds(0, 0, 65, 65);
}

void TBoardHighlight::CMMouseEnter(int) {}

void TBoardHighlight::CMMouseLeave(int) {}

void TBoardHighlight::Click() {
    TGraphicControl::Click();
}

void TBoardHighlight::Paint(TControlCanvas&) {}
