#include "SetupCtrls/TBoardHighlight.h"

#include "SetupCtrls/RingBlend.h"
#include "SetupCtrls/TBoardImage.h"
#include "SetupCtrls/TitleForms.h"
#include "platform/TControlCanvas.h"

TBoardHighlight::TBoardHighlight(TComponent* owner) : TGraphicControl(owner) {
    SetBounds(0, 0, 65, 65);
    // The type starts as htOptions, so this write always takes the settings colour.
    SetHighlightType(htSettings);
}

TBoardHighlight::~TBoardHighlight() = default;

void TBoardHighlight::CMMouseEnter(int) {}

void TBoardHighlight::CMMouseLeave(int) {}

void TBoardHighlight::Click() {
    TGraphicControl::Click();
}

void TBoardHighlight::SetHighlightType(THighlightType highlightType) {
    if (highlightType == m_highlightType)
        return;
    m_highlightType = highlightType;
    const TRingStyle style = RingBlend::RingStyleFor(highlightType);
    m_ringColor = style.RingColor;
    m_restIntensity = style.RestIntensity;
    m_hoverIntensity = style.HoverIntensity;
    m_activeIntensity = style.ActiveIntensity;
    Invalidate();
}

void TBoardHighlight::SetRadioPanel(TRadioPanel* radioPanel) {
    if (radioPanel == m_radioPanel)
        return;
    m_radioPanel = radioPanel;
}

void TBoardHighlight::SetTitle(const QString& title) {
    if (title == m_title)
        return;
    m_title = title;
    m_popupCaption = TitleForms::StripAmpersands(title);
    m_itemName = TitleForms::MakeItemName(title);
}

const QImage& TBoardHighlight::ChosenBitmap() const {
    if (m_hovered && m_popupActive)
        return m_activeBitmap;
    if (m_hovered || m_popupActive)
        return m_hoverBitmap;
    return m_restBitmap;
}

void TBoardHighlight::Unhover() {
    m_hovered = false;
    Invalidate();
}

void TBoardHighlight::SetLookState(bool hovered, bool popupActive) {
    m_hovered = hovered;
    m_popupActive = popupActive;
    Invalidate();
}

void TBoardHighlight::Paint(TControlCanvas& canvas) {
    // A highlight without pixels has nothing to capture or draw.
    if (canvas.Bounds().isEmpty())
        return;
    if (IsDesigning()) {
        PrepareLooks(canvas);
    } else if (!m_prepared) {
        PrepareOnFirstPaint(canvas);
        m_prepared = true;
    }
    canvas.Draw(ChosenBitmap());
}

void TBoardHighlight::PrepareLooks(const TControlCanvas& canvas) {
    ++m_preparationCount;
    // The canvas yields a Width x Height block of 32-bit pixels, which sizes all three looks.
    const QImage background = canvas.Grab();
    const int a = background.width() - 1;
    const int b = background.height() - 1;
    m_restBitmap = background;
    RingBlend::DrawRing(m_restBitmap, a, b, m_restIntensity, m_ringColor, false);
    m_activeBitmap = background;
    RingBlend::DrawRing(m_activeBitmap, a, b, m_activeIntensity, m_ringColor, true);
    m_hoverBitmap = background;
    RingBlend::DrawRing(m_hoverBitmap, a, b, m_hoverIntensity, m_ringColor, false);
}

void TBoardHighlight::PrepareOnFirstPaint(const TControlCanvas& canvas) {
    PrepareLooks(canvas);
    const TCustomControl* parent = Parent();
    const auto* boardImage =
        parent && parent->IsClass("TBoardImage") ? static_cast<const TBoardImage*>(parent) : nullptr;
    m_boardMenu = boardImage ? boardImage->Menu() : nullptr;
    RegisterMenuItem();
}

// Adds the highlight's category menu and group item to BoardMenu; the board
// menus are not built yet, so there is nothing to add.
void TBoardHighlight::RegisterMenuItem() {}
