#pragma once

#include <QString>
#include <QWidget>

#include <utility>
#include <vector>

// The wiring of a loopback plug for the card's port as the chosen protocol
// needs it: the port's signals on the left, the plug's wires joining each
// transmit line to its receive line.
class TPlugDrawing : public QWidget {
    Q_OBJECT
public:
    explicit TPlugDrawing(QWidget* parent = nullptr);

    // "RS-485" or "RS-422", as the protocol option's box names them; any
    // other text draws RS-422's four-wire plug.
    void SetProtocol(const QString& protocol);
    QString Protocol() const { return m_protocol; }

    // The wires, each from a transmit signal to a receive signal.
    static std::vector<std::pair<QString, QString>> Wires(const QString& protocol);
    // The wiring in words, for screen readers and below the drawing.
    static QString Description(const QString& protocol);
    // Where the pin of a signal is drawn; a null point for none.
    QPoint PinCenter(const QString& signal) const;

    QSize sizeHint() const override;

    static constexpr QRgb WireColor = 0xff1f4e9c;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool TwoWire() const;

    QString m_protocol;
};
