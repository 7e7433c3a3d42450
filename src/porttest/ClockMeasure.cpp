#include "porttest/ClockMeasure.h"

#include <algorithm>
#include <cmath>

namespace ClockMeasure {

namespace {

// Line time below which a rate's arrival times say too little.
constexpr double ShortestTelling = 0.04;
// How far apart the rates may measure and still count as one clock.
constexpr double Agreement = 1.25;
// How near a card's clock a measured clock must come.
constexpr double Nearness = 1.15;
// Beyond this many arrivals, every other one tells as much.
constexpr std::size_t MostArrivals = 256;

double Median(std::vector<double> values) {
    const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    if (values.size() % 2 == 1)
        return *middle;
    const double upper = *middle;
    return (upper + *std::max_element(values.begin(), middle)) / 2;
}

std::vector<TArrival> Thinned(const std::vector<TArrival>& arrivals) {
    if (arrivals.size() <= MostArrivals)
        return arrivals;
    std::vector<TArrival> kept;
    const double step = double(arrivals.size() - 1) / double(MostArrivals - 1);
    for (std::size_t i = 0; i < MostArrivals; ++i)
        kept.push_back(arrivals[std::size_t(std::lround(double(i) * step))]);
    return kept;
}

double MostRatio(int linuxBaudBase) {
    return double(*std::max_element(CardBaudBases().begin(), CardBaudBases().end())) / linuxBaudBase;
}

// Whether a rate's bytes all came back sooner than the fastest clock of the
// card could have carried them: far sooner, as a virtual UART hands them
// back, not a little, as a late start of the clock would make it seem.
bool SoonerThanAnyLine(const TRateResult& rate, int linuxBaudBase, int bitsPerByte) {
    if (rate.Arrivals.empty())
        return false;
    const double fastestLine = double(rate.Received) * bitsPerByte / (rate.Rate * MostRatio(linuxBaudBase));
    return rate.Arrivals.back().Seconds < fastestLine / 2;
}

} // namespace

const std::vector<int>& CardBaudBases() {
    static const std::vector<int> bases{115200, 460800};
    return bases;
}

bool LongEnough(int rate, int bytes, int bitsPerByte) {
    return rate > 0 && double(bytes) * bitsPerByte / rate >= ShortestTelling;
}

std::optional<double> BytesPerSecond(const std::vector<TArrival>& all) {
    const std::vector<TArrival> arrivals = Thinned(all);
    std::vector<double> slopes;
    for (std::size_t i = 0; i < arrivals.size(); ++i)
        for (std::size_t j = i + 1; j < arrivals.size(); ++j)
            if (arrivals[j].LastIndex > arrivals[i].LastIndex)
                slopes.push_back((arrivals[j].Seconds - arrivals[i].Seconds) /
                                 (arrivals[j].LastIndex - arrivals[i].LastIndex));
    if (slopes.empty())
        return std::nullopt;
    const double secondsPerByte = Median(std::move(slopes));
    if (secondsPerByte <= 0)
        return std::nullopt;
    return 1 / secondsPerByte;
}

TMeasurement Measure(const std::vector<TRateResult>& rates, int linuxBaudBase, int bitsPerByte) {
    TMeasurement measurement;
    if (linuxBaudBase <= 0)
        return measurement;
    std::vector<double> ratios;
    for (const TRateResult& rate : rates) {
        if (!LongEnough(rate.Rate, rate.Sent, bitsPerByte) || rate.Received * 2 < rate.Sent)
            continue;
        if (SoonerThanAnyLine(rate, linuxBaudBase, bitsPerByte)) {
            measurement.Outcome = TOutcome::TooFast;
            return measurement;
        }
        if (const std::optional<double> bytesPerSecond = BytesPerSecond(rate.Arrivals))
            ratios.push_back(*bytesPerSecond * bitsPerByte / rate.Rate);
    }
    if (ratios.empty())
        return measurement;
    const double ratio = Median(ratios);
    for (double each : ratios)
        if (each > ratio * Agreement || each * Agreement < ratio)
            return measurement;
    measurement.MeasuredRatio = ratio;
    if (ratio > MostRatio(linuxBaudBase) * 1.5) {
        measurement.Outcome = TOutcome::TooFast;
        return measurement;
    }
    const double baudBase = ratio * linuxBaudBase;
    measurement.Outcome = TOutcome::NoCardClock;
    measurement.BaudBase = int(std::lround(baudBase));
    for (int cardBase : CardBaudBases())
        if (baudBase < cardBase * Nearness && baudBase * Nearness > cardBase) {
            measurement.Outcome = TOutcome::Measured;
            measurement.BaudBase = cardBase;
        }
    return measurement;
}

} // namespace ClockMeasure
