#pragma once

#include "platform/TComponent.h"

#include <QObject>
#include <QRect>
#include <QString>

class TControlCanvas;
class TCustomControl;

// A control without a window of its own: its windowed parent keeps it in an
// ordered child list, paints it on the parent's surface inside its own
// rectangle, and passes it the mouse.
class TGraphicControl : public QObject, public TComponent {
    Q_OBJECT
    Q_PROPERTY(int Left READ Left WRITE SetLeft)
    Q_PROPERTY(int Top READ Top WRITE SetTop)
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    Q_PROPERTY(int Height READ Height WRITE SetHeight)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
public:
    explicit TGraphicControl(TComponent* owner);
    ~TGraphicControl() override;

    QObject* Object() override { return this; }

    TCustomControl* Parent() const { return m_parent; }
    void SetParentControl(TCustomControl* parent);
    void SetParentComponent(TComponent* parent) override;

    int Left() const { return m_bounds.left(); }
    int Top() const { return m_bounds.top(); }
    int Width() const { return m_bounds.width(); }
    int Height() const { return m_bounds.height(); }
    QRect BoundsRect() const { return m_bounds; }
    void SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }
    void SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }
    void SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
    void SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }
    // Moves and sizes the control; a real change invalidates the old and the new rectangle.
    void SetBounds(int left, int top, int width, int height);

    bool Visible() const { return m_visible; }
    void SetVisible(bool visible);
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);

    // Asks the parent to paint the control's rectangle again.
    void Invalidate();
    // Moves the control to the end of its parent's child list: it is drawn above its siblings.
    void BringToFront();

    const TEventTable& Events() const override;
    TNotifyEvent OnClick;

    // What a screen reader says of the control: a name, and its state in
    // words. Both are empty unless the control has something to tell.
    virtual QString AccessibleName() const { return {}; }
    virtual QString AccessibleDescription() const { return {}; }
    // What the control sets, in words ("485 jumper"), as its owner knows it.
    // When given, a screen reader names the control by it followed by its
    // state in words, in place of AccessibleName.
    const QString& AccessibleTitle() const { return m_accessibleTitle; }
    void SetAccessibleTitle(const QString& title);
    // Whether a screen reader sees the control as a toggle, and whether the
    // toggle is on.
    virtual bool AccessibleCheckable() const { return false; }
    virtual bool AccessibleChecked() const { return false; }

protected:
    friend class TCustomControl;
    friend class TGraphicControlAccessible;

    // Tells screen readers that AccessibleDescription changed, and with it
    // the name that carries the state.
    void AccessibleDescriptionChanged();
    // Tells screen readers that AccessibleChecked changed.
    void AccessibleCheckedChanged();

    virtual void Paint(TControlCanvas& canvas) = 0;
    // Whether the next Paint sets every pixel of the control's rectangle
    // without reading what lies beneath: the parent then skips painting that.
    virtual bool Opaque() const { return false; }
    // Whether the next Paint reads back all of the control's rectangle: the
    // parent then paints everything beneath it first, also where the paint
    // that reaches the control covers only part of it.
    virtual bool ReadsBackBeneath() const { return false; }
    // The platform's mouse-enter and mouse-leave notifications.
    virtual void MouseEnter() {}
    virtual void MouseLeave() {}
    // The left button went down on the control and came up inside it.
    virtual void Click();

private:
    TCustomControl* m_parent = nullptr;
    QRect m_bounds;
    bool m_visible = true;
    bool m_enabled = true;
    QString m_accessibleTitle;
};
