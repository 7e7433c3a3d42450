#include "platform/TComboBox.h"

#include "platform/ControlParent.h"
#include "platform/TApplication.h"

#include <QLineEdit>

TComboBox::TComboBox(TComponent* owner, QWidget* parent) : QComboBox(parent), TComponent(owner) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    setCurrentIndex(-1);
    connect(this, &QComboBox::activated, this, &TComboBox::Changed);
    connect(lineEdit(), &QLineEdit::textEdited, this, &TComboBox::TextEdited);
}

void TComboBox::SetParentComponent(TComponent* parent) {
    setParent(ControlParent(parent));
}

bool TComboBox::SetEvent(const QString& name, const TNotifyEvent& handler) {
    if (name != QLatin1String("OnChange"))
        return TComponent::SetEvent(name, handler);
    OnChange = handler;
    return true;
}

QStringList TComboBox::Items() const {
    QStringList items;
    for (int i = 0; i < count(); ++i)
        items << itemText(i);
    return items;
}

void TComboBox::SetItems(const QStringList& items) {
    clear();
    addItems(items);
    // Qt selects the first item of a filled list; the program starts with none.
    setCurrentIndex(-1);
}

int TComboBox::ItemIndex() const {
    const int index = currentIndex();
    return index >= 0 && lineEdit()->text() == itemText(index) ? index : -1;
}

void TComboBox::SetItemIndex(int index) {
    if (index == ItemIndex())
        return;
    setCurrentIndex(index);
    // Typed text may still stand over an unchanged selection.
    if (index >= 0 && index < count())
        setEditText(itemText(index));
}

void TComboBox::TextEdited() {
    SelectTypedItem();
    Changed();
}

// The box then reads as the item, so that its text and ItemIndex agree; the
// cursor stays where the user's typing left it.
void TComboBox::SelectTypedItem() {
    const int index = findText(lineEdit()->text(), Qt::MatchFixedString);
    if (index < 0)
        return;
    const int cursor = lineEdit()->cursorPosition();
    setCurrentIndex(index);
    if (lineEdit()->text() != itemText(index))
        setEditText(itemText(index));
    lineEdit()->setCursorPosition(cursor);
}

void TComboBox::Changed() {
    Guarded([this] {
        if (OnChange)
            OnChange(this);
    });
}
