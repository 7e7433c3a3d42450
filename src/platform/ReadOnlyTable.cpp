/*
 * Builds a QTableWidget without rows, owned by its Qt parent, with one column per title and
 * settings that suit reading.
 */
#include "platform/ReadOnlyTable.h"

#include <QHeaderView>
#include <QTableWidget>

QTableWidget* ReadOnlyTable(const QString& name, const QString& accessibleName, const QStringList& titles,
                            int stretchColumn, QWidget* parent) {
    auto* table = new QTableWidget(0, int(titles.size()), parent);
    table->setObjectName(name);
    table->setAccessibleName(accessibleName);
    table->setHorizontalHeaderLabels(titles);
    table->verticalHeader()->hide();
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setTabKeyNavigation(false);
    // The column must exist by now, so stretchColumn has to be an index below titles.size().
    table->horizontalHeader()->setSectionResizeMode(stretchColumn, QHeaderView::Stretch);
    return table;
}
