#include "SetupCtrls/TBoardHighlight.h"

#include "SetupCtrls/BoardMenus.h"
#include "SetupCtrls/RingBlend.h"
#include "SetupCtrls/TBoardImage.h"
#include "SetupCtrls/TitleForms.h"
#include "platform/TApplication.h"
#include "platform/TButton.h"
#include "platform/TControlCanvas.h"
#include "platform/TMainMenu.h"
#include "platform/TMenuItem.h"
#include "platform/TScreen.h"

#include <QApplication>

TBoardHighlight::TBoardHighlight(TComponent* owner) : TGraphicControl(owner) {
    SetBounds(0, 0, 65, 65);
    // The type starts as htOptions, so this write always takes the settings colour.
    SetHighlightType(htSettings);
}

TBoardHighlight::~TBoardHighlight() {
    delete m_popup.data();
}

bool TBoardHighlight::OnBoardImage() const {
    return Parent() && Parent()->IsClass("TBoardImage");
}

bool TBoardHighlight::IsGroupMember(const TBoardHighlight* other) const {
    return other && other->IsClass("TBoardHighlight") && other->m_title == m_title &&
           other->m_highlightType == m_highlightType;
}

std::vector<QPointer<TBoardHighlight>> TBoardHighlight::Siblings() const {
    std::vector<QPointer<TBoardHighlight>> siblings;
    if (!Parent())
        return siblings;
    for (TGraphicControl* child : Parent()->GraphicControls()) {
        auto* highlight = qobject_cast<TBoardHighlight*>(child);
        if (highlight && highlight->IsClass("TBoardHighlight"))
            siblings.emplace_back(highlight);
    }
    return siblings;
}

std::vector<QPointer<TBoardHighlight>> TBoardHighlight::GroupMembers() const {
    std::vector<QPointer<TBoardHighlight>> members = Siblings();
    std::erase_if(members,
                  [this](const QPointer<TBoardHighlight>& member) { return !IsGroupMember(member); });
    return members;
}

template <class Action> void TBoardHighlight::WalkGroup(Action action) {
    for (const QPointer<TBoardHighlight>& member : GroupMembers())
        if (member)
            action(member.data());
}

// The pointer's road: entering a ring shows the group's popup window (Open);
// leaving the ring closes it, or, when the cursor went into the window, pins
// it (Entered); leaving that window's rectangle then closes it, and every
// close comes back through PopupClose, which returns the group to Idle.

void TBoardHighlight::CMMouseEnter(int wparam) {
    if (m_hovered)
        return;
    m_hovered = true;
    Invalidate();
    if (m_createPopup)
        ShowPopup();
    if (wparam == 1 || !OnBoardImage())
        return;
    WalkGroup([](TBoardHighlight* member) { member->CMMouseEnter(1); });
}

void TBoardHighlight::CMMouseLeave(int wparam) {
    if (!m_hovered)
        return;
    if (m_popup && !m_pinned) {
        if (m_popup->frameGeometry().contains(TScreen::CursorPos())) {
            m_cursorEntered = true;
            PinGroup();
            // Straight onto the frame the cursor never enters the client
            // area, and Qt would report no leave of the window at all.
            m_popup->FollowCursorOnFrame();
        } else {
            ClosePopup();
        }
    }
    if (wparam == 1 || !OnBoardImage())
        return;
    WalkGroup([](TBoardHighlight* member) { member->CMMouseLeave(1); });
}

void TBoardHighlight::Click() {
    TGraphicControl::Click();
    // The window may have closed while the pointer stayed on the ring (Done,
    // its close box, the menu): the click opens it again as an entry would,
    // so that a check mark never stands for a hidden window.
    if (!m_hovered)
        CMMouseEnter(0);
    PinGroup();
}

void TBoardHighlight::PopupActivated(bool active) {
    SetPopupActive(active, true);
}

void TBoardHighlight::PopupCursorLeft() {
    if (m_cursorEntered)
        ClosePopup();
}

