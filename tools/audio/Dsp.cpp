/*
 * Resamples, filters, measures, limits and trims sound held as interleaved floats, where frame f
 * of channel c is samples[f * channels + c]. Filter memory is local to a call and starts at zero
 * for each channel, so nothing carries over between calls. The measuring functions only read the
 * buffer; resample returns a new one, and the high-pass, gain, limiter and trim work in place. A
 * span from soundingSpan holds frame numbers of the buffer it was measured on, so it must reach
 * trimTo before that buffer is resampled or cut. Level functions return -inf for silence, which a
 * caller must handle before turning a level into a gain.
 */
#include "Dsp.hpp"

#include <algorithm>
#include <deque>
#include <limits>
#include <numeric>
#include <stdexcept>
#include <vector>

namespace audio {

// Zero and negative gains give -inf instead of reaching the logarithm; peakDb relies on this for
// empty or silent buffers.
double gainToDb(double gain)
{
    return gain > 0 ? 20.0 * std::log10(gain) : -std::numeric_limits<double>::infinity();
}

namespace {

// Power series of the modified Bessel function I0, each term made from the one before, so no
// factorial is computed. For x = 2, q is 1 and the sum runs 1 + 1 + 0.25 + 0.028 and on to about
// 2.28. It stops once a term no longer matters; the arguments here never exceed beta.
double besselI0(double x)
{
    double sum = 1, term = 1, q = x * x / 4;
    for (int k = 1; k < 50; ++k) {
        term *= q / (double(k) * k);
        sum += term;
        if (term < sum * 1e-12)
            break;
    }
    return sum;
}

} // namespace

// Each output frame is a weighted sum of the input frames around its position in input time. Input
// beyond either end counts as silence.
Buffer resample(const Buffer& in, int rate)
{
    if (in.rate == rate)
        return in;
    // For 16000 to 44100 Hz the divisor is 100, so up is 441 and down is 160: output frame 3 sits
    // at 480/441, which is input frame 1 and phase 39.
    const int g = std::gcd(in.rate, rate);
    const long up = rate / g, down = in.rate / g; // out[n] sits at input time n*down/up
    const double ratio = double(rate) / in.rate;
    // The lower of the two rates sets the cutoff, so going down in rate removes what the new rate
    // cannot hold. The 0.92 leaves room for the filter's slope below half the rate.
    const double cutoff = 0.5 * std::min(1.0, ratio) * 0.92; // cycles per input sample
    const int half = 24;                                      // taps each side, in input samples at cutoff 0.5
    // A lower cutoff needs a longer filter for the same number of sinc lobes: 24 taps each side
    // when going up, but 67 for 44100 to 16000 Hz.
    const int halfTaps = int(std::ceil(half / std::min(1.0, ratio)));
    const double beta = 9.0, i0b = besselI0(beta);

    // Windowed sinc. Dividing by i0b makes the window 1 at its centre, and the factor 2 * cutoff
    // keeps the gain at low frequencies close to 1.
    auto kernel = [&](double t) { // t in input samples
        double w = t / (halfTaps + 1);
        if (std::abs(w) >= 1)
            return 0.0;
        double x = 2 * cutoff * t;
        double sinc = std::abs(x) < 1e-12 ? 1.0 : std::sin(M_PI * x) / (M_PI * x);
        return 2 * cutoff * sinc * besselI0(beta * std::sqrt(1 - w * w)) / i0b;
    };

    // One set of taps per output phase; up is at most a few hundred here.
    const int taps = 2 * halfTaps + 1;
    std::vector<double> table;
    // Phases repeat every up outputs, so their taps can be worked out once. Rates with little in
    // common would need a huge table, so above 4096 phases the kernel is evaluated for each tap
    // instead.
    const bool polyphase = up <= 4096;
    if (polyphase) {
        table.resize(std::size_t(up) * taps);
        for (long ph = 0; ph < up; ++ph) {
            double frac = double(ph) / up;
            for (int k = 0; k < taps; ++k)
                table[std::size_t(ph) * taps + k] = kernel(frac - (k - halfTaps));
        }
    }

    Buffer out;
    out.rate = rate;
    out.channels = in.channels;
    const std::size_t inFrames = in.frames();
    // Multiplied before dividing, in 64 bits, and rounded down: 1001 frames at 16000 Hz become
    // 2759 at 44100 Hz.
    const std::size_t outFrames = std::size_t((unsigned long long)inFrames * up / down);
    out.samples.assign(outFrames * in.channels, 0.0f);
    for (std::size_t n = 0; n < outFrames; ++n) {
        long long pos = (long long)n * down;
        long long base = pos / up;
        long ph = long(pos % up);
        for (int c = 0; c < in.channels; ++c) {
            double acc = 0;
            for (int k = 0; k < taps; ++k) {
                long long i = base + k - halfTaps;
                if (i < 0 || i >= (long long)inFrames)
                    continue;
                double h = polyphase ? table[std::size_t(ph) * taps + k] : kernel(double(ph) / up - (k - halfTaps));
                acc += h * in.samples[std::size_t(i) * in.channels + c];
            }
            out.samples[n * in.channels + c] = float(acc);
        }
    }
    return out;
}

void highpass(Buffer& b, double cutoffHz)
{
    // RBJ biquad, Q = 0.707.
    double w = 2 * M_PI * cutoffHz / b.rate, cw = std::cos(w), alpha = std::sin(w) / (2 * 0.7071);
    double a0 = 1 + alpha;
    // All coefficients are divided by a0 here, so the loop needs no division. b0 + b1 + b2 is 0,
    // which is why a constant offset dies away.
    double b0 = (1 + cw) / 2 / a0, b1 = -(1 + cw) / a0, b2 = b0, a1 = -2 * cw / a0, a2 = (1 - alpha) / a0;
    for (int c = 0; c < b.channels; ++c) {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (std::size_t i = c; i < b.samples.size(); i += b.channels) {
            double x = b.samples[i];
            double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1; x1 = x; y2 = y1; y1 = y;
            b.samples[i] = float(y);
        }
    }
}

double gatedRmsDb(const Buffer& b)
{
    const std::size_t block = std::max<std::size_t>(1, std::size_t(b.rate * 0.020));
    std::vector<double> powers;
    // The second condition lets a buffer shorter than one block be measured as a single short
    // block. In longer buffers a last partial block is left out.
    for (std::size_t f = 0; f + block <= b.frames() || (f == 0 && b.frames() > 0); f += block) {
        std::size_t end = std::min(b.frames(), f + block);
        double sum = 0;
        for (std::size_t i = f * b.channels; i < end * b.channels; ++i)
            sum += double(b.samples[i]) * b.samples[i];
        powers.push_back(sum / double((end - f) * b.channels));
    }
    auto meanAbove = [&](double floor) {
        double sum = 0;
        std::size_t n = 0;
        for (double p : powers)
            if (p > floor) { sum += p; ++n; }
        return n ? sum / n : 0.0;
    };
    double absGate = std::pow(10.0, -60.0 / 10);
    double m = meanAbove(absGate);
    if (m <= 0)
        return -std::numeric_limits<double>::infinity();
    // Powers, not amplitudes, are compared, hence the division by 10. The relative gate is a
    // hundredth of the first mean, so at least one block passes it and the logarithm gets a
    // positive value.
    double rel = meanAbove(std::max(absGate, m * std::pow(10.0, -20.0 / 10)));
    return 10 * std::log10(rel);
}

namespace {

// Second-order filter section with a0 already divided out of the feedback terms; a1 and a2 are
// subtracted when it is applied.
struct Biquad {
    double b0, b1, b2, a1, a2;
};

// The two K-weighting stages (a +4 dB shelf above about 1.7 kHz, a high
// pass near 38 Hz), designed for the buffer's own rate.
std::vector<Biquad> kWeighting(int rate)
{
    std::vector<Biquad> st;
    {
        const double f0 = 1681.974450955533, g = 3.999843853973347, q = 0.7071752369554196;
        // The tangent makes up for the frequency warping of the bilinear transform, so the corner
        // stays at f0 whatever the rate.
        const double k = std::tan(M_PI * f0 / rate), vh = std::pow(10.0, g / 20), vb = std::pow(vh, 0.4996667741545416);
        const double a0 = 1 + k / q + k * k;
        st.push_back({(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
                      2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0});
    }
    {
        const double f0 = 38.13547087602444, q = 0.5003270373238773;
        const double k = std::tan(M_PI * f0 / rate), a0 = 1 + k / q + k * k;
        st.push_back({1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0});
    }
    return st;
}

} // namespace

// Channels add up unweighted, so the same signal on two channels reads about 3 LU louder than on
// one.
double integratedLufs(const Buffer& b)
{
    const std::size_t frames = b.frames();
    if (frames == 0)
        return -std::numeric_limits<double>::infinity();
    // Squared K-weighted samples, summed over channels.
    std::vector<double> sq(frames, 0.0);
    const auto stages = kWeighting(b.rate);
    for (int c = 0; c < b.channels; ++c) {
        std::vector<double> x(frames);
        for (std::size_t f = 0; f < frames; ++f)
            x[f] = b.samples[f * b.channels + c];
        for (const auto& k : stages) {
            double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
            for (double& v : x) {
                double y = k.b0 * v + k.b1 * x1 + k.b2 * x2 - k.a1 * y1 - k.a2 * y2;
                x2 = x1; x1 = v; y2 = y1; y1 = y;
                v = y;
            }
        }
        for (std::size_t f = 0; f < frames; ++f)
            sq[f] += x[f] * x[f];
    }
    // With fewer than 400 ms the block shrinks to the whole sound and only f = 0 fits the loop
    // below. Otherwise blocks start every quarter block, and end frames that fill no block are not
    // counted.
    const std::size_t block = std::min(frames, std::size_t(b.rate * 0.4));
    const std::size_t hop = std::max<std::size_t>(1, block / 4);
    std::vector<double> powers;
    for (std::size_t f = 0; f + block <= frames; f += hop) {
        double sum = 0;
        for (std::size_t i = f; i < f + block; ++i)
            sum += sq[i];
        powers.push_back(sum / double(block));
    }
    auto lufs = [](double p) { return -0.691 + 10 * std::log10(p); };
    auto meanAbove = [&](double gate) {
        double sum = 0;
        std::size_t n = 0;
        for (double p : powers)
            if (p > 0 && lufs(p) > gate) { sum += p; ++n; }
        return n ? sum / double(n) : 0.0;
    };
    double m = meanAbove(-70);
    if (m <= 0)
        return -std::numeric_limits<double>::infinity();
    // A first mean of -20 LUFS sets the gate at -30; one of -65 would give -75, so the gate stays
    // at -70.
    double rel = meanAbove(std::max(-70.0, lufs(m) - 10));
    return lufs(rel);
}

double peakDb(const Buffer& b)
{
    float p = 0;
    for (float s : b.samples)
        p = std::max(p, std::abs(s));
    return gainToDb(p);
}

void applyGain(Buffer& b, double gain)
{
    for (float& s : b.samples)
        s = float(s * gain);
}

// Finds the gain each frame needs, spreads each dip over its neighbours, then smooths the result.
// A lone peak is at its lowest gain on its own frame and the gain is back to 1 from 2w + 1 frames
// away. All channels of a frame share one gain, which keeps the stereo balance.
void limit(Buffer& b, double ceiling, double rampSeconds, bool cyclic)
{
    const std::size_t n = b.frames();
    if (n == 0)
        return;
    const long w = std::max(1L, long(rampSeconds * b.rate));
    // The gain each frame needs on its own.
    std::vector<double> need(n, 1.0);
    for (std::size_t f = 0; f < n; ++f) {
        double peak = 0;
        for (int c = 0; c < b.channels; ++c)
            peak = std::max(peak, double(std::abs(b.samples[f * b.channels + c])));
        if (peak > ceiling)
            need[f] = ceiling / peak;
    }
    // The doubled remainder keeps negative indices in range, so -1 reads the last frame, and it
    // also holds when the window is longer than the loop.
    auto at = [&](const std::vector<double>& v, long i) -> double {
        if (cyclic)
            return v[std::size_t(((i % long(n)) + long(n)) % long(n))];
        return (i < 0 || i >= long(n)) ? 1.0 : v[std::size_t(i)];
    };
    // Centred minimum over +-w (a monotonic deque), then a centred box mean over +-w:
    // every value averaged at frame f is a minimum over a window that holds f,
    // so the smoothed gain never exceeds what f needs.
    std::vector<double> mins(n);
    {
        std::deque<std::pair<long, double>> q;
        long next = -w;
        for (long f = 0; f < long(n); ++f) {
            for (; next <= f + w; ++next) {
                // A value at least as large as the new one can never be the minimum again, so it
                // is dropped. Needs of 1, 0.5, 0.8 leave 0.5, 0.8, with the window's minimum
                // always at the front.
                double v = at(need, next);
                while (!q.empty() && q.back().second >= v)
                    q.pop_back();
                q.emplace_back(next, v);
            }
            while (q.front().first < f - w)
                q.pop_front();
            mins[std::size_t(f)] = q.front().second;
        }
    }
    double sum = 0;
    for (long i = -w; i <= w; ++i)
        sum += at(mins, i);
    for (long f = 0; f < long(n); ++f) {
        double g = sum / double(2 * w + 1);
        for (int c = 0; c < b.channels; ++c)
            b.samples[std::size_t(f) * b.channels + c] = float(b.samples[std::size_t(f) * b.channels + c] * g);
        // Slides the sum on to frame f + 1: one value enters, one leaves, so the cost per frame
        // does not grow with the ramp.
        sum += at(mins, f + w + 1) - at(mins, f - w);
    }
    // Rounding in the running sum can leave a hair above the ceiling.
    for (float& s : b.samples)
        s = float(std::clamp(double(s), -ceiling, ceiling));
}

// Quiet windows between the first and last loud one stay inside the span. Frames after the last
// full window are not looked at, and silence gives an empty span.
Span soundingSpan(const Buffer& b, double rangeDb)
{
    const std::size_t win = std::max<std::size_t>(1, std::size_t(b.rate * 0.005));
    const std::size_t nwin = b.frames() / win;
    std::vector<double> rms(nwin);
    double loudest = 0;
    for (std::size_t k = 0; k < nwin; ++k) {
        double sum = 0;
        for (std::size_t i = k * win * b.channels; i < (k + 1) * win * b.channels; ++i)
            sum += double(b.samples[i]) * b.samples[i];
        rms[k] = std::sqrt(sum / double(win * b.channels));
        loudest = std::max(loudest, rms[k]);
    }
    // With a range of 40 dB, a loudest window of 0.5 sets the threshold at 0.005, while 0.05 would
    // give 0.0005 and is raised to the floor of 0.001.
    double threshold = std::max(loudest * dbToGain(-rangeDb), dbToGain(-60));
    Span s;
    std::size_t first = nwin, last = 0;
    for (std::size_t k = 0; k < nwin; ++k)
        if (rms[k] >= threshold) {
            first = std::min(first, k);
            last = k;
        }
    if (first == nwin)
        return s;
    s.begin = first * win;
    s.end = (last + 1) * win;
    return s;
}

// An empty span empties the buffer. The fades cover only the pads, so the sounding frames keep
// their level.
void trimTo(Buffer& b, Span span, double leadSeconds, double tailSeconds)
{
    if (span.empty()) {
        b.samples.clear();
        return;
    }
    const std::size_t lead = std::size_t(leadSeconds * b.rate), tail = std::size_t(tailSeconds * b.rate);
    // Compared before subtracting because the type is unsigned. With span.begin at 100 and a lead
    // of 441, the cut starts at 0 and the fade-in lasts only the 100 frames there are.
    std::size_t begin = span.begin > lead ? span.begin - lead : 0;
    std::size_t end = std::min(b.frames(), span.end + tail);
    std::vector<float> kept(b.samples.begin() + long(begin * b.channels), b.samples.begin() + long(end * b.channels));
    b.samples.swap(kept);
    auto fade = [&](std::size_t from, std::size_t len, bool in) {
        for (std::size_t k = 0; k < len; ++k) {
            // Sampled at the middle of each step, so two frames get gains of about 0.15 and 0.85,
            // and the fade out mirrors the fade in.
            double x = (k + 0.5) / len;
            double g = 0.5 - 0.5 * std::cos(M_PI * (in ? x : 1 - x));
            for (int c = 0; c < b.channels; ++c)
                b.samples[(from + k) * b.channels + c] = float(b.samples[(from + k) * b.channels + c] * g);
        }
    };
    std::size_t frames = b.frames();
    std::size_t padIn = span.begin - begin;
    std::size_t padOut = end - span.end;
    if (padIn)
        fade(0, std::min(padIn, frames), true);
    if (padOut && padOut <= frames)
        fade(frames - padOut, padOut, false);
}

} // namespace audio
