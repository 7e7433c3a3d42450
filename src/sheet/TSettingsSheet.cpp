#include "sheet/TSettingsSheet.h"

#include "SetupCtrls/HelpTexts.h"
#include "SetupCtrls/TBoardImage.h"
#include "SetupCtrls/TSetupSupporter.h"
#include "platform/TComboBox.h"
#include "ports/PortsText.h"
#include "ports/TCardChoice.h"
#include "settings/ClockSetting.h"
#include "sheet/BoardPicture.h"
#include "sheet/CalloutPlaces.h"
#include "sheet/SheetOptions.h"
#include "sheet/TSheetLayout.h"
#include "template/TMainForm.h"

#include <QFontMetrics>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QRawFont>
#include <QSet>
#include <QTransform>
#include <algorithm>

namespace {

QFont BaseFont(bool bold = false) {
    QFont font(QStringLiteral("Sans Serif"), -1, bold ? QFont::Bold : QFont::Normal);
    font.setStyleHint(QFont::SansSerif);
    // Without shaping, "ff" stays two letters that a search of the PDF finds,
    // not one ligature glyph.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

QFont SheetFont(QPainter& painter, double points, bool bold = false) {
    QFont font = BaseFont(bold);
    font.setPointSizeF(points);
    return QFont(font, painter.device());
}

// Enlarges a picture by a whole factor, each pixel a square of pixels, so
// that no viewer or printer smooths its edges.
QImage Enlarged(const QImage& picture, int factor) {
    // A factor of 0, the layout's sign for a photograph that must shrink, also leaves the picture
    // as it is.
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

// The height that lines take wrapped to width in the painter's font.
int HeightOf(QPainter& painter, int width, const QStringList& lines) {
    int height = 0;
    for (const QString& line : lines)
        height += painter
                      .boundingRect(QRect(0, 0, width, 1 << 20),
                                    Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, line)
                      .height();
    return height;
}

// Draws lines one below the other from rect's top, each whole or, where it
// would cross rect's bottom, not at all and none after it; returns the
// height drawn.
int DrawLines(QPainter& painter, const QRect& rect, const QStringList& lines) {
    int height = 0;
    for (const QString& line : lines) {
        if (height + HeightOf(painter, rect.width(), {line}) > rect.height())
            break;
        height += DrawWrapped(painter, rect.adjusted(0, height, 0, 0), line);
    }
    return height;
}

} // namespace

TSettingsSheet TSettingsSheet::FromForm(const TMainForm& form, const QDate& date) {
    TSettingsSheet sheet;
    const TSetupSupporter& supporter = *form.SetSup;
    sheet.m_title =
        supporter.CardName() + HelpTexts::SeriesSuffix(supporter.bSeries()) + QStringLiteral(" Settings");
    sheet.m_date = QLocale().toString(date, QLocale::LongFormat);
    sheet.m_board = BoardPicture::Lit(*form.BoardImage1);
    sheet.m_options = SheetOptions::Read(form);
    sheet.m_rings = SheetOptions::Rings(form);
    const QString clock = form.ClockBox->itemText(form.ClockBox->ChosenItem());
    const TCardChoice choice = TCardChoice::Read();
    sheet.m_ports = PortsText::SheetSection(choice, clock, ClockSetting::NeededBaudBase(clock));
    return sheet;
}

// A font sets a text when it has a glyph of its own for each letter. Qt's
// stand-in where no font is found gives every letter one and the same box.
bool TSettingsSheet::FontCanSetText() const {
    const QString letters = QString(m_title).remove(u' ');
    for (const bool bold : {false, true}) {
        const QRawFont font = QRawFont::fromFont(BaseFont(bold));
        if (!font.isValid())
            return false;
        const QList<quint32> glyphs = font.glyphIndexesForString(letters);
        if (glyphs.contains(0u))
            return false;
        const QSet<quint32> distinctGlyphs(glyphs.begin(), glyphs.end());
        const QSet<QChar> distinctLetters(letters.begin(), letters.end());
        if (distinctGlyphs.size() < distinctLetters.size())
            return false;
    }
    return true;
}

TSettingsSheet::TPlaces TSettingsSheet::Paint(QPainter& painter, QPagedPaintDevice& device) const {
    const int dpi = device.logicalDpiX();
    const QSize printable = device.pageLayout().paintRectPixels(dpi).size();
    QPageLayout upright = device.pageLayout();
    upright.setOrientation(QPageLayout::Portrait);
    const QSize design = upright.paintRectPixels(dpi).size().expandedTo(TSheetLayout::LeastPrintable(dpi));
    if (design == printable)
        return Paint(painter, printable, dpi);

    const double scale =
        std::min(double(printable.width()) / design.width(), double(printable.height()) / design.height());
    const QTransform fit =
        QTransform::fromTranslate((printable.width() - design.width() * scale) / 2, 0).scale(scale, scale);
    painter.save();
    painter.setTransform(fit, true);
    TPlaces places = Paint(painter, design, dpi);
    painter.restore();
    // Where the parts went on the page the painter paints.
    places.Board = fit.mapRect(places.Board);
    for (TSheetRing& ring : places.Rings)
        ring.Bounds = fit.mapRect(ring.Bounds);
    for (QRect& callout : places.Callouts)
        callout = fit.mapRect(callout);
    for (QList<QRect>& jumpers : places.Jumpers)
        for (QRect& jumper : jumpers)
            jumper = fit.mapRect(jumper);
    places.End = fit.map(QPoint(0, places.End)).y();
    places.Ports = fit.mapRect(places.Ports);
    return places;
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
    // The photograph goes in once at its own pixels, and the painter scales
    // it onto its place without smoothing: the file carries no enlarged copy.
    painter.drawImage(places.Board, m_board);
    PaintRings(painter, layout, places);

    int top = layout.Table().top();
    top += PaintHeader(painter, layout, top);
    for (std::size_t i = 0; i < m_options.size(); ++i) {
        places.Jumpers.emplace_back();
        top += PaintRow(painter, layout, m_options[i], int(i) + 1, top, places.Jumpers.back());
    }
    places.End = top + layout.Millimetres(0.3);
    const int portsTop = places.End + layout.Millimetres(4);
    places.Ports = QRect(0, portsTop, layout.Table().width(), PaintPorts(painter, layout, portsTop, places));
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
    // Starts on the title rectangle's last pixel row and grows down into the gap above the
    // photograph.
    painter.fillRect(QRect(title.left(), title.bottom(), title.width(), layout.Millimetres(0.4)), Qt::black);
}

// Rings on paper need more than their lit look, which fades on a grey page:
// each gets a thin dark outline, and a disc with its option's number beside
// it ties it to its row of the table.
void TSettingsSheet::PaintRings(QPainter& painter, const TSheetLayout& layout, TPlaces& places) const {
    const QTransform onPage = QTransform::fromTranslate(places.Board.left(), places.Board.top())
                                  .scale(double(places.Board.width()) / std::max(1, m_board.width()),
                                         double(places.Board.height()) / std::max(1, m_board.height()));
    for (const TSheetRing& ring : m_rings)
        places.Rings.push_back({onPage.mapRect(ring.Bounds), ring.Number});

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, layout.Millimetres(0.25)));
    painter.setBrush(Qt::NoBrush);
    for (const TSheetRing& ring : places.Rings)
        painter.drawEllipse(ring.Bounds);
    painter.restore();

