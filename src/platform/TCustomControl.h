#pragma once

#include "platform/PlatformTypes.h"
#include "platform/TComponent.h"

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <vector>

class TGraphicControl;

// A windowed control that hosts windowless controls. Each paint composes one
// off-screen surface: first the control's own face, then every visible
// windowless child in child order, each clipped to its rectangle, so that a
// child can read back what lies beneath it. The mouse goes to the topmost
// enabled child under it; one child at a time is the hovered one.
class TCustomControl : public QWidget, public TComponent {
    Q_OBJECT
    Q_PROPERTY(int Color READ Color WRITE SetColor)
public:
    explicit TCustomControl(TComponent* owner, QWidget* parent = nullptr);
    ~TCustomControl() override;

    QObject* Object() override { return this; }
    void SetParentComponent(TComponent* parent) override;

    const std::vector<TGraphicControl*>& GraphicControls() const { return m_graphics; }
    TGraphicControl* GraphicControlAt(const QPoint& position) const;
    TGraphicControl* HoveredControl() const { return m_hovered; }

    TColor Color() const { return m_color; }
    void SetColor(TColor color);

    void InvalidateRect(const QRect& rect);

protected:
    friend class TGraphicControl;

    // Places and sizes the control before a paint draws anything; the paint
    // that follows sees the result. Nothing by default.
    virtual void PrepareToPaint() {}
    // A windowless child's state in words (its accessible description)
    // changed. Nothing by default.
    virtual void GraphicControlDescribedStateChanged(TGraphicControl*) {}
    // Paints the control's own face on the surface, at least inside dirty.
    // It does not run when an opaque windowless child hides all of dirty.
    virtual void PaintFace(QImage& surface, const QRect& dirty);

    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void InsertGraphicControl(TGraphicControl* control);
    void RemoveGraphicControl(TGraphicControl* control);
    void BringGraphicControlToFront(TGraphicControl* control);
    void SetHovered(TGraphicControl* control);
    QRect WithChildrenThatReadBack(QRect dirty) const;
    void PaintGraphicControls(const QRect& dirty, std::size_t first);
    std::size_t FirstLayerToPaint(const QRect& dirty) const;

    std::vector<TGraphicControl*> m_graphics;
    TGraphicControl* m_hovered = nullptr;
    TGraphicControl* m_pressed = nullptr;
    QImage m_surface;
    TColor m_color = clBtnFace;
};
