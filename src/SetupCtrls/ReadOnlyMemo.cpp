/*
 * Creates the text box with its fixed settings and bounds.
 */
#include "SetupCtrls/ReadOnlyMemo.h"

#include <QPlainTextEdit>

QPlainTextEdit* NewReadOnlyMemo(QWidget* parent, const QString& name, const QRect& bounds) {
    // The parent widget deletes the memo; with a null parent that falls to the caller.
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(name);
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setGeometry(bounds);
    return memo;
}
