#pragma once

#include "platform/PlatformTypes.h"
#include "platform/TComponent.h"
#include "platform/TMainMenu.h"

#include <QMainWindow>
#include <functional>
#include <optional>

class TFormClient;

// A top-level window of the program. Sizes follow the program's terms: Width
// and Height are the outer size with the frame, ClientWidth and ClientHeight
// the area below the menu bar that holds the controls. Closing a form other
// than the main form only hides it, unless its OnClose handler decides else.
class TForm : public QMainWindow, public TComponent {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(int Color READ Color WRITE SetColor)
    Q_PROPERTY(int ClientWidth READ ClientWidth WRITE SetClientWidth)
    Q_PROPERTY(int ClientHeight READ ClientHeight WRITE SetClientHeight)
    Q_PROPERTY(int Left READ Left WRITE SetLeft)
    Q_PROPERTY(int Top READ Top WRITE SetTop)
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    Q_PROPERTY(int Height READ Height WRITE SetHeight)
    Q_PROPERTY(TMainMenu* Menu READ Menu WRITE SetMenu)
public:
    enum TCloseAction { caNone, caHide };
    using TCloseEvent = std::function<void(TComponent* Sender, TCloseAction& Action)>;

    explicit TForm(TComponent* owner, QWidget* parent = nullptr);
    ~TForm() override;

    QObject* Object() override { return this; }
    QWidget* ClientArea() const;

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& caption) { setWindowTitle(caption); }
    TColor Color() const;
    void SetColor(TColor color);

    int Left() const { return frameGeometry().left(); }
    int Top() const { return frameGeometry().top(); }
    int Width() const { return frameGeometry().width(); }
    int Height() const { return frameGeometry().height(); }
    void SetLeft(int left) { move(left, Top()); }
    void SetTop(int top) { move(Left(), top); }
    void SetWidth(int width);
    void SetHeight(int height);
    int ClientWidth() const;
    int ClientHeight() const;
    void SetClientWidth(int width);
    void SetClientHeight(int height);

    TMainMenu* Menu() const { return m_menu; }
    // Shows the items of menu in the form's menu bar.
    void SetMenu(TMainMenu* menu);

    void SetStayOnTop(bool stayOnTop) { setWindowFlag(Qt::WindowStaysOnTopHint, stayOnTop); }
    // A screen reader reads a dialog whole when it opens: its title, its
    // accessible description, then the focused control. Set before the
    // window is first described to a screen reader.
    bool AccessibleDialog() const { return m_accessibleDialog; }
    void SetAccessibleDialog(bool dialog);
    // Makes the form visible and brings it to the front.
    void Show();
    bool IsMainForm() const;
    // The font of the windows whose layout is fixed in pixels: Qt's own
    // default, whatever font the desktop sets, so that no caption is cut.
    static QFont FixedLayoutFont();

    void setVisible(bool visible) override;

    // From now on, whenever the window is neither maximized nor minimized,
    // its whole frame is sized to the work area of its screen: when it is
    // restored, and when a panel appears, moves or goes.
    void KeepFrameInWorkArea();

    const TEventTable& Events() const override;

    TCloseEvent OnClose;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TNotifyEvent OnCreate;

protected:
    // The window became active (true) or stopped being active (false).
    virtual void Activated(bool active);

    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int MenuBarHeight() const;
    void BecomeOwnedWindow();
    // The client area that makes the whole frame fill the work area, where
    // the window is kept there and is neither maximized nor minimized.
    std::optional<QRect> FittedGeometry() const;
    void FitFrameToWorkArea();
    void GeometryReported();
    void FitAfterRestore(bool reported);

    TFormClient* m_client;
    TMainMenu* m_menu = nullptr;
    bool m_accessibleDialog = false;
    bool m_keepFrameInWorkArea = false;
    // Set from the moment the window leaves the maximized state until it is
    // fitted to the work area.
    bool m_fitAfterRestore = false;
    // The place that the window had while maximized, and the last one it
    // asked for since.
    QRect m_maximizedGeometry;
    QRect m_lastFitRequest;
};
