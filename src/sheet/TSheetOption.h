#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

// One option as the settings sheet lists it: its caption in the Settings
// menu, its items and the one chosen, its jumper drawings as they stand, and
// its explanation.
struct TSheetOption {
    QString Caption;
    QStringList Items;
    int Chosen = 0;
    QList<QImage> Jumpers;
    QStringList Lines;

    QString Value() const { return Items.value(Chosen); }
};
