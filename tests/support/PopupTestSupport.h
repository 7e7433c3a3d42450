#pragma once

// Helpers of the suites that drive highlights, their popup windows and the
// board menus: boards built in code, a mouse that keeps the cursor position
// the program reads in step with the moves it delivers, and counters of a
// window's show and hide events.

#include "SetupCtrls/TBoardHighlight.h"
#include "SetupCtrls/TBoardImage.h"
#include "SetupCtrls/TPopupForm.h"
#include "SetupCtrls/TRadioPanel.h"
#include "platform/TCustomControl.h"
#include "platform/TForm.h"
#include "platform/TMainMenu.h"
#include "platform/TMenuItem.h"
#include "platform/TScreen.h"
#include "template/TMainForm.h"

#include <QApplication>
#include <QEvent>
#include <QStringList>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace PopupTest {

// A windowed host that is no board image.
class TPlainHost : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
};

// Moves the mouse to pos, in the coordinates of the top-level widget
// window, as the platform reports it: the cursor position the program
// reads first, then the move event to the window.
inline void MoveTo(QWidget* window, QPoint pos) {
    TScreen::SetCursorPosOverride(window->mapToGlobal(pos));
    QTest::mouseMove(window->windowHandle(), pos);
}

// Puts the cursor on a corner of a freshly shown window. Qt drops a move to
// the place where the cursor already is, and the windows of consecutive
// tests stand at the same place: the first move of a test must not go where
// the last test left the cursor.
inline void Park(QWidget* window) {
    MoveTo(window, QPoint(1, 1));
    MoveTo(window, QPoint(2, 2));
}

// Leaves the board as a pointer does: across a corner of the board image,
// where no highlight lies, then to pos of the board's top-level window.
// Crossing the board also brings Qt's record of the widget under the mouse
// back in step after a window closed: offscreen, a closing window hands the
// window beneath an enter at the platform's own cursor position, which these
// moves do not set.
inline void MoveOffBoard(const TBoardImage* board, QPoint pos) {
    QWidget* window = board->window();
    MoveTo(window, board->mapTo(window, QPoint(2, 2)));
    MoveTo(window, pos);
}

// The highlight that built popup, which owns it.
inline TBoardHighlight* BuilderOf(const TPopupForm* popup) {
    return dynamic_cast<TBoardHighlight*>(popup->Owner());
}

// A left click at pos of the top-level widget window, with the cursor there.
inline void ClickAt(QWidget* window, QPoint pos) {
    MoveTo(window, pos);
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, pos);
}

// The centre of a highlight in the coordinates of its top-level window.
inline QPoint CenterOf(const TBoardHighlight* highlight) {
    const QWidget* parent = highlight->Parent();
    return parent->mapTo(parent->window(), highlight->BoundsRect().center());
}

// Every popup window of the application, shown or hidden.
inline std::vector<TPopupForm*> Popups() {
    std::vector<TPopupForm*> popups;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* popup = qobject_cast<TPopupForm*>(window))
            popups.push_back(popup);
    return popups;
}

inline QStringList VisiblePopupCaptions() {
    QStringList captions;
    for (const TPopupForm* popup : Popups())
        if (popup->isVisible())
            captions << popup->Caption();
    return captions;
}

inline QStringList Captions(const std::vector<TMenuItem*>& items) {
    QStringList captions;
    for (const TMenuItem* item : items)
        captions << item->Caption();
    return captions;
}

inline QStringList Names(const std::vector<TMenuItem*>& items) {
    QStringList names;
    for (const TMenuItem* item : items)
        names << item->Name();
    return names;
}

inline QStringList CheckedCaptions(const std::vector<TMenuItem*>& items) {
    QStringList captions;
    for (const TMenuItem* item : items)
        if (item->Checked())
            captions << item->Caption();
    return captions;
}

// Counts the show and hide events that reach a window.
class TShowHideCounter : public QObject {
public:
    explicit TShowHideCounter(QWidget* window) { window->installEventFilter(this); }

    int Shows = 0;
    int Hides = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            ++Shows;
        else if (event->type() == QEvent::Hide)
            ++Hides;
        return QObject::eventFilter(watched, event);
    }
};

