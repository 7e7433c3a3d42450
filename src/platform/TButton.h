#pragma once

#include "platform/TComponent.h"

#include <QPushButton>

class QShortcut;

// A push button. A click by mouse or keyboard runs OnClick with the button as
// Sender. Enter presses the button that has the focus; elsewhere in the
// window it presses the window's default button. Escape presses the window's
// cancel button wherever the focus is.
class TButton : public QPushButton, public TComponent {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool Default READ Default WRITE SetDefault)
    Q_PROPERTY(bool Cancel READ Cancel WRITE SetCancel)
public:
    explicit TButton(TComponent* owner, QWidget* parent = nullptr);

    QObject* Object() override { return this; }
    void SetParentComponent(TComponent* parent) override;
    const TEventTable& Events() const override;

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    bool Default() const { return m_defaultKeys != nullptr; }
    void SetDefault(bool isDefault);
    bool Cancel() const { return m_cancelKey != nullptr; }
    void SetCancel(bool isCancel);

    // What a press of the button does: runs OnClick.
    virtual void Click();
    TNotifyEvent OnClick;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QShortcut* m_defaultKeys = nullptr;
    QShortcut* m_cancelKey = nullptr;
};
