#pragma once

#include "platform/TComponent.h"

#include <QPushButton>

class QShortcut;

// A push button. A click by mouse or keyboard runs OnClick with the button as
// Sender. The window's default button is pressed by Enter and its cancel
// button by Escape, wherever the focus is in that window.
class TButton : public QPushButton, public TComponent {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool Default READ Default WRITE SetDefault)
    Q_PROPERTY(bool Cancel READ Cancel WRITE SetCancel)
public:
    explicit TButton(TComponent* owner, QWidget* parent = nullptr);

    QObject* Object() override { return this; }
    void SetParentComponent(TComponent* parent) override;
    bool SetEvent(const QString& name, const TNotifyEvent& handler) override;

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    bool Default() const { return m_defaultKeys != nullptr; }
    void SetDefault(bool isDefault);
    bool Cancel() const { return m_cancelKey != nullptr; }
    void SetCancel(bool isCancel);

    // What a press of the button does: runs OnClick.
    virtual void Click();
    TNotifyEvent OnClick;

private:
    QShortcut* m_defaultKeys = nullptr;
    QShortcut* m_cancelKey = nullptr;
};
