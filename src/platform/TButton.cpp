#include "platform/TButton.h"

#include "platform/ControlParent.h"
#include "platform/Guarded.h"
#include "platform/TEventTable.h"

#include <QKeyEvent>
#include <QShortcut>

namespace {

bool IsEnter(const QKeyEvent& key) {
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
           (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// A shortcut for the whole window of button that presses the button.
QShortcut* WindowKeys(TButton* button, const QList<QKeySequence>& keys) {
    auto* shortcut = new QShortcut(button);
    shortcut->setKeys(keys);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, button, [button] {
        if (button->isVisible() && button->isEnabled())
            button->click();
    });
    return shortcut;
}

} // namespace

TButton::TButton(TComponent* owner, QWidget* parent) : QPushButton(parent), TComponent(owner) {
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] { Guarded([this] { Click(); }); });
}

void TButton::SetParentComponent(TComponent* parent) {
    setParent(ControlParent(parent));
}

const TEventTable& TButton::Events() const {
    static constexpr TEventTable::TEntry events[] = {
        {"OnClick", &BindMember<TButton, &TButton::OnClick>},
    };
    static const TEventTable table{events, &TComponent::Events()};
    return table;
}

void TButton::SetDefault(bool isDefault) {
    if (isDefault == Default())
        return;
    setDefault(isDefault);
    if (isDefault) {
        m_defaultKeys = WindowKeys(this, {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    } else {
        delete m_defaultKeys;
        m_defaultKeys = nullptr;
    }
}

void TButton::SetCancel(bool isCancel) {
    if (isCancel == Cancel())
        return;
    if (isCancel) {
        m_cancelKey = WindowKeys(this, {QKeySequence(Qt::Key_Escape)});
    } else {
        delete m_cancelKey;
        m_cancelKey = nullptr;
    }
}

bool TButton::event(QEvent* event) {
    // Enter on the focused button is the button's own key: the window's
    // default button, a shortcut of the window, must not take it first.
    if (event->type() == QEvent::ShortcutOverride && IsEnter(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QPushButton::event(event);
}

void TButton::keyPressEvent(QKeyEvent* event) {
    if (!IsEnter(*event)) {
        QPushButton::keyPressEvent(event);
        return;
    }
    // A held key presses once.
    if (!event->isAutoRepeat())
        click();
}

void TButton::Click() {
    // A copy, so that a handler may replace the button's handler safely.
    const TNotifyEvent handler = OnClick;
    if (handler)
        handler(this);
}
