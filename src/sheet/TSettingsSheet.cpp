#include "sheet/TSettingsSheet.h"

#include "SetupCtrls/HelpTexts.h"
#include "SetupCtrls/TBoardImage.h"
#include "SetupCtrls/TSetupSupporter.h"
#include "sheet/BoardPicture.h"
#include "sheet/SheetOptions.h"
#include "sheet/TSheetLayout.h"
#include "template/TMainForm.h"

#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>

namespace {

QFont SheetFont(QPainter& painter, double points, bool bold = false) {
    QFont font(QStringLiteral("Sans Serif"), -1, bold ? QFont::Bold : QFont::Normal);
    font.setStyleHint(QFont::SansSerif);
    // Without shaping, "ff" stays two letters that a search of the PDF finds,
    // not one ligature glyph.
    font.setStyleStrategy(QFont::PreferNoShaping);
    font.setPointSizeF(points);
    return QFont(font, painter.device());
}

// Enlarges a picture by a whole factor, each pixel a square of pixels, so
// that no viewer or printer smooths its edges.
QImage Enlarged(const QImage& picture, int factor) {
    if (factor <= 1)
        return picture;
    return picture.scaled(picture.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

// Draws text wrapped into the rectangle's width; returns the height it took.
int DrawWrapped(QPainter& painter, const QRect& rect, const QString& text) {
    QRect used;
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text, &used);
    return used.height();
}

} // namespace

TSettingsSheet TSettingsSheet::FromForm(const TMainForm& form, const QDate& date) {
    TSettingsSheet sheet;
    const TSetupSupporter& supporter = *form.SetSup;
    sheet.m_title = supporter.CardName() + HelpTexts::SeriesSuffix(supporter.bSeries()) +
                    QStringLiteral(" Settings");
    sheet.m_date = QLocale().toString(date, QLocale::LongFormat);
    sheet.m_board = BoardPicture::AtRest(*form.BoardImage1);
    sheet.m_options = SheetOptions::Read(form);
    return sheet;
}

TSettingsSheet::TPlaces TSettingsSheet::Paint(QPainter& painter, QPagedPaintDevice& device) const {
    const int dpi = device.logicalDpiX();
    return Paint(painter, device.pageLayout().paintRectPixels(dpi).size(), dpi);
}

TSettingsSheet::TPlaces TSettingsSheet::Paint(QPainter& painter, const QSize& printable, int dpi) const {
    const TSheetLayout layout(printable, dpi, m_board.size());
    painter.save();
    // Text stays text; pictures go in unchanged, never as lossy JPEG.
    painter.setRenderHint(QPainter::LosslessImageRendering);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    PaintTitle(painter, layout);

    TPlaces places;
    places.Board = layout.Board();
    if (layout.BoardScale() > 0)
        painter.drawImage(places.Board.topLeft(), Enlarged(m_board, layout.BoardScale()));
    else
        painter.drawImage(places.Board, m_board);

    int top = layout.Table().top();
    top += PaintHeader(painter, layout, top);
    for (const TSheetOption& option : m_options) {
        places.Jumpers.emplace_back();
        top += PaintRow(painter, layout, option, top, places.Jumpers.back());
    }
    places.End = top + layout.Millimetres(0.3);
    painter.restore();
    return places;
}

void TSettingsSheet::PaintTitle(QPainter& painter, const TSheetLayout& layout) const {
    const QRect title = layout.Title();
    painter.setPen(Qt::black);
    painter.setFont(SheetFont(painter, 16, true));
    painter.drawText(title, Qt::AlignLeft | Qt::AlignVCenter, m_title);
    painter.setFont(SheetFont(painter, 10));
    painter.drawText(title, Qt::AlignRight | Qt::AlignVCenter, m_date);
    painter.fillRect(QRect(title.left(), title.bottom(), title.width(), layout.Millimetres(0.4)), Qt::black);
}

int TSettingsSheet::PaintHeader(QPainter& painter, const TSheetLayout& layout, int top) const {
    static const char* const headings[] = {"Option", "Setting", "Jumpers", "Explanation"};
    painter.setFont(SheetFont(painter, 9, true));
    const int pad = layout.Padding();
    int height = 0;
    for (int column = 0; column < TSheetLayout::ColumnCount; ++column) {
        const auto c = TSheetLayout::TColumn(column);
        const QRect cell(layout.ColumnLeft(c) + pad, top + pad, layout.ColumnWidth(c) - 2 * pad,
                         layout.Table().height());
        height = std::max(height, DrawWrapped(painter, cell, QString::fromLatin1(headings[column])));
    }
    height += 2 * pad;
    painter.fillRect(QRect(0, top + height, layout.Table().width(), layout.Millimetres(0.3)), Qt::black);
    return height;
}

int TSettingsSheet::PaintRow(QPainter& painter, const TSheetLayout& layout, const TSheetOption& option, int top,
                             QList<QRect>& jumpers) const {
    const int pad = layout.Padding();
    const auto cell = [&](TSheetLayout::TColumn column) {
        return QRect(layout.ColumnLeft(column) + pad, top + pad, layout.ColumnWidth(column) - 2 * pad,
                     layout.Table().height());
    };
    painter.setPen(Qt::black);
    painter.setFont(SheetFont(painter, 10, true));
    int height = DrawWrapped(painter, cell(TSheetLayout::Option), option.Caption);
    painter.setFont(SheetFont(painter, 10));
    height = std::max(height, DrawWrapped(painter, cell(TSheetLayout::Setting), option.Value()));
    painter.setFont(SheetFont(painter, 8));
    height = std::max(height, DrawWrapped(painter, cell(TSheetLayout::Explanation), option.Lines.join(u'\n')));

    QPoint at = cell(TSheetLayout::Jumpers).topLeft();
    for (const QImage& jumper : option.Jumpers) {
        const QImage picture = Enlarged(jumper, layout.JumperScale());
        painter.drawImage(at, picture);
        jumpers << QRect(at, picture.size());
        height = std::max(height, picture.height());
        at.rx() += picture.width() + layout.JumperGap();
    }
    height += 2 * pad;
    painter.fillRect(QRect(0, top + height, layout.Table().width(), layout.Millimetres(0.15)), Qt::gray);
    return height;
}
