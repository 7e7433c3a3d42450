#pragma once

#include "platform/TComponent.h"

#include <QComboBox>

#include <functional>

// A drop-down list with an editable text field. ItemIndex written from code
// never raises OnChange; only the user's pick or typing does. Typed text is
// never added to the items. Typed text that equals an item's text, whatever
// the case, selects that item at once; while the text differs from the
// selected item's text, no item counts as selected.
class TComboBox : public QComboBox, public TComponent {
    Q_OBJECT
    Q_PROPERTY(QStringList Items READ Items WRITE SetItems)
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex)
    Q_PROPERTY(int ItemHeight READ ItemHeight WRITE SetItemHeight)
public:
    explicit TComboBox(TComponent* owner, QWidget* parent = nullptr);

    QObject* Object() override { return this; }
    void SetParentComponent(TComponent* parent) override;
    const TEventTable& Events() const override;

    QStringList Items() const;
    void SetItems(const QStringList& items);
    int ItemIndex() const;
    void SetItemIndex(int index);
    int ItemHeight() const { return m_itemHeight; }
    void SetItemHeight(int height) { m_itemHeight = height; }
    QString Text() const { return currentText(); }
    // Whether the box holds typed text that names none of its items, so that
    // no setting is chosen while its jumpers still show one.
    bool NamesNoItem() const;
    // The place among the items of the setting the box stands for: the chosen
    // item, or the first, which is what its jumpers show until the user
    // changes them.
    int ChosenItem() const;

    TNotifyEvent OnChange;

    // Where the box's accessible description comes from: what a screen
    // reader reads besides the box's name and text. Describe() takes it
    // again; the box does so itself after each change by the user, before it
    // tells screen readers of the change. While a change by the user runs (a
    // key or the wheel on the box, a pick from its list, typed text from the
    // moment the box reads it), Describe() only notes that the description
    // is due: the change takes it once, at its end, however often its item,
    // its text and the jumpers that its handler sets asked for it on the way.
    void SetAccessibleDescriber(std::function<QString()> describer) { m_describer = std::move(describer); }
    void Describe();

    void showPopup() override;
    void hidePopup() override;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void MakeEditable();
    void TextEdited();
    void SelectTypedItem();
    void Changed();
    bool HasKeyboardFocus() const;
    // Whether the screen readers hear the description change of the box
    // while they follow its text field (Qt 6.8 and later).
    static bool BridgeReportsDescriptionsOfTextField();
    void TellScreenReadersWhatChanged();
    // Runs change as one change by the user: the description is taken at
    // most once, when the outermost change ends.
    void RunAsUserChange(const std::function<void()>& change);
    void EndListPick();
    void TakeDescription();

    int m_itemHeight = 16;
    std::function<QString()> m_describer;
    int m_userChanges = 0;
    bool m_listOpen = false;
    // A pick from the list: the list closes first, then the box takes the
    // item and runs its change handler.
    bool m_listPick = false;
    bool m_descriptionDue = false;
    // The accessible description as a screen reader last read it, when the
    // box took the focus or after the user's last change.
    QString m_describedToScreenReaders;
};
