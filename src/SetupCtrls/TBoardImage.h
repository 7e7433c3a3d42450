#pragma once

#include "SetupCtrls/TBoardHighlight.h"
#include "SetupCtrls/TBoardHost.h"
#include "platform/TCustomControl.h"
#include "platform/TMainMenu.h"
#include "platform/TPicture.h"

#include <QPointer>

class QWindow;

// Shows the photograph of the card and carries the highlights as its
// windowless children. Before every paint it centers itself on its parent
// window; it remembers where it stood before its first paint, so that popups
// can follow the move.
class TBoardImage : public TCustomControl, public TBoardHost {
    Q_OBJECT
    Q_PROPERTY(TBoardHighlight* First READ First WRITE SetFirst)
    Q_PROPERTY(TMainMenu* Menu READ Menu WRITE SetMenu)
    Q_PROPERTY(bool CenterOnForm READ CenterOnForm WRITE SetCenterOnForm)
    Q_PROPERTY(bool Scale READ Scale WRITE SetScale)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
    Q_PROPERTY(bool Center READ Center WRITE SetCenter)
    Q_PROPERTY(bool Stretch READ Stretch WRITE SetStretch)
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
    Q_PROPERTY(QByteArray Picture READ PictureStream WRITE SetPictureStream)
public:
    explicit TBoardImage(TComponent* owner);
    ~TBoardImage() override;

    TBoardHighlight* First() const { return m_first.data(); }
    void SetFirst(TBoardHighlight* first) { m_first = first; }
    TMainMenu* Menu() const override { return m_menu; }
    void SetMenu(TMainMenu* menu) { m_menu = menu; }
    bool CenterOnForm() const { return m_centerOnForm; }
    void SetCenterOnForm(bool centerOnForm) { m_centerOnForm = centerOnForm; }
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool autoSize) { m_autoSize = autoSize; }
    bool Scale() const { return m_scale; }
    void SetScale(bool scale);
    bool Center() const { return m_center; }
    void SetCenter(bool center);
    bool Stretch() const { return m_stretch; }
    void SetStretch(bool stretch);
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool transparent);

    TPicture& Picture() { return m_picture; }
    const TPicture& Picture() const { return m_picture; }
    // Decodes a JPEG stream into the owned picture.
    void SetPictureStream(const QByteArray& stream) { m_picture.LoadFromJpeg(stream); }
    QByteArray PictureStream() const {
        return m_picture.Graphic() ? m_picture.Graphic()->Stream() : QByteArray();
    }

    double Aspect() const { return m_aspect; }
    bool PositionRecorded() const { return m_positionRecorded; }
    int DesignLeft() const { return m_designLeft; }
    int DesignTop() const { return m_designTop; }
    QPoint DesignPlace() const override { return QPoint(m_designLeft, m_designTop); }
    bool Opaque() const { return m_opaque; }

    // The rectangle, in client coordinates, into which the picture is drawn.
    QRect PictureRect() const;
    // The picture-changed step.
    void RefreshFromPicture();

    // The start message: hovers, clicks and leaves the First highlight.
    void WMBoardStart(int wparam);

protected:
    // Records the design position at the first paint, then centers the
    // control on its parent window before anything is drawn.
    void PrepareToPaint() override;
    void PaintFace(QImage& surface, const QRect& dirty) override;
    void showEvent(QShowEvent* event) override;
    // Runs the step before each paint also before the window starts painting.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CenterOnParent();
    QSize ParentOuterSize() const;
    void DrawPicture(QImage& surface, const QRect& dirty);

    TPicture m_picture;
    QPointer<TBoardHighlight> m_first;
    QPointer<QWindow> m_window;
    TMainMenu* m_menu = nullptr;
    double m_aspect = 1.0;
    bool m_positionRecorded = false;
    int m_designLeft = 0;
    int m_designTop = 0;
    bool m_painting = false;
    bool m_centerOnForm = true;
    bool m_scale = true;
    bool m_autoSize = true;
    bool m_center = false;
    bool m_stretch = false;
    bool m_transparent = false;
    bool m_opaque = false;
};
