#include "platform/TComboBox.h"

#include "platform/ControlParent.h"
#include "platform/Guarded.h"
#include "platform/TEventTable.h"

#include <QAccessible>
#include <QApplication>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QVersionNumber>
#include <algorithm>
#include <utility>

TComboBox::TComboBox(TComponent* owner, QWidget* parent) : QComboBox(parent), TComponent(owner) {
    setInsertPolicy(QComboBox::NoInsert);
    setCurrentIndex(-1);
    connect(this, &QComboBox::activated, this, &TComboBox::Changed);
}

// The text field, and the drop-down list that comes with it, is built when the
// box is first shown: most boxes sit in windows that open later or never, and
// until then the box reads as its selected item, which is what the field shows.
void TComboBox::showEvent(QShowEvent* event) {
    MakeEditable();
    QComboBox::showEvent(event);
}

void TComboBox::MakeEditable() {
    if (isEditable())
        return;
    setEditable(true);
    setCompleter(nullptr);
    connect(lineEdit(), &QLineEdit::textEdited, this, &TComboBox::TextEdited);
}

// Qt passes a new font on to the drop-down list, building the list to do so.
// A box not shown yet has no list to tell: it builds one with its text field
// at its first show, and the list takes the box's font then.
void TComboBox::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange && !isEditable()) {
        QWidget::changeEvent(event);
        return;
    }
    QComboBox::changeEvent(event);
}

void TComboBox::SetParentComponent(TComponent* parent) {
    setParent(ControlParent(parent));
}

const TEventTable& TComboBox::Events() const {
    static constexpr TEventTable::TEntry events[] = {
        {"OnChange", &BindMember<TComboBox, &TComboBox::OnChange>},
    };
    static const TEventTable table{events, &TComponent::Events()};
    return table;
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
    return index >= 0 && (!lineEdit() || lineEdit()->text() == itemText(index)) ? index : -1;
}

// Text typed over a choice leaves the box with no item selected; an
// untouched box has neither text nor a selection and reads as its first item.
bool TComboBox::NamesNoItem() const {
    return ItemIndex() < 0 && (currentIndex() >= 0 || !Text().isEmpty());
}

int TComboBox::ChosenItem() const {
    return std::max(0, ItemIndex());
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
    RunAsUserChange([this] {
        SelectTypedItem();
        Changed();
    });
}

void TComboBox::keyPressEvent(QKeyEvent* event) {
    RunAsUserChange([&] { QComboBox::keyPressEvent(event); });
}

void TComboBox::wheelEvent(QWheelEvent* event) {
    RunAsUserChange([&] { QComboBox::wheelEvent(event); });
}

// Qt closes the list before it hands the picked item to the box, outside
// any event of the box's own; the pick ends with the change handler, or,
// where the list closed without a pick, once the events of the moment are
// handled.
void TComboBox::showPopup() {
    QComboBox::showPopup();
    m_listOpen = true;
}

void TComboBox::hidePopup() {
    QComboBox::hidePopup();
    if (!std::exchange(m_listOpen, false) || m_listPick)
        return;
    m_listPick = true;
    ++m_userChanges;
    QMetaObject::invokeMethod(this, &TComboBox::EndListPick, Qt::QueuedConnection);
}

void TComboBox::EndListPick() {
    if (!m_listPick)
        return;
    m_listPick = false;
    if (--m_userChanges == 0 && m_descriptionDue)
        TakeDescription();
}

void TComboBox::RunAsUserChange(const std::function<void()>& change) {
    ++m_userChanges;
    change();
    if (--m_userChanges == 0 && m_descriptionDue)
        TakeDescription();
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
    RunAsUserChange([this] {
        Guarded([this] {
            if (OnChange)
                OnChange(this);
            TellScreenReadersWhatChanged();
        });
    });
    EndListPick();
}

void TComboBox::Describe() {
    if (m_userChanges > 0)
        m_descriptionDue = true;
    else
        TakeDescription();
}

void TComboBox::TakeDescription() {
    m_descriptionDue = false;
    if (m_describer)
        setAccessibleDescription(m_describer());
}

void TComboBox::focusInEvent(QFocusEvent* event) {
    m_describedToScreenReaders = accessibleDescription();
    QComboBox::focusInEvent(event);
}

bool TComboBox::BridgeReportsDescriptionsOfTextField() {
    static const bool reports = QLibraryInfo::version() >= QVersionNumber(6, 8);
    return reports;
}

bool TComboBox::HasKeyboardFocus() const {
    const QWidget* focused = QApplication::focusWidget();
    return focused && (focused == this || isAncestorOf(focused));
}

// The user's change may change what the description tells (the jumpers the
// change handler has just set). Screen readers speak the new text of the
// box on their own. Up to Qt 6.7 they take a new description only from the
// control they last heard of as focused, the box, and not from its text
// field; they do read the focused control again, with its description, when
// it reports the focus again, which the box then does (the focus itself
// stays where it is). From Qt 6.8 on, the text field is an object of its
// own that screen readers follow as its caret moves, and they read a new
// description of the box as that of an ancestor of what they follow: the
// description change that Qt reports says it, and a focus report would
// take them back to the box and read all of it again.
void TComboBox::TellScreenReadersWhatChanged() {
    // The user's typing reaches this before the box reports its new text.
    TakeDescription();
    if (!QAccessible::isActive() || !HasKeyboardFocus() || BridgeReportsDescriptionsOfTextField())
        return;
    const QString description = accessibleDescription();
    if (description == m_describedToScreenReaders)
        return;
    m_describedToScreenReaders = description;
    QAccessibleEvent focus(this, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
}
