#include "SetupCtrls/TBoardHighlight.h"

#include "SetupCtrls/BoardMenus.h"
#include "SetupCtrls/TBoardHost.h"
#include "SetupCtrls/TitleNames.h"
#include "platform/TApplication.h"
#include "platform/TControlCanvas.h"
#include "platform/TCustomControl.h"
#include "platform/TMainMenu.h"
#include "platform/TMenuItem.h"

#include <QApplication>

namespace {

// A popup window without an option panel stands this far below the board image.
constexpr int BelowBoard = 38;

} // namespace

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
    if (m_hovered) {
        if (Parent() && Parent()->HoveredControl() == this)
            LeaveEnteredPopupBehind();
        return;
    }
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
        if (m_popup->ContainsCursor()) {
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

void TBoardHighlight::PopupReported(TPopupReport report) {
    switch (report) {
    case TPopupReport::Activated:
        PopupActivated(true);
        return;
    case TPopupReport::Deactivated:
        PopupActivated(false);
        return;
    case TPopupReport::CursorLeft:
        PopupCursorLeft();
        return;
    case TPopupReport::Closed:
        PopupClose(m_popup);
        return;
    case TPopupReport::PreviousPressed:
        PreviousClick(m_popup);
        return;
    case TPopupReport::NextPressed:
        NextClick(m_popup);
        return;
    case TPopupReport::DonePressed:
        DoneClick(m_popup);
        return;
    }
}

void TBoardHighlight::PopupActivated(bool active) {
    SetPopupActive(active, TPassOn::ToGroup);
}

void TBoardHighlight::PopupCursorLeft() {
    if (!m_cursorEntered)
        return;
    ClosePopup();
    EnterRingUnderCursor();
}

// Back from the window across its frame, the cursor may already stand on a
// ring of the group: the frame's watch reports the leave only after the
// board gave that ring its enter, which it skipped because the ring still
// counted as hovered. Entering it now shows the window again, in the Open
// state, as a way back through the client area does.
void TBoardHighlight::EnterRingUnderCursor() {
    const TCustomControl* board = Parent();
    if (!board)
        return;
    for (const QPointer<TBoardHighlight>& member : GroupMembers())
        if (member && member.data() == board->HoveredControl()) {
            member->CMMouseEnter(0);
            return;
        }
}

// The pointer came onto a ring of the group while the group's window counts
// as entered. The window's own leave may reach the program before this enter
// or after it, and on a slow machine its crossing of the window manager's
// frame comes late: the state must not wait for it. Where the cursor stands
// now decides: outside the window's outer rectangle the window closes and
// shows again open, as its leave does; a leave that comes later finds the
// window open and changes nothing.
void TBoardHighlight::LeaveEnteredPopupBehind() {
    const std::vector<QPointer<TBoardHighlight>> members =
        OnBoardImage() ? GroupMembers() : std::vector<QPointer<TBoardHighlight>>{this};
    for (const QPointer<TBoardHighlight>& member : members)
        if (member && member->m_cursorEntered && member->m_popup && member->m_popup->isVisible() &&
            !member->m_popup->ContainsCursor()) {
            member->PopupCursorLeft();
            return;
        }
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
    BuildPopup();
    m_popup->Show();
    m_popup->activateWindow();
    // Focusing the panel runs its OnEnter handler, whatever the window
    // manager does with the activation.
    if (m_radioPanel)
        m_radioPanel->FocusAndRunOnEnter();
    else
        m_popup->FocusDoneButton();
}

void TBoardHighlight::BuildPopup() {
    TPopupContent content;
    content.Caption = m_popupCaption;
    content.Tag = static_cast<int>(m_highlightType);
    content.PreviousCaption = WalkTargetCaption(-1);
    content.NextCaption = WalkTargetCaption(+1);
    if (m_radioPanel) {
        content.Panel = m_radioPanel;
        content.MemoHeight = m_radioPanel->MemoHeight();
        content.Lines = m_radioPanel->Lines();
    }
    content.Place = PopupPlace(m_radioPanel ? m_radioPanel->pos() : QPoint());
    m_popup =
        new TPopupForm(this, HostWindow(), content, [this](TPopupReport report) { PopupReported(report); });
    HandPanelToPopup();
}

// The window has taken the option panel in: from now on the panel keeps its
// final anchors there, and the window's activation runs the panel's handlers.
void TBoardHighlight::HandPanelToPopup() {
    if (!m_radioPanel)
        return;
    m_popup->OnActivate = m_radioPanel->OnActivate;
    m_popup->OnDeactivate = m_radioPanel->OnDeactivate;
    m_radioPanel->SetAnchors(m_radioPanel->FinalAnchors());
    m_radioPanel->SetHosted();
    m_popup->AnchorPanel(m_radioPanel->Anchors());
}

QWidget* TBoardHighlight::HostWindow() const {
    QWidget* parent = Parent();
    return parent ? parent->window() : nullptr;
}

std::optional<QPoint> TBoardHighlight::PopupPlace(QPoint panelPlace) const {
    const QWidget* parent = Parent();
    if (!parent)
        return std::nullopt;
    if (!m_radioPanel)
        return QPoint(parent->x(), parent->y() + parent->height() + BelowBoard);
    // The panel's place on the main window, moved as far as the board moved when it centered itself.
    if (const auto* board = dynamic_cast<const TBoardHost*>(parent); board && OnBoardImage())
        return parent->pos() - (board->DesignPlace() - panelPlace);
    return parent->pos();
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

void TBoardHighlight::SetPopupActive(bool value, TPassOn passOn) {
    m_popupActive = value;
    BringToFront();
    Invalidate();
    if (passOn == TPassOn::ThisOnly || !OnBoardImage())
        return;
    WalkGroup([this, value](TBoardHighlight* member) {
        if (member != this)
            member->SetPopupActive(value, TPassOn::ThisOnly);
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
    Invalidate();
}

TRingStyle TBoardHighlight::RingStyle() const {
    return RingBlend::RingStyleFor(m_highlightType);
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
    m_popupCaption = TitleNames::StripAmpersands(title);
    m_itemName = TitleNames::MakeItemName(title);
}

const QImage& TBoardHighlight::ChosenBitmap() const {
    if (m_hovered && m_popupActive)
        return m_looks.ActiveBitmap;
    if (m_hovered || m_popupActive)
        return m_looks.HoverBitmap;
    return m_looks.RestBitmap;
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
    m_looks = RingBlend::PrepareRingLooks(canvas.Grab(), m_highlightType);
}

void TBoardHighlight::PrepareOnFirstPaint(const TControlCanvas& canvas) {
    PrepareLooks(canvas);
    const auto* board = OnBoardImage() ? dynamic_cast<const TBoardHost*>(Parent()) : nullptr;
    m_boardMenu = board ? board->Menu() : nullptr;
    RegisterMenuItem();
}

void TBoardHighlight::RegisterMenuItem() {
    if (m_boardMenu)
        BoardMenus::RegisterGroupItem(*m_boardMenu, m_highlightType, m_title, m_itemName,
                                      [this](TComponent* sender) { MenuItemClick(sender); });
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
    return m_boardMenu ? BoardMenus::WalkTarget(*m_boardMenu, m_highlightType, m_title, step) : nullptr;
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
