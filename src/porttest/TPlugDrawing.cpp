/*
 * Paints a loopback plug as four labelled pins in a column, with a wire from each transmit pin to
 * its receive pin. SetProtocol() reduces the text it gets to one of two names, from which the
 * title, labels and accessible description follow, and asks for a repaint. paintEvent() takes the
 * pin places from PinCenter() and the pairs from Wires(), so the wires end where the pins are
 * drawn.
 */
#include "porttest/TPlugDrawing.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// The order is that of the rows from top to bottom, and PinCenter() counts on four entries. The
// names must match those in Wires(), or a wire would start from the null point.
const char* const Signals[] = {"TX+", "TX-", "RX+", "RX-"};
constexpr int RowHeight = 26;
constexpr int Top = 28;
constexpr int PinX = 120;
constexpr int PinRadius = 5;

// Spaces around the name and its case do not matter: " rs-485 " counts as two-wire.
bool IsTwoWire(const QString& protocol) {
    return protocol.trimmed().compare(QStringLiteral("RS-485"), Qt::CaseInsensitive) == 0;
}

} // namespace

TPlugDrawing::TPlugDrawing(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PlugDrawing"));
    SetProtocol(QStringLiteral("RS-422"));
}

void TPlugDrawing::SetProtocol(const QString& protocol) {
    m_protocol = IsTwoWire(protocol) ? QStringLiteral("RS-485") : QStringLiteral("RS-422");
    setAccessibleName(QStringLiteral("Loopback plug for %1").arg(m_protocol));
    setAccessibleDescription(Description(m_protocol));
    update();
}

bool TPlugDrawing::TwoWire() const {
    return IsTwoWire(m_protocol);
}

std::vector<std::pair<QString, QString>> TPlugDrawing::Wires(const QString&) {
    // Four-wire RS-422 loops each pair into its receiver; on two-wire RS-485
    // the same two wires make the transmitter's pair the receiver's, the bus.
    return {{QStringLiteral("TX+"), QStringLiteral("RX+")}, {QStringLiteral("TX-"), QStringLiteral("RX-")}};
}

QString TPlugDrawing::Description(const QString& protocol) {
    if (IsTwoWire(protocol))
        return QStringLiteral(
            "RS-485: join TX+ to RX+ (Data+) and TX- to RX- (Data-), the two-wire bus. The port hears "
            "itself only while its receiver stays on as it sends; leave nothing else on the bus.");
    return QStringLiteral("RS-422: join TX+ to RX+ and TX- to RX-.");
}

// RX+ is row 2, so its pin is at y = 28 + 2 * 26 = 80.
QPoint TPlugDrawing::PinCenter(const QString& signal) const {
    for (int row = 0; row < 4; ++row)
        if (signal == QLatin1String(Signals[row]))
            return {PinX, Top + row * RowHeight};
    return {};
}

QSize TPlugDrawing::sizeHint() const {
    return {260, Top + 4 * RowHeight};
}

void TPlugDrawing::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), palette().base());
    painter.setPen(palette().text().color());
    painter.drawText(QRect(0, 0, width(), Top - PinRadius * 2), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Loopback plug, %1").arg(m_protocol));
    // The connector: one pin per signal, named on its left.
    painter.setBrush(QColor(0xd8, 0xb0, 0x30));
    for (const char* name : Signals) {
        const QPoint pin = PinCenter(QLatin1String(name));
        QString label = QLatin1String(name);
        // The third character of a signal's name is its sign, which picks the bus line.
        if (TwoWire())
            label += name[2] == '+' ? QStringLiteral(" (Data+)") : QStringLiteral(" (Data-)");
        painter.drawText(QRect(0, pin.y() - RowHeight / 2, PinX - 2 * PinRadius, RowHeight),
                         Qt::AlignRight | Qt::AlignVCenter, label);
        painter.drawEllipse(pin, PinRadius, PinRadius);
    }
    // Each wire leaves its pin to the right and comes back in an arc.
    painter.setPen(QPen(QColor::fromRgb(WireColor), 3));
    // Without this, drawPath() would fill the area inside the bent wire with the pins' colour.
    painter.setBrush(Qt::NoBrush);
    // The wires' upright parts overlap in height, rows 0 to 2 and 1 to 3, so the second reaches 70
    // pixels out against the first's 40 to stay apart from it.
    int reach = 40;
    for (const auto& [from, to] : Wires(m_protocol)) {
        const QPoint start = PinCenter(from) + QPoint(PinRadius, 0);
        const QPoint end = PinCenter(to) + QPoint(PinRadius, 0);
        QPainterPath wire(start);
        wire.lineTo(start.x() + reach, start.y());
        wire.lineTo(start.x() + reach, end.y());
        wire.lineTo(end);
        painter.drawPath(wire);
        reach += 30;
    }
}
