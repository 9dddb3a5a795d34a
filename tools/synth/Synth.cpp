/*
 * Turns a parsed song into interleaved float samples, working in doubles until the final copy.
 * Each key of each note is synthesized into its track's mono buffer, which is then panned into one
 * buffer per channel. A loop folds whatever overhangs its period back onto its start, while other
 * songs are lengthened for the echo tail; both happen before the echo, which works only within the
 * length it is given. Trimming, level matching and limiting come last, in that order, since each
 * depends on the samples the step before it left.
 */
#include "Synth.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "Dsp.hpp"

namespace synth {
namespace {

constexpr double kTwoPi = 2 * M_PI;

// Here t is a phase in 0..1 and dt the phase step per sample. The result climbs from -1 to 0 in
// the first step after a wrap and from 0 to 1 in the last step before it. A saw then gives -1 -
// (-1) = 0 just after the wrap and 1 - 1 = 0 just before it, so the jump becomes a short curve
// that aliases less.
double polyBlep(double t, double dt)
{
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

// ADSR with curved segments that start and end without a step.
struct Envelope {
    double a, d, s, r;
    double gate; // seconds the note is held

    double held(double t) const
    {
        if (t < a)
            return std::sin(0.5 * M_PI * t / a); // quick, smooth rise
        double x = t - a;
        if (x < d) {
            double k = 1 - x / d;
            return s + (1 - s) * k * k * k;
        }
        return s;
    }
    double at(double t) const
    {
        if (t < gate)
            return held(t);
        // Release scales the level reached at the gate, not the sustain level, so a key let go
        // during the attack fades without a jump: with a = 0.1 and gate = 0.05 it starts from
        // sin(pi/4), about 0.71.
        double x = (t - gate) / r;
        if (x >= 1)
            return 0;
        double k = 1 - x;
        return held(gate) * k * k * k;
    }
};

// Zavalishin's state-variable filter: stable under fast cutoff changes.
struct Svf {
    double ic1 = 0, ic2 = 0, g = 0, k = 1.414, a1 = 0, a2 = 0, a3 = 0;
    void set(double cutoff, double q)
    {
        // The tangent below grows without bound towards half the sample rate, so the cutoff stops
        // at 19845 Hz.
        cutoff = std::clamp(cutoff, 20.0, 0.45 * kRate);
        g = std::tan(M_PI * cutoff / kRate);
        k = 1 / q;
        a1 = 1 / (1 + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    void run(double v0, double& low, double& band, double& high)
    {
        // ic1 and ic2 carry the filter's memory from sample to sample, so set() can change the
        // coefficients mid-note without resetting the sound. It must run once before the first
        // sample, as the coefficients start at zero.
        double v3 = v0 - ic2;
        double v1 = a1 * ic1 + a2 * v3;
        double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        low = v2;
        band = v1;
        high = v0 - k * v1 - v2;
    }
};

// One note of one patch, added into `out` (mono) from frame `start`.
void renderNote(const Patch& p, double freq, double gateSeconds, double amp, std::uint32_t seed,
                std::vector<double>& out, std::size_t start)
{
    // The minimum times keep the release divisor above zero and soften the edges of patches that
    // ask for instant ones.
    Envelope env{std::max(p.attack, 0.001), std::max(p.decay, 0.001), p.sustain, std::max(p.release, 0.005), gateSeconds};
    double total = gateSeconds + env.r;
    std::size_t frames = std::size_t(std::ceil(total * kRate)) + 1;
    if (out.size() < start + frames)
        out.resize(start + frames, 0.0);

    std::vector<double> phase(p.oscs.size(), 0.0);
    double modPhase = 0;
    Svf svf;
    // The xorshift steps below would stay at zero forever if started there, hence the fallback to
    // 1.
    std::uint32_t noise = seed * 2654435761u + 12345u;
    if (noise == 0)
        noise = 1;
    for (std::size_t i = 0; i < frames; ++i) {
        double t = double(i) / kRate;
        double e = env.at(t);
        // The envelope is zero on frame 0 too, so without the gate test the note would end before
        // it began.
        if (t >= gateSeconds && e <= 0)
            break;
        double semis = 0;
        if (p.glideFrom != 0) {
            // The squared term lands gently on the note: with glideFrom 12 and glideTime 0.1, the
            // pitch is 3 semitones above it at 0.05 s.
            double x = p.glideTime > 0 ? std::min(1.0, t / p.glideTime) : 1.0;
            semis += p.glideFrom * (1 - x) * (1 - x);
        }
        if (p.vibDepth > 0 && t > p.vibDelay) {
            // Vibrato time counts from the end of the delay, so its sine starts at zero and the
            // pitch doesn't jump.
            double fadeIn = std::min(1.0, (t - p.vibDelay) / 0.3);
            semis += fadeIn * p.vibDepth / 100.0 * std::sin(kTwoPi * p.vibRate * (t - p.vibDelay));
        }
        double f = freq * std::pow(2.0, semis / 12);
        double fm = 0;
        if (p.fmIndex > 0) {
            // The index is a phase offset in radians, which only the sine oscillators add.
            double idx = p.fmIndex * (p.fmDecay > 0 ? std::exp(-t / p.fmDecay) : 1.0);
            fm = idx * std::sin(kTwoPi * modPhase);
            modPhase += f * p.fmRatio / kRate;
            modPhase -= std::floor(modPhase);
        }
        double v = 0;
        for (std::size_t o = 0; o < p.oscs.size(); ++o) {
            const Osc& osc = p.oscs[o];
            double of = f * osc.ratio * std::pow(2.0, osc.detune / 1200);
            // The cap below half a cycle keeps the two polyBlep windows from overlapping. Phases
            // are accumulated rather than computed from t, so pitch changes bend the wave without
            // breaking it.
            double dt = std::min(0.49, of / kRate);
            double ph = phase[o];
            double s = 0;
            switch (osc.wave) {
            case Wave::Sine: s = std::sin(kTwoPi * ph + fm); break;
            case Wave::Triangle: s = 1 - 4 * std::abs(ph - 0.5); break;
            case Wave::Saw: s = 2 * ph - 1 - polyBlep(ph, dt); break;
            case Wave::Square: {
                s = ph < 0.5 ? 1 : -1;
                // The square has two jumps: the rise at phase 0 is corrected here, the fall at 0.5
                // by the same curve shifted half a cycle and subtracted.
                s += polyBlep(ph, dt);
                double h = ph + 0.5;
                s -= polyBlep(h - std::floor(h), dt);
                break;
            }
            case Wave::Noise:
                noise ^= noise << 13;
                noise ^= noise >> 17;
                noise ^= noise << 5;
                s = double(noise) / 2147483648.0 - 1;
                break;
            }
            v += osc.level * s;
            ph += dt;
            phase[o] = ph - std::floor(ph);
        }
        if (p.filter != FilterKind::None) {
            // Coefficients are refreshed every eighth frame to save work, starting with frame 0.
            // With keyTrack 1 the cutoff doubles for each octave of pitch; with envOctaves 2 a
            // full envelope raises it fourfold.
            if (i % 8 == 0) {
                double cut = p.cutoff * std::pow(f / 261.63, p.keyTrack) * std::pow(2.0, p.envOctaves * e);
                svf.set(cut, p.q);
            }
            double lo, bp, hp;
            svf.run(v, lo, bp, hp);
            v = p.filter == FilterKind::Lowpass ? lo : p.filter == FilterKind::Highpass ? hp : bp;
        }
        // Tremolo only lowers the level, swinging between 1 and 1 - tremDepth and starting at 1.
        if (p.tremDepth > 0)
            v *= 1 - p.tremDepth * (0.5 - 0.5 * std::cos(kTwoPi * p.tremRate * t));
        out[start + i] += amp * e * v;
    }
}

// Feedback echo, ping-pong across the two channels when there are two.
void echo(std::vector<std::vector<double>>& ch, std::size_t delay, double feedback, double mix, bool loop,
          std::size_t period)
{
    if (delay == 0 || mix <= 0)
        return;
    const std::size_t n = ch[0].size();
    const bool stereo = ch.size() == 2;
    // A loop runs the echo over several periods and keeps the last, so the
    // echoes from the end of the loop are there at its start.
    const int passes = loop ? 1 + int(std::ceil(std::log(1e-5) / std::log(std::max(feedback, 1e-3)) * delay / double(period))) + 1 : 1;
    std::vector<std::vector<double>> line(ch.size(), std::vector<double>(delay, 0.0));
    std::vector<std::vector<double>> wet(ch.size(), std::vector<double>(n, 0.0));
    std::size_t pos = 0;
    // The pass count estimates how many periods the echo needs to fall to 1e-5, plus two. With
    // feedback 0.5 and a delay of a quarter period, 16.6 repeats last 4.15 periods, giving 5 + 2 =
    // 7 passes. It relies on feedback below 1.
    for (int pass = 0; pass < passes; ++pass) {
        for (std::size_t i = 0; i < n; ++i) {
            // Each slot is read before it is overwritten, which makes the delay exactly `delay`
            // frames. In stereo an impulse returns left at full strength, then right times
            // feedback, then left times feedback squared.
            double l = line[0][pos], r = stereo ? line[1][pos] : 0;
            double inL = ch[0][i], inR = stereo ? ch[1][i] : 0;
            if (stereo) {
                line[0][pos] = 0.5 * (inL + inR) + feedback * r; // input enters left, then bounces
                line[1][pos] = feedback * l;
            } else {
                line[0][pos] = inL + feedback * l;
            }
            pos = (pos + 1) % delay;
            if (pass == passes - 1) {
                wet[0][i] = l;
                if (stereo)
                    wet[1][i] = r;
            }
        }
        if (!loop)
            break;
    }
    // The wet signal is added only now because every pass reads the dry input again.
    for (std::size_t c = 0; c < ch.size(); ++c)
        for (std::size_t i = 0; i < n; ++i)
            ch[c][i] += mix * wet[c][i];
}

} // namespace

audio::Buffer render(const Song& song)
{
    const double secondsPerBeat = 60.0 / song.tempo;
    const int nch = song.channels;
    std::vector<std::vector<double>> mix(nch);
    std::uint32_t seed = 1;
    for (const Track& t : song.tracks) {
        const Patch& p = song.patches.at(t.patch);
        double trackGain = audio::dbToGain(t.gainDb + p.gainDb);
        double panL = 1, panR = 1;
        if (nch == 2) { // constant power
            // Pan runs from -1 to 1. The centre gives both sides a gain of 1, and hard left gives
            // 1.41 and 0.
            double a = (t.pan + 1) * M_PI / 4;
            panL = std::cos(a) * std::sqrt(2.0);
            panR = std::sin(a) * std::sqrt(2.0);
        }
        std::vector<double> mono;
        for (const Note& n : t.notes) {
            // Starts are rounded from the song's beginning rather than summed note by note, so
            // rounding errors don't build up.
            std::size_t start = std::size_t(std::llround(n.start * secondsPerBeat * kRate));
            for (int key : n.keys) {
                double freq = 440.0 * std::pow(2.0, (key + t.transpose - 69) / 12.0);
                // A new seed for each key gives simultaneous noise notes different noise, yet the
                // same song always renders the same.
                renderNote(p, freq, n.beats * secondsPerBeat, trackGain * n.velocity, seed++, mono, start);
            }
        }
        for (int c = 0; c < nch; ++c) {
            auto& m = mix[c];
            if (m.size() < mono.size())
                m.resize(mono.size(), 0.0);
            double g = nch == 2 ? (c == 0 ? panL : panR) : 1;
            for (std::size_t i = 0; i < mono.size(); ++i)
                m[i] += g * mono[i];
        }
    }

    std::size_t frames = 0;
    for (auto& m : mix)
        frames = std::max(frames, m.size());
    const std::size_t delay = std::size_t(std::llround(song.echoBeats * secondsPerBeat * kRate));
    if (song.loop) {
        const std::size_t period = std::size_t(std::llround(song.length * secondsPerBeat * kRate));
        for (auto& m : mix) {
            // A tail that rings 1000 frames past the period is added from frame 0 on; shorter
            // mixes are padded with silence to the full period.
            std::vector<double> folded(period, 0.0);
            for (std::size_t i = 0; i < m.size(); ++i)
                folded[i % period] += m[i];
            m.swap(folded);
        }
        echo(mix, delay, song.echoFeedback, song.echoMix, true, period);
        frames = period;
    } else {
        // Room for the echo to die away, then cut where everything is quiet.
        if (song.echoMix > 0 && delay > 0) {
            // With feedback 0.5 this gives 14 repeats, so 15 delays of extra room.
            double repeats = std::ceil(std::log(1e-4) / std::log(std::max(song.echoFeedback, 1e-3)));
            frames += std::size_t(repeats + 1) * delay;
        }
        for (auto& m : mix)
            m.resize(frames, 0.0);
        echo(mix, delay, song.echoFeedback, song.echoMix, false, frames);
    }

    audio::Buffer b;
    b.rate = kRate;
    b.channels = nch;
    b.samples.resize(frames * nch);
    for (std::size_t i = 0; i < frames; ++i)
        for (int c = 0; c < nch; ++c)
            b.samples[i * nch + c] = float(mix[c][i]);

    if (!song.loop) {
        // Drop the tail once it is below -70 dB of the peak, ending on a short fade.
        double peak = std::pow(10.0, audio::peakDb(b) / 20);
        std::size_t last = 0;
        for (std::size_t i = 0; i < b.samples.size(); ++i)
            if (std::abs(b.samples[i]) > peak * 3e-4)
                last = i / nch;
        // Keeps 220 frames after the last audible one where there are that many, so the fade
        // normally falls on the quiet tail. Its final gain is exactly 0.
        std::size_t keep = std::min(frames, last + 1 + std::size_t(0.005 * kRate));
        b.samples.resize(keep * nch);
        std::size_t fade = std::min<std::size_t>(keep, std::size_t(0.005 * kRate));
        for (std::size_t k = 0; k < fade; ++k) {
            double g = double(fade - 1 - k) / fade;
            for (int c = 0; c < nch; ++c)
                b.samples[(keep - fade + k) * nch + c] = float(b.samples[(keep - fade + k) * nch + c] * g);
        }
    }

    // Measured after the trim, so a long quiet tail doesn't pull down the RMS figure.
    double level = song.levelIsPeak ? audio::peakDb(b) : audio::gainToDb(std::sqrt([&] {
        double s = 0;
        for (float x : b.samples)
            s += double(x) * x;
        return b.samples.empty() ? 0.0 : s / double(b.samples.size());
    }()));
    if (!std::isfinite(level))
        throw std::runtime_error(song.where + ": the score renders to silence");
    audio::applyGain(b, audio::dbToGain(song.levelDb - level));
    // Limiting has to follow the gain, which can push peaks over the ceiling, above all when the
    // target is an RMS level.
    audio::limit(b, 0.89, 0.004, song.loop);
    return b;
}

} // namespace synth