    // A number goes where it hides the least of the photograph, so that the
    // labels printed beside a jumper stay in sight.
    const QTransform onBoard = onPage.inverted();
    const auto clutter = [&](const QRect& square) {
        return BoardPicture::Detail(m_board, onBoard.mapRect(square));
    };
    const int diameter = layout.CalloutDiameter();
    for (const QPoint& centre :
         CalloutPlaces::Place(places.Rings, places.Board, diameter, layout.CalloutGap(), clutter))
        places.Callouts << QRect(centre - QPoint(diameter / 2, diameter / 2), QSize(diameter, diameter));
    for (qsizetype i = 0; i < places.Callouts.size(); ++i)
        PaintNumber(painter, layout, places.Callouts[i], places.Rings[std::size_t(i)].Number);
}

// A number in a white disc with a dark rim, legible on the photograph and in
// the table alike.
void TSettingsSheet::PaintNumber(QPainter& painter, const TSheetLayout& layout, const QRect& disc,
                                 int number) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, layout.Millimetres(0.3)));
    painter.setBrush(Qt::white);
    painter.drawEllipse(disc);
    painter.setFont(SheetFont(painter, 9, true));
    painter.drawText(disc, Qt::AlignCenter, QString::number(number));
    painter.restore();
}

// What Linux must be told of the clock jumper, which its serial driver
// cannot see: the bench sheet goes with the card to the machine it goes in.
int TSettingsSheet::PaintPorts(QPainter& painter, const TSheetLayout& layout, int top,
                               TPlaces& places) const {
    const int width = layout.Table().width();
    // From top to the printable area's bottom, which the table's room ends at.
    const QRect room(0, top, width, std::max(0, layout.Table().bottom() + 1 - top));
    painter.setPen(Qt::black);
    painter.setFont(SheetFont(painter, 10, true));
    int height = DrawWrapped(painter, room, QStringLiteral("Serial ports in Linux"));
    height += layout.Millimetres(1);
    painter.setFont(SheetFont(painter, 8));
    const QRect rest = room.adjusted(0, height, 0, 0);
    if (HeightOf(painter, width, m_ports.Lead + m_ports.Ports + m_ports.Notes) <= rest.height()) {
        places.PortLinesShown = int(m_ports.Ports.size());
        return height + DrawLines(painter, rest, m_ports.Lead + m_ports.Ports + m_ports.Notes);
    }
    return height + PaintShortPorts(painter, layout, rest, places);
}