void TBoardHighlight::PopupClose(TComponent*) {
    CheckMenuItem(false);
    m_cursorEntered = false;
    Unhover();
    if (OnBoardImage())
        WalkGroup([](TBoardHighlight* member) { member->Unhover(); });
}

void TBoardHighlight::ShowPopup() {
    if (m_popup) {
        if (m_popup->isHidden())
            m_pinned = false;
        m_popup->Show();
        m_popup->activateWindow();
        return;
    }
    // Another member of the group built the group's window; the group walk shows it.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        const auto* form = dynamic_cast<const TForm*>(window);
        if (form && form->Caption() == m_popupCaption && form->Tag() == static_cast<int>(m_highlightType))
            return;
    }
    m_pinned = false;
    m_popup = new TPopupForm(this);
    m_popup->Show();
    m_popup->activateWindow();
    // Focusing the panel runs its OnEnter handler, whatever the window
    // manager does with the activation.
    if (m_radioPanel)
        m_radioPanel->SetFocus();
    else
        m_popup->DoneButton->setFocus();
}

void TBoardHighlight::ClosePopup() {
    if (m_popup)
        m_popup->close();
}

void TBoardHighlight::PinGroup() {
    if (m_popup) {
        m_pinned = true;
        CheckMenuItem(true);
    }
    if (OnBoardImage())
        WalkGroup([](TBoardHighlight* member) { member->PinPopup(); });
}

void TBoardHighlight::PinPopup() {
    if (!m_popup)
        return;
    m_pinned = true;
    CheckMenuItem(true);
    // The window's focused control, the option panel at first, takes the keys.
    m_popup->activateWindow();
}

void TBoardHighlight::SetPopupActive(bool value, bool passOn) {
    m_popupActive = value;
    BringToFront();
    Invalidate();
    if (!passOn || !OnBoardImage())
        return;
    WalkGroup([this, value](TBoardHighlight* member) {
        if (member != this)
            member->SetPopupActive(value, false);
    });
}

void TBoardHighlight::Unhover() {
    m_hovered = false;
    Invalidate();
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
    if (!radioPanel || !Parent()) {
        m_radioPanel = radioPanel;
        return;
    }
    // A panel serves one group only: a highlight of another group keeps it.
    for (const QPointer<TBoardHighlight>& other : Siblings()) {
        if (!other || other == this || other->m_radioPanel != radioPanel)
            continue;
        if (!IsGroupMember(other)) {
            if (Parent()->IsDesigning())
                TApplication::MessageBox({radioPanel->Name() +
                                              QStringLiteral(" has already been assigned to ") +
                                              other->Name() + QStringLiteral("."),
                                          QString(), QMessageBox::Critical, QMessageBox::Ok});
            return;
        }
    }
    m_radioPanel = radioPanel;
    // While designing, which only tests do, the other members of the group
    // may follow the change.
    if (!IsDesigning() || IsLoading())
        return;
    for (const QPointer<TBoardHighlight>& member : GroupMembers()) {
        if (!member || member == this || member->m_radioPanel == radioPanel)
            continue;
        const QString question =
            Name() + QStringLiteral("'s RadioPanel property changed. Synchronize linked component ") +
            member->Name() + QStringLiteral("?");
        // The question waits for the user, and a member may go meanwhile.
        if (TApplication::MessageBox({question, QString(), QMessageBox::Question,
                                      QMessageBox::Yes | QMessageBox::No}) == QMessageBox::Yes &&
            member)
            member->LinkRadioPanel(radioPanel);
    }
}

