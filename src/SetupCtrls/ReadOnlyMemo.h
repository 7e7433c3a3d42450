#pragma once

#include <QRect>
#include <QString>

class QPlainTextEdit;
class QWidget;

// A multi-line text control of the support windows: read-only, word-wrapped,
// with a vertical scroll bar only.
QPlainTextEdit* NewReadOnlyMemo(QWidget* parent, const QString& name, const QRect& bounds);
