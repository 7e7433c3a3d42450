// The floor for --sheet: a plain QPdfWriter page with the same photograph and
// text, written the ordinary Qt way. The photograph is decoded by Qt's image
// reader, stretched to 600 x 542 and drawn once, lossless, onto the same
// 130 mm place at the sheet's resolution; beside it the title and date, the
// table's headings and, for each option, its caption, first setting and
// explanation as the form description words them, and the serial ports'
// section. It writes the PDF to the file its one argument names.
#include <QDate>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QPdfWriter>
#include <QXmlStreamReader>

#include <cstdio>

namespace {

const int Resolution = 360;
const QSize PhotographSize(600, 542);
const char* const Captions[] = {"Communication Protocol", "Output Termination", "Input Termination",
                                "Clock Rate"};
const char* const Settings[] = {"RS-485", "Termination on", "Termination on", "1X"};

// The option panels' explanations, in the description's order.
QStringList Explanations() {
    QFile file(QStringLiteral(":/template/MainForm.xml"));
    file.open(QIODevice::ReadOnly);
    QXmlStreamReader reader(&file);
    QStringList lines;
    bool inLines = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QLatin1String("property"))
            inLines = reader.attributes().value(QLatin1String("name")) == QLatin1String("Lines");
        else if (inLines && reader.isStartElement() && reader.name() == QLatin1String("item"))
            lines << reader.readElementText();
    }
    return lines;
}

QFont Font(double points, bool bold = false) {
    QFont font(QStringLiteral("Sans Serif"), -1, bold ? QFont::Bold : QFont::Normal);
    font.setPointSizeF(points);
    return font;
}

int Millimetres(double mm) {
    return int(mm * Resolution / 25.4);
}

void PaintPage(QPainter& painter, const QImage& photograph, const QStringList& explanations, int width) {
    painter.setRenderHint(QPainter::LosslessImageRendering);
    painter.setFont(Font(16, true));
    painter.drawText(QRect(0, 0, width, Millimetres(11)), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("PCI-VRX2T Series Settings"));
    painter.setFont(Font(10));
    painter.drawText(QRect(0, 0, width, Millimetres(11)), Qt::AlignRight | Qt::AlignVCenter,
                     QLocale().toString(QDate::currentDate(), QLocale::LongFormat));
    const QRect board((width - PhotographSize.width() * 3) / 2, Millimetres(16), PhotographSize.width() * 3,
                      PhotographSize.height() * 3);
    painter.drawImage(board, photograph);
    int top = board.bottom() + Millimetres(5);
    painter.setFont(Font(9, true));
    painter.drawText(QPoint(0, top), QStringLiteral("No.   Option   Setting   Jumpers   Explanation"));
    for (int i = 0; i < 4; ++i) {
        top += Millimetres(14);
        painter.setFont(Font(10, true));
        painter.drawText(QRect(Millimetres(9), top, Millimetres(52), Millimetres(14)), Qt::TextWordWrap,
                         QString::fromLatin1(Captions[i]));
        painter.setFont(Font(10));
        painter.drawText(QRect(Millimetres(61), top, Millimetres(32), Millimetres(14)), Qt::TextWordWrap,
                         QString::fromLatin1(Settings[i]));
        painter.setFont(Font(8));
        painter.drawText(QRect(Millimetres(117), top, width - Millimetres(117), Millimetres(14)),
                         Qt::TextWordWrap, explanations.value(i));
    }
    painter.setFont(Font(10, true));
    painter.drawText(QPoint(0, top + Millimetres(20)), QStringLiteral("Serial ports in Linux"));
    painter.setFont(Font(8));
    painter.drawText(
        QRect(0, top + Millimetres(22), width, Millimetres(20)), Qt::TextWordWrap,
        QStringLiteral("No serial port of a PCI card found. With the clock at 1X, set each of the "
                       "card's ports to a baud base of 115,200 as root: setserial /dev/ttySN "
                       "baud_base 115200"));
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: SheetFloor FILE.pdf\n", stderr);
        return 2;
    }
    const QImage photograph =
        QImageReader(QStringLiteral(":/template/board.jpg")).read().scaled(PhotographSize);
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (photograph.isNull() || !file.open(QIODevice::WriteOnly))
        return 1;
    QPdfWriter writer(&file);
    writer.setResolution(Resolution);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setTitle(QStringLiteral("PCI-VRX2T Series Settings"));
    QPainter painter(&writer);
    PaintPage(painter, photograph, Explanations(), writer.width());
    painter.end();
    return 0;
}
