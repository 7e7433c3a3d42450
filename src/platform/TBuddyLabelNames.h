#pragma once

#include <QObject>

// Tells screen readers the name of every label that names a buddy before
// its window is first shown. Qt reads a label's mnemonic mark as one only
// once the label has a buddy ("&Card:" is named "Card:"), yet a label
// announces its name when its text is set, which comes before setBuddy
// (QFormLayout::addRow sets them in that order too); the accessibility bus
// of at-spi2-core 2.56 keeps the name announced, and Orca 48 then reads
// "&Card:". Each such label announces its name again when it is polished.
class TBuddyLabelNames : public QObject {
public:
    explicit TBuddyLabelNames(QObject* parent = nullptr) : QObject(parent) {}

    bool eventFilter(QObject* watched, QEvent* event) override;
};