// A window with a board image built in code, without a photograph, and
// optionally a main menu that the board image uses. The window is created
// first, so that it is the application's main form while no other is: a
// popup window must never be that, or closing it would end the program.
class TCodeBoard {
public:
    explicit TCodeBoard(QRect boardBounds = QRect(40, 30, 400, 300)) {
        Window.resize(900, 700);
        Board = new TBoardImage(&Window);
        Board->setParent(Window.ClientArea());
        Board->SetAutoSize(false);
        Board->setGeometry(boardBounds);
    }

    // A main menu on the window with top-level items of these captions,
    // used by the board image.
    TMainMenu* AddMenu(const QStringList& topLevelCaptions) {
        auto* menu = new TMainMenu(&Window);
        for (const QString& caption : topLevelCaptions) {
            auto* item = new TMenuItem(&Window);
            item->SetCaption(caption);
            menu->Add(item);
        }
        Window.SetMenu(menu);
        Board->SetMenu(menu);
        return menu;
    }

    TBoardHighlight* AddHighlight(const QString& name, const QString& title, THighlightType type,
                                  QRect bounds) {
        auto* highlight = new TBoardHighlight(&Window);
        highlight->SetName(name);
        highlight->SetParentControl(Board);
        highlight->SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
        highlight->SetTitle(title);
        highlight->SetHighlightType(type);
        return highlight;
    }

    // An option panel on the window's client area, where the form
    // description puts the main window's panels.
    TRadioPanel* AddPanel(const QString& name, QRect bounds, int memoHeight = 58) {
        auto* panel = new TRadioPanel(&Window, Window.ClientArea());
        panel->SetName(name);
        panel->setGeometry(bounds);
        panel->SetMemoHeight(memoHeight);
        return panel;
    }

    // Shows the window and waits until the board image has painted, centred
    // itself and prepared its highlights; the cursor then rests at the
    // window's top-left corner, away from the board.
    void ShowAndPaint() {
        Window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
        ASSERT_TRUE(QTest::qWaitFor([this] {
            for (const TGraphicControl* child : Board->GraphicControls()) {
                const auto* highlight = qobject_cast<const TBoardHighlight*>(child);
                if (highlight && highlight->Visible() && !highlight->Prepared())
                    return false;
            }
            return Board->PositionRecorded();
        }));
        Park(&Window);
    }

    TForm Window{nullptr};
    TBoardImage* Board = nullptr;
};

// Resets the cursor position and the screen size the program reads.
class TScreenOverrideReset {
public:
    TScreenOverrideReset() = default;
    TScreenOverrideReset(const TScreenOverrideReset&) = delete;
    TScreenOverrideReset& operator=(const TScreenOverrideReset&) = delete;
    ~TScreenOverrideReset() {
        TScreen::SetCursorPosOverride(std::nullopt);
        TScreen::SetMonitorOverride(std::nullopt);
    }
};

// A fixture with the protocol group of a fresh main window, shown maximized:
// ProtocolHighlight1 (first) and ProtocolHighlight2 (second) share
// ProtocolPanel. The cursor rests at the window's top-left corner. TTest is
// the GoogleTest base, ::testing::TestWithParam<...> for a table of cases.
template <class TTest = ::testing::Test> class TProtocolGroupTest : public TTest {
protected:
    void SetUp() override {
        form.ShowMaximized();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        ASSERT_TRUE(QTest::qWaitFor([this] { return first->Prepared() && second->Prepared(); }));
        Park(&form);
    }

    TBoardHighlight* Highlight(const char* name) const {
        return dynamic_cast<TBoardHighlight*>(form.FindComponent(QString::fromLatin1(name)));
    }

    TScreenOverrideReset screenReset;
    TMainForm form;
    TBoardHighlight* first = Highlight("ProtocolHighlight1");
    TBoardHighlight* second = Highlight("ProtocolHighlight2");
};

} // namespace PopupTest

// Readable values of Qt's geometry types in test messages.
inline void PrintTo(const QPoint& point, std::ostream* os) {
    *os << "(" << point.x() << ", " << point.y() << ")";
}
inline void PrintTo(const QSize& size, std::ostream* os) {
    *os << size.width() << " x " << size.height();
}
inline void PrintTo(const QRect& rect, std::ostream* os) {
    *os << "(" << rect.x() << ", " << rect.y() << ", " << rect.width() << " x " << rect.height() << ")";
}