// The ports in short, in columns down and then across, as many as the room
// holds with the line that tells of the rest.
int TSettingsSheet::PaintShortPorts(QPainter& painter, const TSheetLayout& layout, const QRect& room,
                                    TPlaces& places) const {
    const QFontMetrics metrics = painter.fontMetrics();
    int columnWidth = 1;
    for (const QString& entry : m_ports.ShortPorts)
        columnWidth = std::max(columnWidth, metrics.horizontalAdvance(entry) + layout.Millimetres(4));
    const int columns = std::max(1, room.width() / columnWidth);
    const int count = int(m_ports.ShortPorts.size());
    const int rowHeight =
        std::max(metrics.lineSpacing(), HeightOf(painter, room.width(), {m_ports.ShortPorts.value(0)}));
    const int free = room.height() - HeightOf(painter, room.width(), m_ports.ShortLead) -
                     HeightOf(painter, room.width(), m_ports.Notes);
    int rows = (count + columns - 1) / columns;
    int shown = count;
    if (rows * rowHeight > free) {
        // The line that counts the ports left out takes its room first.
        const int more = HeightOf(painter, room.width(), {PortsText::MorePorts(count)});
        rows = std::max(0, (free - more) / rowHeight);
        shown = std::min(count, rows * columns);
    }
    int height = DrawLines(painter, room, m_ports.ShortLead);
    for (int i = 0; i < shown; ++i)
        painter.drawText(QPoint(room.left() + i / rows * columnWidth,
                                room.top() + height + i % rows * rowHeight + metrics.ascent()),
                         m_ports.ShortPorts[i]);
    height += rows * rowHeight;
    QStringList after = m_ports.Notes;
    if (shown < count)
        after.prepend(PortsText::MorePorts(count - shown));
    height += DrawLines(painter, room.adjusted(0, height, 0, 0), after);
    places.PortLinesShown = shown;
    return height;
}

int TSettingsSheet::PaintHeader(QPainter& painter, const TSheetLayout& layout, int top) const {
    static const char* const headings[] = {"No.", "Option", "Setting", "Jumpers", "Explanation"};
    painter.setFont(SheetFont(painter, 9, true));
    const int pad = layout.Padding();
    int height = 0;
    for (int column = 0; column < TSheetLayout::ColumnCount; ++column) {
        const auto c = TSheetLayout::TColumn(column);
        // The cell reaches down by the whole table's height only to give wrapped text room; the
        // height the text really took decides the row's.
        const QRect cell(layout.ColumnLeft(c) + pad, top + pad, layout.ColumnWidth(c) - 2 * pad,
                         layout.Table().height());
        height = std::max(height, DrawWrapped(painter, cell, QString::fromLatin1(headings[column])));
    }
    height += 2 * pad;
    // The rule is not part of the returned height: it lies in the top padding of the row that
    // follows.
    painter.fillRect(QRect(0, top + height, layout.Table().width(), layout.Millimetres(0.3)), Qt::black);
    return height;
}

int TSettingsSheet::PaintRow(QPainter& painter, const TSheetLayout& layout, const TSheetOption& option,
                             int number, int top, QList<QRect>& jumpers) const {
    const int pad = layout.Padding();
    const auto cell = [&](TSheetLayout::TColumn column) {
        return QRect(layout.ColumnLeft(column) + pad, top + pad, layout.ColumnWidth(column) - 2 * pad,
                     layout.Table().height());
    };
    const QRect numberCell = cell(TSheetLayout::Number);
    const int diameter = layout.CalloutDiameter();
    PaintNumber(painter, layout, QRect(numberCell.topLeft(), QSize(diameter, diameter)), number);
    int height = diameter;
    painter.setPen(Qt::black);
    painter.setFont(SheetFont(painter, 10, true));
    height = std::max(height, DrawWrapped(painter, cell(TSheetLayout::Option), option.Caption));
    painter.setFont(SheetFont(painter, 10));
    height = std::max(height, DrawWrapped(painter, cell(TSheetLayout::Setting), option.Value()));
    painter.setFont(SheetFont(painter, 8));
    height =
        std::max(height, DrawWrapped(painter, cell(TSheetLayout::Explanation), option.Lines.join(u'\n')));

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
