#include "SetupCtrls/TRadioPanel.h"

#include "SetupCtrls/TTwoJumper.h"
#include "platform/Guarded.h"
#include "platform/TAnchorKeeper.h"
#include "platform/TComboBox.h"
#include "platform/TEventTable.h"

#include <QApplication>
#include <QChildEvent>
#include <QPainter>

TRadioPanel::TRadioPanel(TComponent* owner, QWidget* parent) : TCustomControl(owner, parent) {
    setVisible(false);
    resize(194, 100);
    setFocusPolicy(Qt::NoFocus);
    m_focusConnection = connect(qApp, &QApplication::focusChanged, this,
                                [this](QWidget* old, QWidget* now) { FocusChanged(old, now); });
}

TRadioPanel::~TRadioPanel() {
    // Destroying the children moves the focus; this panel must not hear of it any more.
    disconnect(m_focusConnection);
}

const TEventTable& TRadioPanel::Events() const {
    static constexpr TEventTable::TEntry events[] = {
        {"OnRadioChange", &BindMember<TRadioPanel, &TRadioPanel::OnRadioChange>},
        {"OnActivate", &BindMember<TRadioPanel, &TRadioPanel::OnActivate>},
        {"OnDeactivate", &BindMember<TRadioPanel, &TRadioPanel::OnDeactivate>},
        {"OnEnter", &BindMember<TRadioPanel, &TRadioPanel::OnEnter>},
        {"OnExit", &BindMember<TRadioPanel, &TRadioPanel::OnExit>},
    };
    static const TEventTable table{events, &TCustomControl::Events()};
    return table;
}

void TRadioPanel::SetLines(const QStringList& lines) {
    // QStringList has value semantics: a later change of the caller's list
    // detaches it from this copy.
    m_lines = lines;
}

void TRadioPanel::SetBevelOuter(TBevelCut bevel) {
    if (bevel == m_bevelOuter)
        return;
    m_bevelOuter = bevel;
    update();
}

void TRadioPanel::SetFinalAnchors(TAnchors anchors) {
    if (m_hosted)
        SetAnchors(anchors);
    m_finalAnchors = anchors;
}

void TRadioPanel::SetAnchors(TAnchors anchors) {
    m_anchors = anchors;
    if (QWidget* holder = parentWidget())
        TAnchorKeeper::Of(holder)->Anchor(this, anchors);
}

void TRadioPanel::SelectJumper(TTwoJumper* jumper) {
    bool changed = false;
    // A write may repaint, never reorder; still walk a copy of the child list.
    const std::vector<TGraphicControl*> controls = GraphicControls();
    for (TGraphicControl* control : controls) {
        if (!control->IsClass("TTwoJumper"))
            continue;
        auto* member = static_cast<TTwoJumper*>(control);
        const bool closed = member == jumper;
        if (member->Closed() != closed)
            changed = true;
        member->SetClosed(closed);
    }
    if (changed && OnRadioChange)
        OnRadioChange(jumper);
}

QString TRadioPanel::JumperPositions() const {
    QStringList positions;
    for (const TGraphicControl* control : GraphicControls()) {
        if (!control->AccessibleTitle().isEmpty())
            positions << control->AccessibleTitle() + QStringLiteral(": ") + control->AccessibleDescription();
    }
    return positions.join(QStringLiteral("; "));
}

void TRadioPanel::DescribeBoxes() {
    for (QObject* child : children()) {
        if (auto* box = qobject_cast<TComboBox*>(child))
            box->Describe();
    }
}

void TRadioPanel::GraphicControlDescribedStateChanged(TGraphicControl*) {
    DescribeBoxes();
}

void TRadioPanel::showEvent(QShowEvent* event) {
    DescribeBoxes();
    TCustomControl::showEvent(event);
}

// A box reports its new item or text before its change handler sets the
// jumpers; both moments refresh the description. During a change by the
// user the box takes it once, when the change ends.
void TRadioPanel::FollowBox(QObject* child) {
    auto* box = qobject_cast<TComboBox*>(child);
    if (!box)
        return;
    box->SetAccessibleDescriber([this, box] {
        return box->ItemIndex() < 0 ? QStringLiteral("No setting chosen") : JumperPositions();
    });
    connect(box, &QComboBox::currentIndexChanged, this, &TRadioPanel::DescribeBoxes, Qt::UniqueConnection);
    connect(box, &QComboBox::editTextChanged, this, &TRadioPanel::DescribeBoxes, Qt::UniqueConnection);
}

void TRadioPanel::PaintFace(QImage& surface, const QRect& dirty) {
    TCustomControl::PaintFace(surface, dirty);
    if (m_bevelOuter != bvRaised && m_bevelOuter != bvLowered)
        return;
    const QPalette& colors = palette();
    const QColor light = colors.color(QPalette::Light);
    const QColor dark = colors.color(QPalette::Dark);
    const QColor topLeft = m_bevelOuter == bvRaised ? light : dark;
    const QColor bottomRight = m_bevelOuter == bvRaised ? dark : light;
    QPainter painter(&surface);
    const QRect frame = rect();
    painter.fillRect(QRect(frame.left(), frame.top(), frame.width(), 1), topLeft);
    painter.fillRect(QRect(frame.left(), frame.top(), 1, frame.height()), topLeft);
    painter.fillRect(QRect(frame.left(), frame.bottom(), frame.width(), 1), bottomRight);
    painter.fillRect(QRect(frame.right(), frame.top(), 1, frame.height()), bottomRight);
}

void TRadioPanel::childEvent(QChildEvent* event) {
    TCustomControl::childEvent(event);
    // A child widget takes its focus policy in its own constructor, which may
    // run after it was added; it is settled by the time it is polished.
    if (event->added() || event->polished() || event->removed())
        UpdateFocusProxy();
    // A child added from its own constructor is not a combo box yet; it is one when polished.
    if (event->added() || event->polished())
        FollowBox(event->child());
}

void TRadioPanel::UpdateFocusProxy() {
    QWidget* first = nullptr;
    for (QObject* child : children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget && !widget->isWindow() && (widget->focusPolicy() & Qt::TabFocus)) {
            first = widget;
            break;
        }
    }
    if (first != focusProxy())
        setFocusProxy(first);
}

bool TRadioPanel::Contains(const QWidget* widget) const {
    return widget && (widget == this || isAncestorOf(widget));
}

void TRadioPanel::FocusChanged(QWidget*, QWidget* now) {
    // Only a move of the focused widget within the panel's own window enters
    // or leaves the panel; a window losing or regaining the focus keeps its
    // focused widget and so does neither.
    if (!now || now->window() != window())
        return;
    SetFocusInside(Contains(now));
}

void TRadioPanel::FocusAndRunOnEnter() {
    setFocus();
    SetFocusInside(true);
}

void TRadioPanel::SetFocusInside(bool inside) {
    if (inside == m_focusInside)
        return;
    m_focusInside = inside;
    Guarded([&] {
        const TNotifyEvent& handler = inside ? OnEnter : OnExit;
        if (handler)
            handler(this);
    });
}
