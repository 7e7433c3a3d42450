#include "SetupCtrls/TBoardImage.h"

#include "platform/TForm.h"

#include <QPainter>
#include <QScopedValueRollback>
#include <QWindow>
#include <cmath>

TBoardImage::TBoardImage(TComponent* owner) : TCustomControl(owner) {
    m_picture.OnChange = [this] { RefreshFromPicture(); };
    resize(105, 105);
    SetStretch(false);
}

TBoardImage::~TBoardImage() {
    m_picture.OnChange = nullptr;
}

void TBoardImage::SetScale(bool scale) {
    if (scale == m_scale)
        return;
    m_scale = scale;
    RefreshFromPicture();
}

void TBoardImage::SetCenter(bool center) {
    if (center == m_center)
        return;
    m_center = center;
    RefreshFromPicture();
}

void TBoardImage::SetStretch(bool stretch) {
    if (stretch == m_stretch)
        return;
    m_stretch = stretch;
    RefreshFromPicture();
}

void TBoardImage::SetTransparent(bool transparent) {
    if (transparent == m_transparent)
        return;
    m_transparent = transparent;
    RefreshFromPicture();
}

QRect TBoardImage::PictureRect() const {
    const int pw = m_picture.Width(), ph = m_picture.Height();
    if (m_stretch)
        return QRect(0, 0, width(), height());
    if (m_center)
        return QRect((width() - pw) / 2, (height() - ph) / 2, pw, ph);
    return QRect(0, 0, pw, ph);
}

void TBoardImage::RefreshFromPicture() {
    const int pw = m_picture.Width(), ph = m_picture.Height();
    if (pw > 0 && ph > 0) {
        m_aspect = static_cast<double>(ph) / pw;
        if (!std::isfinite(m_aspect))
            m_aspect = 1.0;
        if (m_autoSize)
            setGeometry(x(), y(), pw, ph);
    }
    if (m_picture.Graphic()) {
        m_picture.SetTransparent(m_transparent);
        // A JPEG graphic never reports itself transparent.
        m_opaque = m_stretch || (pw >= width() && ph >= height());
    } else {
        m_opaque = false;
    }
    if (!m_painting)
        update();
}

void TBoardImage::WMBoardStart(int wparam) {
    // Each step reads First anew: the step before may have deleted it or set another.
    if (TBoardHighlight* first = m_first)
        first->CMMouseEnter(wparam);
    if (TBoardHighlight* first = m_first)
        first->Click();
    if (TBoardHighlight* first = m_first)
        first->CMMouseLeave(wparam);
}

void TBoardImage::PrepareToPaint() {
    if (!m_positionRecorded) {
        m_designLeft = x();
        m_designTop = y();
        m_positionRecorded = true;
    }
    // Only tests edit the control as a form designer would; the program never does.
    if (IsDesigning()) {
        if (m_scale)
            resize(width(), static_cast<int>(std::nearbyint(width() * m_aspect)));
    } else if (m_centerOnForm) {
        CenterOnParent();
    }
}

// A move inside the paint costs a second paint of the window and, for an
// opaque control, a copy of its old pixels on the display server with a
// round trip to it. The window's expose and update requests come just before
// Qt paints, so the control moves then, while all of it is still to be
// painted; the step in the paint then finds it in place.
void TBoardImage::showEvent(QShowEvent* event) {
    TCustomControl::showEvent(event);
    QWindow* window = this->window()->windowHandle();
    if (window == m_window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (window)
        window->installEventFilter(this);
}

bool TBoardImage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window && (event->type() == QEvent::Expose || event->type() == QEvent::UpdateRequest))
        PrepareToPaint();
    return TCustomControl::eventFilter(watched, event);
}

void TBoardImage::PaintFace(QImage& surface, const QRect& dirty) {
    {
        const QScopedValueRollback painting(m_painting, true);
        DrawPicture(surface, dirty);
    }
    if (IsDesigning()) {
        QPainter painter(&surface);
        painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
        painter.drawRect(0, 0, width() - 1, height() - 1);
    }
}

void TBoardImage::DrawPicture(QImage& surface, const QRect& dirty) {
    if (dirty.isEmpty())
        return;
    if (!m_opaque) {
        QPainter painter(&surface);
        painter.fillRect(dirty, QColor::fromRgb(ColorToRgb(clBtnFace)));
    }
    const TJPEGImage* graphic = m_picture.Graphic();
    const QRect target = PictureRect();
    // Only the dirty part: a ring's change of look repaints a few pixels.
    const QRect visible = target & dirty;
    if (!graphic || visible.isEmpty())
        return;
    // Straight from the decoded picture onto the surface, without a painter's set-up.
    graphic->DrawStretched(surface, target, visible);
}

QSize TBoardImage::ParentOuterSize() const {
    const QWidget* parent = parentWidget();
    if (!parent)
        return size();
    // On a form the centering uses the form's outer size, frame and menu bar included.
    if (const auto* form = qobject_cast<const TForm*>(parent->parentWidget());
        form && form->ClientArea() == parent)
        return form->frameGeometry().size();
    return parent->size();
}

void TBoardImage::CenterOnParent() {
    const QSize outer = ParentOuterSize();
    // Integer division in C++ truncates toward zero, as the centering requires.
    const int left = (outer.width() - width()) / 2;
    const int top = (outer.height() - height()) / 2;
    if (left == x() && top == y())
        return;
    move(left, top);
    // The paint under way was set up for the old place; paint the new one fully.
    update();
}
