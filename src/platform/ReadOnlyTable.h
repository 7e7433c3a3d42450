#pragma once

#include <QStringList>

class QTableWidget;
class QWidget;

// A table that shows rows for reading: whole rows selected, no editing,
// Tab leaving it for the next control, the column titles given and the
// column stretchColumn taking the width the others leave.
QTableWidget* ReadOnlyTable(const QString& name, const QString& accessibleName, const QStringList& titles,
                            int stretchColumn, QWidget* parent);
