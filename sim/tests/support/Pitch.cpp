/*
 * Measures the pitch and level of mono samples and converts between notes, frequencies and
 * semitones. dominantPitch windows a power-of-two stretch from the start of the samples,
 * transforms it with fft and picks the bin whose harmonics multiply to the largest product.
 * levelAt goes over all the samples at one frequency and needs no transform.
 */
#include "Pitch.h"

#include <cmath>
#include <complex>

namespace {

// Works in place; the length must be a power of two. The first loop puts the elements in
// bit-reversed order, which the butterflies below need to combine blocks of 2, 4, 8 and so on.
void fft(std::vector<std::complex<double>>& a) {
    const std::size_t n = a.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const double angle = -2.0 * M_PI / static_cast<double>(len);
        const std::complex<double> step(std::cos(angle), std::sin(angle));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> w(1.0);
            for (std::size_t k = 0; k < len / 2; ++k) {
                const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

}  // namespace

double dominantPitch(const std::vector<float>& mono, int rate, double lowest, double highest) {
    std::size_t n = 1;
    while (n < mono.size() && n < (1u << 16)) n <<= 1;
    // Rounds down to a power of two: 48000 samples first give 65536, then 32768.
    if (n > mono.size()) n >>= 1;
    if (n < 1024) return 0;
    std::vector<std::complex<double>> a(n);
    double energy = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double hann = 0.5 - 0.5 * std::cos(2.0 * M_PI * static_cast<double>(i) / static_cast<double>(n - 1));
        a[i] = mono[i] * hann;
        energy += mono[i] * mono[i];
    }
    if (energy < 1e-6) return 0;
    fft(a);
    std::vector<double> mag(n / 2);
    for (std::size_t i = 0; i < n / 2; ++i) mag[i] = std::abs(a[i]);
    const double binHz = static_cast<double>(rate) / static_cast<double>(n);
    constexpr int kHarmonics = 4;
    std::size_t best = 0;
    double bestScore = 0;
    for (std::size_t i = static_cast<std::size_t>(lowest / binHz); i <= static_cast<std::size_t>(highest / binHz); ++i) {
        if (i * kHarmonics >= mag.size()) break;
        double score = 1;
        // The small addend keeps one empty harmonic bin from making the whole product zero.
        for (int h = 1; h <= kHarmonics; ++h) score *= mag[i * h] + 1e-9;
        if (score > bestScore) {
            bestScore = score;
            best = i;
        }
    }
    return static_cast<double>(best) * binHz;
}

double semitonesBetween(double frequency, double reference) { return 12.0 * std::log2(frequency / reference); }

double noteFrequency(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

double levelAt(const std::vector<float>& mono, int rate, double frequency) {
    std::complex<double> sum = 0;
    const double step = -2.0 * M_PI * frequency / rate;
    for (std::size_t i = 0; i < mono.size(); ++i)
        sum += static_cast<double>(mono[i]) * std::polar(1.0, step * static_cast<double>(i));
    // A sine of amplitude 0.5 over 1000 samples sums to about 250, and 2 * 250 / 1000 gives the
    // 0.5 back.
    return 2.0 * std::abs(sum) / static_cast<double>(mono.size());
}
