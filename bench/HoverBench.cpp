// One change of a highlight's look as the user causes it: the mouse moves
// onto the ring, the board image hit-tests it and hands it the enter, the
// ring invalidates itself, and the window paints and flushes the frame.
// Beside it, the floor: a plain Qt widget at the board's place in a main
// window of the same size that gives the same feedback.
#include "FormBoard.h"
#include "SetupCtrls/TBoardHighlight.h"
#include "SetupCtrls/TBoardImage.h"
#include "platform/TForm.h"

#include <QCoreApplication>
#include <QFile>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTest>
#include <QWindow>

#include <benchmark/benchmark.h>
#include <chrono>

namespace {

const QSize WindowSize(800, 600);

// The clock option's ring, where the form description places it on the board.
QRect RingBounds() {
    return FormBoard::Ring(QStringLiteral("ClockHighlight"));
}

// The board image of the form description's size, centred in its window.
QRect BoardBounds() {
    const QSize board = FormBoard::Size();
    return QRect(QPoint((WindowSize.width() - board.width()) / 2, (WindowSize.height() - board.height()) / 2),
                 board);
}

QByteArray BoardPhotograph() {
    QFile file(QStringLiteral(":/template/board.jpg"));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// A window with the board image at its design place and one ring that only
// changes its look on hover (no popup window).
class HoverWindow {
public:
    HoverWindow() {
        m_form.resize(WindowSize);
        m_board = new TBoardImage(&m_form);
        m_board->SetParentComponent(&m_form);
        m_board->setGeometry(BoardBounds());
        m_board->SetAutoSize(false);
        m_board->SetStretch(true);
        m_board->SetPictureStream(BoardPhotograph());
        m_ring = new TBoardHighlight(&m_form);
        m_ring->SetParentControl(m_board);
        const QRect ring = RingBounds();
        m_ring->SetBounds(ring.x(), ring.y(), ring.width(), ring.height());
        m_ring->SetCreatePopup(false);
        m_form.show();
        m_exposed = QTest::qWaitForWindowExposed(&m_form);
    }

    bool Ready() const { return m_exposed && m_ring->Prepared(); }
    bool Hovered() const { return m_ring->Hovered(); }

    // In window coordinates.
    QPoint Inside() const { return m_board->mapTo(&m_form, RingBounds().center()); }
    QPoint Outside() const { return m_board->mapTo(&m_form, QPoint(10, 10)); }

    // The move as the application hands it to the window, which finds the
    // widget under it; the frame is painted when the loop next runs.
    void MoveMouse(const QPoint& position) {
        QWindow* window = m_form.windowHandle();
        QMouseEvent move(QEvent::MouseMove, position, window->mapToGlobal(position), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &move);
    }
    void Rest() {
        MoveMouse(Outside());
        m_ring->Unhover();
        QCoreApplication::processEvents();
    }

private:
    TForm m_form{nullptr};
    TBoardImage* m_board;
    TBoardHighlight* m_ring;
    bool m_exposed = false;
};

// Both benchmarks time only their measured step, with the monotonic clock:
// pausing the benchmark's own timers costs system calls of their own.
template <class Step> void TimeStep(benchmark::State& state, Step step) {
    const auto start = std::chrono::steady_clock::now();
    step();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(elapsed.count());
}

// The measured steps, kept out of line so that a profiler can single them
// out (valgrind --tool=callgrind --toggle-collect='*HoverStep*').
[[gnu::noinline]] void HoverStep(HoverWindow& window) {
    window.MoveMouse(window.Inside());
    QCoreApplication::processEvents();
}

void HoverLookChange(benchmark::State& state) {
    HoverWindow window;
    window.Rest();
    if (!window.Ready())
        state.SkipWithError("the ring was not painted");
    for (auto _ : state) {
        TimeStep(state, [&] { HoverStep(window); });
        if (!window.Hovered())
            state.SkipWithError("the mouse did not reach the ring");
        window.Rest();
    }
}
BENCHMARK(HoverLookChange)->UseManualTime();

// The floor, the plain Qt way of giving the same feedback: in a main
// window of the same size, a widget at the board's place that tracks the
// mouse and, on entering the ring's rectangle, repaints that rectangle from a
// prepared hover look.
class PlainHoverWidget : public QWidget {
public:
    explicit PlainHoverWidget(QWidget* parent) : QWidget(parent) {
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setGeometry(BoardBounds());
        m_rest = QImage(m_ring.size(), QImage::Format_RGB32);
        m_rest.fill(Qt::darkGreen);
        m_hover = QImage(m_ring.size(), QImage::Format_RGB32);
        m_hover.fill(Qt::yellow);
    }

    bool Hovered() const { return m_hovered; }
    void SetHovered(bool hovered) {
        if (hovered == m_hovered)
            return;
        m_hovered = hovered;
        update(m_ring);
    }

protected:
    void mouseMoveEvent(QMouseEvent* event) override {
        SetHovered(m_ring.contains(event->position().toPoint()));
    }
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.fillRect(event->rect(), Qt::white);
        painter.drawImage(m_ring.topLeft(), m_hovered ? m_hover : m_rest);
    }

private:
    const QRect m_ring = RingBounds();
    QImage m_rest;
    QImage m_hover;
    bool m_hovered = false;
};

class PlainHoverWindow : public QMainWindow {
public:
    PlainHoverWindow() {
        resize(WindowSize);
        setCentralWidget(new QWidget(this));
        m_widget = new PlainHoverWidget(centralWidget());
    }

    bool Hovered() const { return m_widget->Hovered(); }
    // In window coordinates.
    QPoint Inside() const { return m_widget->mapTo(this, RingBounds().center()); }
    QPoint Outside() const { return m_widget->mapTo(this, QPoint(10, 10)); }

private:
    PlainHoverWidget* m_widget;
};

void SendMouseMove(QWidget& window, const QPoint& position) {
    QWindow* handle = window.windowHandle();
    QMouseEvent move(QEvent::MouseMove, position, handle->mapToGlobal(position), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &move);
}

[[gnu::noinline]] void PlainHoverStep(PlainHoverWindow& window) {
    SendMouseMove(window, window.Inside());
    QCoreApplication::processEvents();
}

void PlainQtHover(benchmark::State& state) {
    PlainHoverWindow window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        state.SkipWithError("the window was not exposed");
    for (auto _ : state) {
        TimeStep(state, [&] { PlainHoverStep(window); });
        if (!window.Hovered())
            state.SkipWithError("the mouse did not reach the ring");
        SendMouseMove(window, window.Outside());
        QCoreApplication::processEvents();
    }
}
BENCHMARK(PlainQtHover)->UseManualTime();

} // namespace
