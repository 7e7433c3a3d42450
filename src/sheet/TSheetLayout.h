#pragma once

#include <QLocale>
#include <QPageLayout>
#include <QRect>
#include <QSize>

// Where the parts of the settings sheet go on the printable area of a page,
// in device pixels of a resolution of dpi. Pictures are enlarged by whole
// factors only, so that every pixel of the photograph and of the jumper
// drawings stays a sharp square of device pixels.
class TSheetLayout {
public:
    TSheetLayout(const QSize& printable, int dpi, const QSize& boardSize);

    // One page, portrait: Letter where the locale measures in US units, else A4.
    static QPageLayout PageLayout(const QLocale& locale = QLocale());
    // The least printable area, at dpi, that holds the whole sheet as laid
    // out: what both pages of PageLayout(), A4 and Letter, have.
    static QSize LeastPrintable(int dpi);

    // The length in device pixels of mm millimetres.
    int Millimetres(double mm) const;

    QRect Title() const { return m_title; }
    QRect Board() const { return m_board; }
    // How many device pixels one photograph pixel spans; 0 when even one is
    // too many and the photograph is shrunk to fit.
    int BoardScale() const { return m_boardScale; }
    // How many device pixels one pixel of a jumper drawing spans.
    int JumperScale() const { return m_jumperScale; }
    QRect Table() const { return m_table; }

    // The table's columns: the option's number, its caption, the chosen
    // item, the jumper drawings, the explanation.
    enum TColumn { Number, Option, Setting, Jumpers, Explanation, ColumnCount };
    // The column's left edge and width.
    int ColumnLeft(TColumn column) const;
    int ColumnWidth(TColumn column) const;
    // The room around each cell's content.
    int Padding() const { return Millimetres(1.5); }
    // The gap between two jumper drawings in one cell.
    int JumperGap() const { return Millimetres(3); }
    // The discs that carry the options' numbers, on the photograph beside
    // each ring and in the table: their diameter, and their distance from
    // their ring.
    int CalloutDiameter() const { return Millimetres(4); }
    int CalloutGap() const { return Millimetres(0.6); }

private:
    int m_dpi;
    QRect m_title;
    QRect m_board;
    int m_boardScale = 1;
    int m_jumperScale = 1;
    QRect m_table;
    int m_columnLeft[ColumnCount + 1] = {};
};
