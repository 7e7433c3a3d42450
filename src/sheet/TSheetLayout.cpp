#include "sheet/TSheetLayout.h"

#include "SetupCtrls/JumperPictures.h"

#include <QMarginsF>
#include <QPageSize>
#include <algorithm>

namespace {

constexpr double TitleHeightMm = 11;
constexpr double GapMm = 5;
// The photograph's largest size: big enough to find each jumper on it, small
// enough to leave the table its room.
constexpr double BoardWidthMm = 130;
constexpr double BoardHeightMm = 118;
// One pixel of a jumper drawing as printed, near enough; the drawings come
// out about 11 mm long.
constexpr double JumperPixelMm = 0.26;
// The widths of the first four columns; the explanation takes the rest.
constexpr double ColumnMm[] = {9, 52, 32, 24};

} // namespace

TSheetLayout::TSheetLayout(const QSize& printable, int dpi, const QSize& boardSize) : m_dpi(dpi) {
    const int width = printable.width();
    m_title = QRect(0, 0, width, Millimetres(TitleHeightMm));

    const int boardTop = m_title.bottom() + 1 + Millimetres(GapMm);
    const QSize room(std::min(width, Millimetres(BoardWidthMm)), Millimetres(BoardHeightMm));
    QSize board = boardSize;
    if (!boardSize.isEmpty()) {
        m_boardScale = std::min(room.width() / boardSize.width(), room.height() / boardSize.height());
        board = m_boardScale > 0 ? boardSize * m_boardScale : boardSize.scaled(room, Qt::KeepAspectRatio);
    }
    m_board = QRect(QPoint((width - board.width()) / 2, boardTop), board);

    m_jumperScale = std::max(1, JumperPictures::Nearest(dpi * JumperPixelMm / 25.4));

    const int tableTop = m_board.bottom() + 1 + Millimetres(GapMm);
    m_table = QRect(0, tableTop, width, std::max(0, printable.height() - tableTop));
    int left = 0;
    for (int column = 0; column < ColumnCount; ++column) {
        m_columnLeft[column] = left;
        if (column < Explanation)
            left += Millimetres(ColumnMm[column]);
    }
    m_columnLeft[ColumnCount] = width;
}

QPageLayout TSheetLayout::PageLayout(const QLocale& locale) {
    const QPageSize size(locale.measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                                 : QPageSize::A4);
    // 43 pt, about 15 mm. A whole number of points, since the PDF writers of
    // older Qt releases round the printable area to whole points and newer
    // ones do not: with a fraction the page would print 0.2 pt askew and
    // 2 pixels narrower on one release than on the other. It is also a whole
    // number of the sheet's device pixels, so that the pictures' pixels fall
    // on them.
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF(43, 43, 43, 43), QPageLayout::Point);
}

QSize TSheetLayout::LeastPrintable(int dpi) {
    const QSize a4 = PageLayout(QLocale(QLocale::German, QLocale::Germany)).paintRectPixels(dpi).size();
    const QSize letter =
        PageLayout(QLocale(QLocale::English, QLocale::UnitedStates)).paintRectPixels(dpi).size();
    return a4.boundedTo(letter);
}

int TSheetLayout::Millimetres(double mm) const {
    return JumperPictures::Nearest(mm * m_dpi / 25.4);
}

int TSheetLayout::ColumnLeft(TColumn column) const {
    return m_columnLeft[column];
}

int TSheetLayout::ColumnWidth(TColumn column) const {
    return m_columnLeft[column + 1] - m_columnLeft[column];
}
