#pragma once

#include <QList>

class QWidget;

// The widgets of first's window that the Tab key visits, in order, starting
// at first (at most 20).
QList<QWidget*> TabChain(QWidget* first);