void TBoardHighlight::LinkRadioPanel(TRadioPanel* radioPanel) {
    if (radioPanel != m_radioPanel)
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

// Once prepared, a look is a whole copy of the rectangle with its ring drawn
// in; while designing, every paint captures the surface beneath anew.
bool TBoardHighlight::Opaque() const {
    return m_prepared && !IsDesigning() && ChosenBitmap().size() == BoundsRect().size();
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

void TBoardHighlight::RegisterMenuItem() {
    if (!m_boardMenu)
        return;
    const QString caption = BoardMenus::CategoryCaption(m_highlightType);
    const std::vector<TMenuItem*> top = m_boardMenu->Items();
    for (TMenuItem* category : top) {
        if (category->Caption() != caption)
            continue;
        for (const TMenuItem* item : category->Items())
            if (item->Caption() == m_title)
                return;
        AddGroupItem(category);
        return;
    }
    TComponent* owner = m_boardMenu->Owner();
    auto* category = new TMenuItem(owner);
    category->SetName(owner ? BoardMenus::UniqueName(*owner, BoardMenus::CategoryStem(m_highlightType))
                            : QString());
    category->SetCaption(caption);
    const QStringList after = BoardMenus::CaptionsAfter(m_highlightType);
    int place = static_cast<int>(top.size());
    for (int i = 0; i < static_cast<int>(top.size()); ++i)
        if (after.contains(top[i]->Caption())) {
            place = i;
            break;
        }
    m_boardMenu->Insert(place, category);
    AddGroupItem(category);
}

void TBoardHighlight::AddGroupItem(TMenuItem* category) {
    if (m_title.isEmpty())
        return;
    TComponent* owner = m_boardMenu->Owner();
    auto* item = new TMenuItem(owner);
    // A title without a letter or "_" gives no identifier of its own.
    const QString stem = m_itemName.isEmpty() ? QStringLiteral("Item") : m_itemName;
    item->SetName(owner ? BoardMenus::UniqueName(*owner, stem) : QString());
    item->SetCaption(m_title);
    // The check mark shows that the option's popup window is pinned.
    item->SetAccessibleCheckable(true);
    item->OnClick = [this](TComponent* sender) { MenuItemClick(sender); };
    category->Add(item);
}

void TBoardHighlight::CheckMenuItem(bool value) {
    if (!m_boardMenu)
        return;
    TMenuItem* item = BoardMenus::FindGroupItem(*m_boardMenu, m_highlightType, m_title).Item();
    if (!item || item->Checked() == value)
        return;
    item->SetChecked(value);
    if (OnBoardImage())
        WalkGroup([](TBoardHighlight* member) { member->AccessibleCheckedChanged(); });
    else
        AccessibleCheckedChanged();
}

bool TBoardHighlight::AccessibleChecked() const {
    if (!m_boardMenu)
        return false;
    const TMenuItem* item = BoardMenus::FindGroupItem(*m_boardMenu, m_highlightType, m_title).Item();
    return item && item->Checked();
}

void TBoardHighlight::MenuItemClick(TComponent* Sender) {
    const auto* item = dynamic_cast<const TMenuItem*>(Sender);
    if (item && item->IsClass("TMenuItem") && item->Checked()) {
        if (m_popup)
            ClosePopup();
        else if (OnBoardImage())
            WalkGroup([Sender](TBoardHighlight* member) {
                if (member->m_popup)
                    member->MenuItemClick(Sender);
            });
        return;
    }
    CMMouseEnter(0);
    PinGroup();
    CMMouseLeave(0);
}

void TBoardHighlight::PreviousClick(TComponent*) {
    WalkTo(-1);
}

void TBoardHighlight::NextClick(TComponent*) {
    WalkTo(+1);
}

void TBoardHighlight::DoneClick(TComponent*) {
    ClosePopup();
}

TMenuItem* TBoardHighlight::WalkTarget(int step) const {
    if (!m_boardMenu)
        return nullptr;
    const BoardMenus::TItemPlace place = BoardMenus::FindGroupItem(*m_boardMenu, m_highlightType, m_title);
    if (!place.Category)
        return nullptr;
    const int count = place.Category->Count();
    return place.Category->Items()[(place.Index + step + count) % count];
}

QString TBoardHighlight::WalkTargetCaption(int step) const {
    const TMenuItem* target = WalkTarget(step);
    return target ? QString(target->Caption()).remove(QLatin1Char('&')) : QString();
}

void TBoardHighlight::WalkTo(int step) {
    TMenuItem* target = WalkTarget(step);
    if (!target)
        return;
    ClosePopup();
    if (target->OnClick)
        target->OnClick(this);
}
