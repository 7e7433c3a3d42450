#pragma once

#include "sheet/TSheetOption.h"

#include <QDate>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class TMainForm;
class TSheetLayout;

// The one-page record of the card's settings: the card's name and the date,
// the board photograph with its rings at rest, and a table of the options
// with the chosen item, its jumper drawings and its explanation.
class TSettingsSheet {
public:
    // What the main window shows at this moment; nothing on it changes.
    static TSettingsSheet FromForm(const TMainForm& form, const QDate& date = QDate::currentDate());

    const QString& Title() const { return m_title; }
    const QImage& Board() const { return m_board; }
    const std::vector<TSheetOption>& Options() const { return m_options; }

    // Where the painted parts went, in the painter's coordinates.
    struct TPlaces {
        QRect Board;
        std::vector<QList<QRect>> Jumpers; // per option, left to right
        int End = 0;                       // below the table's last line
    };
    // Paints the sheet on a page whose printable area the painter's origin
    // starts; dpi is the device's resolution.
    TPlaces Paint(QPainter& painter, const QSize& printable, int dpi) const;
    // Paints the sheet as one page of device, which the painter is active on.
    TPlaces Paint(QPainter& painter, QPagedPaintDevice& device) const;

private:
    void PaintTitle(QPainter& painter, const TSheetLayout& layout) const;
    int PaintHeader(QPainter& painter, const TSheetLayout& layout, int top) const;
    // Paints one row of the table from top; returns its height.
    int PaintRow(QPainter& painter, const TSheetLayout& layout, const TSheetOption& option, int top,
                 QList<QRect>& jumpers) const;

    QString m_title;
    QString m_date;
    QImage m_board;
    std::vector<TSheetOption> m_options;
};
