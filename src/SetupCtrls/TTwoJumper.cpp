/*
 * Holds a two-pin jumper's state in one flag, from which the picture and the spoken description
 * are made afresh. A click goes through SetClosed, so repaint and description notice have one
 * source.
 */
#include "SetupCtrls/TTwoJumper.h"

#include "SetupCtrls/TRadioPanel.h"

TTwoJumper::TTwoJumper(TComponent* owner) : TJumper(owner, 34, 18) {}

TTwoJumper::~TTwoJumper() = default;

void TTwoJumper::SetClosed(bool closed) {
    // Setting the state it already has neither repaints nor announces anything.
    if (closed == m_closed)
        return;
    m_closed = closed;
    Invalidate();
    AccessibleDescriptionChanged();
}

QImage TTwoJumper::WorkDrawing() const {
    const QSize work = WorkSize();
    return JumperPictures::TwoJumperWork(work.width(), work.height(), m_closed, Colors(), BorderStyle(),
                                         Background());
}

void TTwoJumper::Click() {
    SetClosed(!m_closed);
    // Only the option panel itself runs a radio group; a derived class does not.
    TCustomControl* parent = Parent();
    // The cap has already moved when the panel hears of the click; the base class's Click comes
    // last.
    if (parent && parent->IsClass("TRadioPanel")) {
        auto* panel = static_cast<TRadioPanel*>(parent);
        if (panel->RadioEnabled())
            panel->SelectJumper(this);
    }
    TJumper::Click();
}

QString TTwoJumper::AccessibleName() const {
    return QStringLiteral("Two-pin jumper");
}

QString TTwoJumper::AccessibleDescription() const {
    return m_closed ? QStringLiteral("closed") : OpenWords();
}
