#pragma once

class QAction;
class QMenu;

namespace MenuHighlight {

// Tells screen readers that action became the highlighted, focused item of
// menu. Qt's bridge passes no event when the keyboard moves the highlight
// through an open menu on every path, so the program sends the item's own
// focus event; an item already focused is not announced twice.
void Report(QMenu* menu, QAction* action);

} // namespace MenuHighlight
