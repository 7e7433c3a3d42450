#include "FormBoard.h"
#include "SetupCtrls/TBoardHighlight.h"
#include "platform/TControlCanvas.h"

#include <benchmark/benchmark.h>

namespace {

// Opens Paint and the look state to the benchmark, as the host and the hover handling reach them.
class TBenchHighlight : public TBoardHighlight {
public:
    using TBoardHighlight::Paint;
    using TBoardHighlight::SetLookState;
    using TBoardHighlight::TBoardHighlight;
};

QImage BoardSurface() {
    QImage surface(FormBoard::Size(), QImage::Format_RGB32);
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x)
            surface.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
    return surface;
}

// The clock option's ring, of 22 x 14 pixels, where the form description places it.
void SetClockRingBounds(TBoardHighlight& highlight) {
    const QRect ring = FormBoard::Ring(QStringLiteral("ClockHighlight"));
    highlight.SetBounds(ring.x(), ring.y(), ring.width(), ring.height());
}

void PrepareLooks22x14(benchmark::State& state) {
    QImage surface = BoardSurface();
    TBenchHighlight highlight(nullptr);
    SetClockRingBounds(highlight);
    const TControlCanvas canvas(surface, highlight.BoundsRect());
    for (auto _ : state) {
        highlight.PrepareLooks(canvas);
        benchmark::DoNotOptimize(highlight.RestBitmap().constBits());
    }
}
BENCHMARK(PrepareLooks22x14);

// One change of look after the first paint: the hover state flips and the
// highlight paints again.
void LookChange22x14(benchmark::State& state) {
    QImage surface = BoardSurface();
    TBenchHighlight highlight(nullptr);
    SetClockRingBounds(highlight);
    TControlCanvas canvas(surface, highlight.BoundsRect());
    highlight.Paint(canvas);
    bool hovered = false;
    for (auto _ : state) {
        hovered = !hovered;
        highlight.SetLookState(hovered, false);
        highlight.Paint(canvas);
        benchmark::DoNotOptimize(surface.constBits());
    }
    if (highlight.PreparationCount() != 1)
        state.SkipWithError("the looks were prepared again");
}
BENCHMARK(LookChange22x14);

} // namespace

BENCHMARK_MAIN();
