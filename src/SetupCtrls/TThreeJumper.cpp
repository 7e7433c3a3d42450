/*
 * A jumper with left, right and open positions that moves on with each click. State changes go
 * through SetJumperState, which refuses the open position while m_allowOpen is false and repaints
 * and reports to screen readers only on a real change.
 */
#include "SetupCtrls/TThreeJumper.h"

TThreeJumper::TThreeJumper(TComponent* owner) : TJumper(owner, 43, 18) {}

TThreeJumper::~TThreeJumper() = default;

void TThreeJumper::SetJumperState(TJumperState state) {
    if (state == m_state || (state == jsOpen && !m_allowOpen))
        return;
    m_state = state;
    Invalidate();
    AccessibleDescriptionChanged();
}

void TThreeJumper::SetAllowOpen(bool allowOpen) {
    if (allowOpen == m_allowOpen)
        return;
    m_allowOpen = allowOpen;
    // A jumper left open would break the rule that open needs m_allowOpen, so it moves to the
    // left.
    if (!m_allowOpen && m_state == jsOpen)
        SetJumperState(jsLeft);
    Invalidate();
}

QImage TThreeJumper::WorkDrawing() const {
    const QSize work = WorkSize();
    return JumperPictures::ThreeJumperWork(work.width(), work.height(), m_state, Colors(), BorderStyle(),
                                           Background());
}

// Clicks run left, right, open and left again, or just left and right when open is not allowed.
TJumperState TThreeJumper::NextState() const {
    switch (m_state) {
    case jsOpen:
        return jsLeft;
    case jsLeft:
        return jsRight;
    case jsRight:
        break;
    }
    return m_allowOpen ? jsOpen : jsLeft;
}

void TThreeJumper::Click() {
    // The state changes first, so the base class's click handling finds the new position.
    SetJumperState(NextState());
    TJumper::Click();
}

QString TThreeJumper::AccessibleName() const {
    return QStringLiteral("Three-pin jumper");
}

QString TThreeJumper::AccessibleDescription() const {
    switch (m_state) {
    case jsLeft:
        return m_leftName;
    case jsRight:
        return m_rightName;
    case jsOpen:
        break;
    }
    return OpenWords();
}

void TThreeJumper::SetAccessibleStateNames(const QString& left, const QString& right) {
    if (left == m_leftName && right == m_rightName)
        return;
    m_leftName = left;
    m_rightName = right;
    AccessibleDescriptionChanged();
}
