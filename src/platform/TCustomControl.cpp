#include "platform/TCustomControl.h"

#include "platform/ControlParent.h"
#include "platform/Guarded.h"
#include "platform/TControlCanvas.h"
#include "platform/TGraphicControl.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

TCustomControl::TCustomControl(TComponent* owner, QWidget* parent) : QWidget(parent), TComponent(owner) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TCustomControl::~TCustomControl() {
    // Windowless children die with this control; they must not call back into it.
    for (TGraphicControl* control : m_graphics)
        control->m_parent = nullptr;
}

void TCustomControl::SetParentComponent(TComponent* parent) {
    setParent(ControlParent(parent));
}

TGraphicControl* TCustomControl::GraphicControlAt(const QPoint& position) const {
    for (auto it = m_graphics.rbegin(); it != m_graphics.rend(); ++it) {
        TGraphicControl* control = *it;
        if (control->Visible() && control->Enabled() && control->BoundsRect().contains(position))
            return control;
    }
    return nullptr;
}

void TCustomControl::SetColor(TColor color) {
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void TCustomControl::InvalidateRect(const QRect& rect) {
    update(rect);
}

void TCustomControl::PaintFace(QImage& surface, const QRect& dirty) {
    if (dirty.isEmpty())
        return;
    QPainter painter(&surface);
    painter.fillRect(dirty, QColor::fromRgb(ColorToRgb(m_color)));
}

void TCustomControl::paintEvent(QPaintEvent* event) {
    Guarded([&] {
        PrepareToPaint();
        if (m_surface.size() != size()) {
            m_surface = QImage(size(), QImage::Format_RGB32);
            // What no paint has reached yet must not show what the memory held.
            m_surface.fill(ColorToRgb(m_color));
        }
        // One rectangle around all that is dirty, grown by every child that
        // reads back its rectangle: the face beneath such a child must be
        // complete first, also where the window clips the paint.
        const QRect exposed = event->rect() & m_surface.rect();
        const QRect dirty = WithChildrenThatReadBack(exposed);
        const std::size_t first = FirstLayerToPaint(dirty);
        if (first == 0)
            PaintFace(m_surface, dirty);
        PaintGraphicControls(dirty, first);
        QPainter painter(this);
        painter.drawImage(exposed, m_surface, exposed);
    });
}

// The layer where painting dirty starts: 0 for the face, n for the n-th
// child (counting from 1) when that child is opaque and covers dirty, so
// nothing beneath it shows. A ring changing its look repaints only itself
// this way.
std::size_t TCustomControl::FirstLayerToPaint(const QRect& dirty) const {
    for (std::size_t i = m_graphics.size(); i > 0; --i) {
        const TGraphicControl* control = m_graphics[i - 1];
        if (control->Visible() && control->Opaque() && control->BoundsRect().contains(dirty))
            return i;
    }
    return 0;
}

// A child taken in may overlap another that reads back: grow until none is cut.
QRect TCustomControl::WithChildrenThatReadBack(QRect dirty) const {
    for (bool grown = !dirty.isEmpty(); grown;) {
        grown = false;
        for (const TGraphicControl* control : m_graphics) {
            const QRect bounds = control->BoundsRect() & m_surface.rect();
            if (control->Visible() && control->ReadsBackBeneath() && bounds.intersects(dirty) &&
                !dirty.contains(bounds)) {
                dirty |= bounds;
                grown = true;
            }
        }
    }
    return dirty;
}

void TCustomControl::PaintGraphicControls(const QRect& dirty, std::size_t first) {
    // A child's paint may reorder the list (bring to front), so walk a copy
    // and skip children that left meanwhile.
    const std::vector<TGraphicControl*> controls(
        m_graphics.begin() + std::ptrdiff_t(first == 0 ? 0 : first - 1), m_graphics.end());
    for (TGraphicControl* control : controls) {
        if (std::find(m_graphics.begin(), m_graphics.end(), control) == m_graphics.end())
            continue;
        if (!control->Visible() || control->BoundsRect().isEmpty() ||
            !control->BoundsRect().intersects(dirty))
            continue;
        TControlCanvas canvas(m_surface, control->BoundsRect());
        control->Paint(canvas);
    }
}

void TCustomControl::mouseMoveEvent(QMouseEvent* event) {
    Guarded([&] { SetHovered(GraphicControlAt(event->position().toPoint())); });
    // The move stops here: the control under the pointer is the one that
    // gets it, and handing a copy to every parent up to the window costs
    // more than the hover itself.
    event->accept();
}

void TCustomControl::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        m_pressed = GraphicControlAt(event->position().toPoint());
    QWidget::mousePressEvent(event);
}

void TCustomControl::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && m_pressed) {
        TGraphicControl* pressed = std::exchange(m_pressed, nullptr);
        if (pressed->Enabled() && pressed->BoundsRect().contains(event->position().toPoint()))
            Guarded([&] { pressed->Click(); });
    }
    QWidget::mouseReleaseEvent(event);
}

void TCustomControl::mouseDoubleClickEvent(QMouseEvent* event) {
    // QWidget hands a double click on as a press, which would arm a click.
    QWidget::mouseDoubleClickEvent(event);
    // The second press of a double click is no new click: its release must
    // not click the control again.
    if (event->button() == Qt::LeftButton)
        m_pressed = nullptr;
}

void TCustomControl::leaveEvent(QEvent* event) {
    Guarded([&] { SetHovered(nullptr); });
    QWidget::leaveEvent(event);
}

void TCustomControl::SetHovered(TGraphicControl* control) {
    if (control == m_hovered)
        return;
    if (TGraphicControl* old = std::exchange(m_hovered, nullptr))
        old->MouseLeave();
    // A leave handler may have removed the new control; only enter one still here.
    if (control && std::find(m_graphics.begin(), m_graphics.end(), control) != m_graphics.end()) {
        m_hovered = control;
        control->MouseEnter();
    }
}

void TCustomControl::InsertGraphicControl(TGraphicControl* control) {
    m_graphics.push_back(control);
}

void TCustomControl::RemoveGraphicControl(TGraphicControl* control) {
    std::erase(m_graphics, control);
    if (m_hovered == control)
        m_hovered = nullptr;
    if (m_pressed == control)
        m_pressed = nullptr;
}

void TCustomControl::BringGraphicControlToFront(TGraphicControl* control) {
    auto it = std::find(m_graphics.begin(), m_graphics.end(), control);
    if (it == m_graphics.end())
        return;
    std::rotate(it, it + 1, m_graphics.end());
    control->Invalidate();
}
