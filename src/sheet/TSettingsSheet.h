#pragma once

#include "ports/TPortsSection.h"
#include "sheet/TSheetOption.h"
#include "sheet/TSheetRing.h"

#include <QDate>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class TMainForm;
class TSheetLayout;

// The one-page record of the card's settings: the card's name and the date,
// the board photograph with its rings lit and each ring's option number
// beside it, and a table of the options by number with the chosen item, its
// jumper drawings and its explanation.
class TSettingsSheet {
public:
    // What the main window shows at this moment; nothing on it changes.
    static TSettingsSheet FromForm(const TMainForm& form, const QDate& date = QDate::currentDate());

    const QString& Title() const { return m_title; }
    const QImage& Board() const { return m_board; }
    const std::vector<TSheetOption>& Options() const { return m_options; }
    // The section on the card's serial ports in Linux, line by line.
    const TPortsSection& PortsSection() const { return m_ports; }

    // Where the painted parts went, in the painter's coordinates.
    struct TPlaces {
        QRect Board;
        std::vector<TSheetRing> Rings;     // on the photograph, in the board's order
        QList<QRect> Callouts;             // the numbers' discs, one per ring
        std::vector<QList<QRect>> Jumpers; // per option, left to right
        int End = 0;                       // below the table's last line
        QRect Ports;                       // the serial ports' section, below the table
        int PortLinesShown = 0;            // ports named; a line tells of the rest
    };
    // Paints the sheet on a page whose printable area the painter's origin
    // starts; dpi is the device's resolution.
    TPlaces Paint(QPainter& painter, const QSize& printable, int dpi) const;
    // Paints the sheet as one page of device, which the painter is active on.
    // The sheet is laid out for the page upright and at least as large as the
    // paper it was made for; a landscape or a smaller page holds it whole,
    // scaled down and centred across.
    TPlaces Paint(QPainter& painter, QPagedPaintDevice& device) const;

    // Whether a font on this computer can set the sheet's text. Without one
    // Qt still paints, every letter as the same box, and the page reads as
    // nothing.
    bool FontCanSetText() const;

private:
    void PaintTitle(QPainter& painter, const TSheetLayout& layout) const;
    void PaintRings(QPainter& painter, const TSheetLayout& layout, TPlaces& places) const;
    int PaintHeader(QPainter& painter, const TSheetLayout& layout, int top) const;
    // Paints one row of the table from top; returns its height.
    int PaintRow(QPainter& painter, const TSheetLayout& layout, const TSheetOption& option, int number,
                 int top, QList<QRect>& jumpers) const;
    // Paints the ports' section from top down to the page's printable bottom,
    // whole lines only; returns its height.
    int PaintPorts(QPainter& painter, const TSheetLayout& layout, int top, TPlaces& places) const;
    int PaintShortPorts(QPainter& painter, const TSheetLayout& layout, const QRect& room,
                        TPlaces& places) const;
    static void PaintNumber(QPainter& painter, const TSheetLayout& layout, const QRect& disc, int number);

    QString m_title;
    QString m_date;
    QImage m_board;
    std::vector<TSheetOption> m_options;
    std::vector<TSheetRing> m_rings;
    TPortsSection m_ports;
};
