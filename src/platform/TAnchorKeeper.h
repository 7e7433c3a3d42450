#pragma once

#include "platform/PlatformTypes.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <vector>

class QWidget;

// Keeps the anchored edges of a parent's controls at their distances when the
// parent resizes. A control anchored to both opposite edges stretches with the
// parent; anchored to one of them it keeps its distance to that edge; anchored
// to neither it keeps its centre at the same fraction of the parent's extent.
// Each parent has at most one keeper, a child of it: use Of(parent).
class TAnchorKeeper : public QObject {
    Q_OBJECT
public:
    // The keeper of parent, created on first use.
    static TAnchorKeeper* Of(QWidget* parent);

    // Anchors control, a child of the keeper's parent, as it stands now
    // within a parent of size parentSize. A hidden window's client area learns
    // its size only when the window is shown, so the caller states the size
    // the control's position refers to. Anchoring a control again replaces
    // its rule (do so after moving it from code).
    void Anchor(QWidget* control, TAnchors anchors, QSize parentSize);
    // Anchors control within the parent's current size.
    void Anchor(QWidget* control, TAnchors anchors);

    // Lays the anchored controls out for a parent of size parentSize; the
    // parent's own resizes do this by themselves.
    void Realign(QSize parentSize);

    // Where a control with this rule lies in a parent of size parentSize.
    static QRect Place(const QRect& origin, QSize originParent, TAnchors anchors, QSize parentSize);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit TAnchorKeeper(QWidget* parent);

    struct Rule {
        QPointer<QWidget> Control;
        TAnchors Anchors;
        QRect Origin;
        QSize OriginParent;
    };

    QWidget* m_parent;
    std::vector<Rule> m_rules;
};
