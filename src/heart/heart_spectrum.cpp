#include "heart/heart_spectrum.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tobrel::heart_spectrum {

namespace {

// The squared magnitude of the transform of `x` at `frequency` (Hz).
double power(std::span<const double> x, double frequency) {
    const double step = -2.0 * std::numbers::pi * frequency / SAMPLE_RATE;
    const double c = std::cos(step);
    const double s = std::sin(step);
    double re = 0.0;
    double im = 0.0;
    double zr = 1.0;
    double zi = 0.0;
    for (const double v : x) {
        re += v * zr;
        im += v * zi;
        const double nr = zr * c - zi * s;
        zi = zr * s + zi * c;
        zr = nr;
    }
    return re * re + im * im;
}

// The curve less its least-squares line, times a Hann window; `windowEnergy` is the sum of
// the window's squares.
std::vector<double> prepared(std::span<const float> samples, double& windowEnergy) {
    const std::size_t n = samples.size();
    double meanT = 0.0;
    double meanV = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        meanT += static_cast<double>(i);
        meanV += samples[i];
    }
    meanT /= static_cast<double>(n);
    meanV /= static_cast<double>(n);
    double stt = 0.0;
    double stv = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        stt += (static_cast<double>(i) - meanT) * (static_cast<double>(i) - meanT);
        stv += (static_cast<double>(i) - meanT) * (samples[i] - meanV);
    }
    const double slope = stt > 0.0 ? stv / stt : 0.0;
    std::vector<double> x(n);
    windowEnergy = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double w =
            0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(n));
        x[i] = (samples[i] - meanV - slope * (static_cast<double>(i) - meanT)) * w;
        windowEnergy += w * w;
    }
    return x;
}

}  // namespace

std::vector<float> resample(std::span<const Beat> beats, float from, float to) {
    std::vector<float> out;
    if (beats.empty() || !(to > from)) return out;
    const auto count = static_cast<std::size_t>(std::floor((to - from) * SAMPLE_RATE));
    out.reserve(count);
    std::size_t next = 0;  // the first beat after the sample's time
    for (std::size_t i = 0; i < count; ++i) {
        const float t = from + static_cast<float>(i) / SAMPLE_RATE;
        while (next < beats.size() && beats[next].time <= t) ++next;
        if (next == 0) {
            out.push_back(beats.front().rate);
        } else if (next == beats.size()) {
            out.push_back(beats.back().rate);
        } else {
            const Beat& a = beats[next - 1];
            const Beat& b = beats[next];
            const float f = b.time > a.time ? (t - a.time) / (b.time - a.time) : 1.0f;
            out.push_back(a.rate + (b.rate - a.rate) * f);
        }
    }
    return out;
}

std::optional<LowFrequencyPeak> lowFrequencyPeak(std::span<const float> samples) {
    const std::size_t n = samples.size();
    if (static_cast<float>(n) < SAMPLE_RATE / LOW_BAND_FROM) return std::nullopt;
    double windowEnergy = 0.0;
    const std::vector<double> x = prepared(samples, windowEnergy);
    if (!(windowEnergy > 0.0)) return std::nullopt;
    // One-sided power of the bins of a whole number of periods: with the window's energy
    // taken out, a sine of amplitude A whose bins all lie in the band gives A^2 / 2.
    const double binWidth = SAMPLE_RATE / static_cast<double>(n);
    const double scale = 2.0 / (static_cast<double>(n) * windowEnergy);
    auto binPower = [&](double from, double to) {
        double sum = 0.0;
        for (auto k = static_cast<long>(std::ceil(from / binWidth - 1e-9));
             static_cast<double>(k) * binWidth <= to + 1e-9; ++k) {
            if (k > 0) sum += power(x, static_cast<double>(k) * binWidth);
        }
        return sum * scale;
    };
    LowFrequencyPeak peak;
    peak.bandPower = static_cast<float>(binPower(LOW_BAND_FROM, LOW_BAND_TO));
    // The peak: first in steps of PEAK_COARSE_STEPS fine steps (far finer than the window's
    // main lobe, 2 bins wide), then in fine steps around the best of those.
    double best = -1.0;
    double bestFrequency = LOW_BAND_FROM;
    auto search = [&](double from, double to, double step) {
        for (double f = from; f <= to + 1e-9; f += step) {
            const double p = power(x, f);
            if (p > best) {
                best = p;
                bestFrequency = f;
            }
        }
    };
    const double coarse = PEAK_COARSE_STEPS * double(PEAK_STEP);
    search(LOW_BAND_FROM, LOW_BAND_TO, coarse);
    search(std::max(double(LOW_BAND_FROM), bestFrequency - coarse),
           std::min(double(LOW_BAND_TO), bestFrequency + coarse), PEAK_STEP);
    peak.peakFrequency = static_cast<float>(bestFrequency);
    const double nearest = std::round(peak.peakFrequency / binWidth) * binWidth;
    peak.peakPower = static_cast<float>(binPower(std::max(binWidth, nearest - binWidth), nearest + binWidth));
    return peak;
}

}  // namespace tobrel::heart_spectrum
