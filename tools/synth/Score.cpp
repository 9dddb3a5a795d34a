/*
 * Parses a score's text into a Song, line by line. A line is either a top-level setting or part of
 * the open patch, pattern or track block, which runs until 'end'. NoteReader turns note tokens
 * into Notes while a running beat count supplies their starts; patterns are kept aside and copied
 * into the tracks that name them. Patches and patterns must come before the tracks that use them.
 * Included files go through the same parser and add to the same Song, and checks that need the
 * whole score wait until all the text is read.
 */
#include "Score.hpp"

#include "Tool.hpp"

#include <cmath>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <stdexcept>

namespace synth {
namespace {

// The position that errors are reported at. fail returns the exception instead of throwing it, so
// each call site shows its own throw.
struct Ctx {
    std::string file;
    int line = 0;
    std::runtime_error fail(const std::string& what) const
    {
        return std::runtime_error(file + ":" + std::to_string(line) + ": " + what);
    }
};

// Splits on any whitespace, so a carriage return at the end of a line disappears with the other
// blanks.
std::vector<std::string> words(const std::string& s)
{
    std::vector<std::string> out;
    std::istringstream in(s);
    std::string w;
    while (in >> w)
        out.push_back(w);
    return out;
}

// The whole string has to be used up, which is what the tests on `used` establish. For 1/2 the
// slash is at 1, stod reads one character on either side and the result is 0.5; 1/2/3 fails
// because stod stops after the first of the 3 characters in 2/3. Failures of stod and those thrown
// here both leave as an error with file and line.
double number(const Ctx& c, const std::string& s, const std::string& what)
{
    // Decimals or fractions like 1/2, so durations read as music does.
    try {
        std::size_t used = 0;
        auto slash = s.find('/');
        double v;
        if (slash != std::string::npos) {
            double a = std::stod(s.substr(0, slash), &used);
            if (used != slash)
                throw std::invalid_argument(s);
            double b = std::stod(s.substr(slash + 1), &used);
            if (used != s.size() - slash - 1 || b == 0)
                throw std::invalid_argument(s);
            v = a / b;
        } else {
            v = std::stod(s, &used);
            if (used != s.size())
                throw std::invalid_argument(s);
        }
        // stod accepts nan and inf, and the division can overflow. A nan would slip through range
        // tests such as v < lo, since those comparisons are false for it.
        if (!std::isfinite(v))
            throw std::invalid_argument(s);
        return v;
    } catch (const std::invalid_argument&) {
        throw c.fail(what + " needs a number, got '" + s + "'");
    } catch (const std::out_of_range&) {
        throw c.fail(what + " is out of range: '" + s + "'");
    }
}

// key=value pairs after a keyword; every key must be one of `allowed`.
std::map<std::string, std::string> keyValues(const Ctx& c, const std::vector<std::string>& w, std::size_t from,
                                             const std::set<std::string>& allowed)
{
    // The first '=' splits the pair, so a value may hold more of them. A key given twice keeps its
    // last value.
    std::map<std::string, std::string> kv;
    for (std::size_t i = from; i < w.size(); ++i) {
        auto eq = w[i].find('=');
        std::string key = w[i].substr(0, eq);
        if (eq == std::string::npos || !allowed.count(key)) {
            std::string list;
            for (const auto& a : allowed)
                list += (list.empty() ? "" : ", ") + a;
            throw c.fail("unexpected '" + w[i] + "' (expected key=value with key one of: " + list + ")");
        }
        kv[key] = w[i].substr(eq + 1);
    }
    return kv;
}

// An absent key gives dflt without a range check; a present one must lie from lo to hi, both ends
// included. The error quotes the value as it was written.
double get(const Ctx& c, const std::map<std::string, std::string>& kv, const std::string& k, double dflt,
           double lo, double hi)
{
    auto it = kv.find(k);
    if (it == kv.end())
        return dflt;
    double v = number(c, it->second, k);
    if (v < lo || v > hi) {
        std::ostringstream s;
        s << k << "=" << it->second << " is outside " << lo << " to " << hi;
        throw c.fail(s.str());
    }
    return v;
}

Wave waveNamed(const Ctx& c, const std::string& s)
{
    if (s == "sine") return Wave::Sine;
    if (s == "triangle") return Wave::Triangle;
    if (s == "square") return Wave::Square;
    if (s == "saw") return Wave::Saw;
    if (s == "noise") return Wave::Noise;
    throw c.fail("unknown wave '" + s + "' (sine, triangle, square, saw, noise)");
}

// A run of note tokens and bar lines, appended to `notes` from beat `at`.
struct NoteReader {
    int meter = 4;
    // Beat where the current bar began; its distance from `at` is what the bar holds so far.
    double barStart = 0;
    // Set once a bar has been closed, which makes 'end' insist that the last bar is closed too. A
    // block without bar lines is not held to the meter.
    bool sawBar = false;

    void token(const Ctx& c, const std::string& t, double& at, std::vector<Note>& notes)
    {
        if (t == "|") {
            double got = at - barStart;
            if (got == 0)
                return; // an opening bar line, or one that closed the previous line

            // A bar running from beat 4 to 7.5 holds 3.5 beats and is refused under a meter of 4.
            // The tolerance absorbs rounding, as when lengths like 1/3 are added up.
            if (std::abs(got - meter) > 1e-9) {
                std::ostringstream s;
                s << "bar holds " << got << " beats, the meter is " << meter;
                throw c.fail(s.str());
            }
            barStart = at;
            sawBar = true;
            return;
        }
        auto colon = t.find(':');
        if (colon == std::string::npos)
            throw c.fail("'" + t + "' is not a note (NOTE:BEATS, r:BEATS or C4+E4:BEATS)");
        std::string pitch = t.substr(0, colon), rest = t.substr(colon + 1);
        double vel = 1;
        if (auto at2 = rest.find('@'); at2 != std::string::npos) {
            vel = number(c, rest.substr(at2 + 1), "velocity");
            if (vel < 0 || vel > 1)
                throw c.fail("velocity in '" + t + "' is outside 0 to 1");
            rest = rest.substr(0, at2);
        }
        Note n;
        n.start = at;
        n.beats = number(c, rest, "the length of '" + t + "'");
        if (n.beats <= 0)
            throw c.fail("note '" + t + "' has no length");
        n.velocity = vel;
        // A rest stores no note and just moves `at` on below. A chord is one Note whose keys share
        // the start, length and velocity.
        if (pitch != "r") {
            std::stringstream ps(pitch);
            std::string one;
            while (std::getline(ps, one, '+')) {
                int k = parseNoteName(one);
                if (k < 0)
                    throw c.fail("'" + one + "' is not a note name (like C4, F#3, Bb5) or r");
                n.keys.push_back(k);
            }
            notes.push_back(n);
        }
        at += n.beats;
    }
};

struct Pattern {
    std::vector<Note> notes; // starts relative to the pattern
    // Set at 'end' from the running beat count, so rests at the end of a pattern still delay what
    // follows it.
    double beats = 0;
};

} // namespace

// Returns the MIDI key, or -1 for text that is not a note name or falls outside 0 to 127. C4 gives
// (4 + 1) * 12 + 0 = 60, Bb5 gives 6 * 12 + 11 - 1 = 82, and G9 gives 127, the highest key. The
// octave is a single digit with an optional minus, so C-1 is key 0.
int parseNoteName(const std::string& s)
{
    static const int base[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (s.size() < 2 || s[0] < 'A' || s[0] > 'G')
        return -1;
    int k = base[s[0] - 'A'];
    std::size_t i = 1;
    // The shift may carry a note across the octave: Cb4 is 60 - 1 = 59, the same key as B3.
    if (s[i] == '#') { ++k; ++i; }
    else if (s[i] == 'b') { --k; ++i; }
    if (i >= s.size())
        return -1;
    bool neg = false;
    if (s[i] == '-') { neg = true; ++i; }
    if (i + 1 != s.size() || s[i] < '0' || s[i] > '9')
        return -1;
    int oct = (s[i] - '0') * (neg ? -1 : 1);
    int midi = (oct + 1) * 12 + k;
    return midi < 0 || midi > 127 ? -1 : midi;
}

Song parseScore(const std::string& text, const std::string& fileName, const std::filesystem::path& includeDir)
{
    Song song;
    song.where = fileName;
    // These two are shared by the nested parseText calls, so a pattern or a kind line from an
    // included file counts for the whole score.
    std::map<std::string, Pattern> patterns;
    bool sawKind = false;

    // The include branch calls parseText from inside itself, so the std::function has to exist
    // before the lambda that captures it. The block state inside is local to each call, which
    // means a block must open and end in the same file.
    std::function<void(const std::string&, const std::string&, int)> parseText;
    parseText = [&](const std::string& src, const std::string& name, int depth) {
        Ctx c{name, 0};
        enum class Block { None, Patch, Pattern, Track } block = Block::None;
        Patch* patch = nullptr;
        Pattern* pattern = nullptr;
        Track* track = nullptr;
        NoteReader reader;
        double at = 0;
        int blockLine = 0;
        std::istringstream in(src);
        std::string raw;
        while (std::getline(in, raw)) {
            ++c.line;
            if (auto hash = raw.find('#'); hash != std::string::npos)
                raw = raw.substr(0, hash);
            auto w = words(raw);
            if (w.empty())
                continue;
            const std::string& kw = w[0];
            // Handled ahead of the block bodies, which would otherwise take 'end' for a patch
            // line, a note or a pattern name.
            if (block != Block::None && kw == "end") {
                if (w.size() != 1)
                    throw c.fail("'end' takes nothing after it");
                if (block == Block::Patch && patch->oscs.empty())
                    throw c.fail("patch '" + patch->name + "' has no osc");
                if ((block == Block::Pattern || block == Block::Track) && reader.sawBar &&
                    std::abs(at - reader.barStart) > 1e-9)
                    throw c.fail("the last bar is not closed with '|'");
                if (block == Block::Pattern)
                    pattern->beats = at;
                if (block == Block::Track)
                    track->beats = at;
                block = Block::None;
                continue;
            }
            if (block == Block::Patch) {
                if (kw == "osc") {
                    if (w.size() < 2)
                        throw c.fail("osc needs a wave");
                    auto kv = keyValues(c, w, 2, {"ratio", "level", "detune"});
                    Osc o;
                    o.wave = waveNamed(c, w[1]);
                    o.ratio = get(c, kv, "ratio", 1, 0.01, 32);
                    o.level = get(c, kv, "level", 1, 0, 4);
                    o.detune = get(c, kv, "detune", 0, -1200, 1200);
                    patch->oscs.push_back(o);
                } else if (kw == "env") {
                    // Omitted keys keep the patch's current values, so a second env line changes
                    // just what it names. The glide, vibrato, tremolo, fm and filter lines fall
                    // back to fixed defaults instead.
                    auto kv = keyValues(c, w, 1, {"attack", "decay", "sustain", "release"});
                    patch->attack = get(c, kv, "attack", patch->attack, 0, 10);
                    patch->decay = get(c, kv, "decay", patch->decay, 0, 30);
                    patch->sustain = get(c, kv, "sustain", patch->sustain, 0, 1);
                    patch->release = get(c, kv, "release", patch->release, 0, 10);
                } else if (kw == "glide") {
                    auto kv = keyValues(c, w, 1, {"from", "time"});
                    patch->glideFrom = get(c, kv, "from", 0, -48, 48);
                    patch->glideTime = get(c, kv, "time", 0.05, 0, 10);
                } else if (kw == "vibrato") {
                    auto kv = keyValues(c, w, 1, {"rate", "depth", "delay"});
                    patch->vibRate = get(c, kv, "rate", 5, 0, 40);
                    patch->vibDepth = get(c, kv, "depth", 10, 0, 1200);
                    patch->vibDelay = get(c, kv, "delay", 0, 0, 10);
                } else if (kw == "tremolo") {
                    auto kv = keyValues(c, w, 1, {"rate", "depth"});
                    patch->tremRate = get(c, kv, "rate", 5, 0, 40);
                    patch->tremDepth = get(c, kv, "depth", 0.3, 0, 1);
                } else if (kw == "fm") {
                    auto kv = keyValues(c, w, 1, {"ratio", "index", "decay"});
                    patch->fmRatio = get(c, kv, "ratio", 1, 0.01, 32);
                    patch->fmIndex = get(c, kv, "index", 1, 0, 50);
                    patch->fmDecay = get(c, kv, "decay", 0, 0, 30);
                } else if (kw == "filter") {
                    if (w.size() < 2)
                        throw c.fail("filter needs lowpass, highpass or bandpass");
                    if (w[1] == "lowpass") patch->filter = FilterKind::Lowpass;
                    else if (w[1] == "highpass") patch->filter = FilterKind::Highpass;
                    else if (w[1] == "bandpass") patch->filter = FilterKind::Bandpass;
                    else throw c.fail("unknown filter '" + w[1] + "' (lowpass, highpass, bandpass)");
                    auto kv = keyValues(c, w, 2, {"cutoff", "q", "track", "env"});
                    patch->cutoff = get(c, kv, "cutoff", 2000, 20, 20000);
                    patch->q = get(c, kv, "q", 0.707, 0.3, 20);
                    patch->keyTrack = get(c, kv, "track", 0, 0, 1);
                    patch->envOctaves = get(c, kv, "env", 0, -8, 8);
                } else if (kw == "gain") {
                    if (w.size() != 2)
                        throw c.fail("gain takes one value in dB");
                    patch->gainDb = number(c, w[1], "gain");
                } else {
                    throw c.fail("unknown patch line '" + kw + "' (osc, env, glide, vibrato, tremolo, fm, filter, gain, end)");
                }
                continue;
            }
            if (block == Block::Pattern || block == Block::Track) {
                auto& notes = block == Block::Pattern ? pattern->notes : track->notes;
                for (const auto& t : w) {
                    // References work in tracks alone; inside a pattern the same word reaches the
                    // reader and fails as a note, so patterns cannot nest.
                    if (block == Block::Track && t != "|" && t.find(':') == std::string::npos) {
                        // A pattern reference, NAME or NAME*N.
                        std::string pname = t;
                        int times = 1;
                        if (auto star = t.find('*'); star != std::string::npos) {
                            pname = t.substr(0, star);
                            double n = number(c, t.substr(star + 1), "the repeat count of '" + t + "'");
                            // The whole-number test has to precede int(), which would quietly turn
                            // 2.5 into 2.
                            if (n < 1 || n > 1000 || n != std::floor(n))
                                throw c.fail("repeat count in '" + t + "' must be a whole number from 1");
                            times = int(n);
                        }
                        auto it = patterns.find(pname);
                        if (it == patterns.end())
                            throw c.fail("no pattern named '" + pname + "' (patterns are defined before the tracks that use them)");
                        for (int r = 0; r < times; ++r) {
                            // Taken by value, because the start is shifted and the stored pattern
                            // must stay relative to its own beginning. A 4-beat pattern with *3 at
                            // beat 8 lands at 8, 12 and 16 and leaves `at` at 20.
                            for (Note n : it->second.notes) {
                                n.start += at;
                                notes.push_back(n);
                            }
                            at += it->second.beats;
                        }
                        continue;
                    }
                    reader.token(c, t, at, notes);
                }
                continue;
            }
            // Top level.
            auto rest = [&]() {
                auto p = raw.find(kw) + kw.size();
                auto s = raw.substr(p);
                auto a = s.find_first_not_of(" \t");
                return a == std::string::npos ? std::string() : s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
            };
            // Ensures that w[1] exists, so the conditions below call one() first and may then read
            // w[1] directly.
            auto one = [&]() -> const std::string& {
                if (w.size() != 2)
                    throw c.fail("'" + kw + "' takes one value");
                return w[1];
            };
            if (kw == "title") {
                song.title = rest();
            } else if (kw == "kind") {
                if (one() != "music" && w[1] != "effect")
                    throw c.fail("kind is music or effect, not '" + w[1] + "'");
                song.kind = w[1];
                sawKind = true;
            } else if (kw == "tempo") {
                song.tempo = number(c, one(), "tempo");
                if (song.tempo < 20 || song.tempo > 400)
                    throw c.fail("tempo must be 20 to 400 beats per minute");
            } else if (kw == "meter") {
                double m = number(c, one(), "meter");
                if (m < 1 || m > 16 || m != std::floor(m))
                    throw c.fail("meter must be a whole number of beats from 1 to 16");
                // Blocks copy the meter when they open, so a change applies to the patterns and
                // tracks after it and leaves earlier ones as they were checked.
                song.meter = int(m);
            } else if (kw == "length") {
                song.length = number(c, one(), "length");
                if (song.length <= 0)
                    throw c.fail("length must be above 0 beats");
            } else if (kw == "loop") {
                if (one() != "on" && w[1] != "off")
                    throw c.fail("loop is on or off");
                song.loop = w[1] == "on";
            } else if (kw == "channels") {
                if (one() != "1" && w[1] != "2")
                    throw c.fail("channels is 1 or 2");
                song.channels = w[1] == "1" ? 1 : 2;
            } else if (kw == "level") {
                if (w.size() != 3 || (w[1] != "rms" && w[1] != "peak"))
                    throw c.fail("level takes 'rms DB' or 'peak DB'");
                song.levelIsPeak = w[1] == "peak";
                song.levelDb = number(c, w[2], "level");
                if (song.levelDb > -1 || song.levelDb < -60)
                    throw c.fail("level must be between -60 and -1 dBFS");
            } else if (kw == "echo") {
                auto kv = keyValues(c, w, 1, {"time", "feedback", "mix"});
                song.echoBeats = get(c, kv, "time", 0.75, 0.01, 16);
                song.echoFeedback = get(c, kv, "feedback", 0.3, 0, 0.9);
                song.echoMix = get(c, kv, "mix", 0.2, 0, 1);
            } else if (kw == "include") {
                // The first file has depth 0, so files down to depth 9 are read and an include in
                // one of those is refused. This also ends a file that includes itself.
                if (depth > 8)
                    throw c.fail("includes nest too deep");
                // An include inside an included file starts from this same folder, not from the
                // folder of the file that holds it.
                std::filesystem::path p = includeDir / one();
                std::ifstream f(p, std::ios::binary);
                if (!f)
                    throw c.fail("cannot open include '" + p.string() + "'");
                std::ostringstream s;
                s << f.rdbuf();
                parseText(s.str(), p.string(), depth + 1);
            } else if (kw == "patch") {
                const std::string& n = one();
                if (song.patches.count(n))
                    throw c.fail("patch '" + n + "' is defined twice");
                // The lookup creates the patch, so the duplicate check has to come first.
                patch = &song.patches[n];
                patch->name = n;
                block = Block::Patch;
                blockLine = c.line;
            } else if (kw == "pattern") {
                const std::string& n = one();
                if (patterns.count(n))
                    throw c.fail("pattern '" + n + "' is defined twice");
                pattern = &patterns[n];
                block = Block::Pattern;
                reader = NoteReader{song.meter};
                at = 0;
                blockLine = c.line;
            } else if (kw == "track") {
                if (w.size() < 2)
                    throw c.fail("track needs a name");
                auto kv = keyValues(c, w, 2, {"patch", "gain", "pan", "transpose"});
                Track t;
                t.name = w[1];
                t.where = c.file + ":" + std::to_string(c.line);
                if (!kv.count("patch"))
                    throw c.fail("track '" + t.name + "' needs patch=NAME");
                t.patch = kv["patch"];
                if (!song.patches.count(t.patch))
                    throw c.fail("track '" + t.name + "' uses patch '" + t.patch + "', which is not defined above it");
                t.gainDb = get(c, kv, "gain", 0, -60, 12);
                t.pan = get(c, kv, "pan", 0, -1, 1);
                t.transpose = int(get(c, kv, "transpose", 0, -48, 48));
                song.tracks.push_back(t);
                // The pointer stays usable because tracks gains no element while the block is
                // open: track and include lines are recognised at the top level alone.
                track = &song.tracks.back();
                block = Block::Track;
                reader = NoteReader{song.meter};
                at = 0;
                blockLine = c.line;
            } else {
                throw c.fail("unknown line '" + kw + "'");
            }
        }
        if (block != Block::None) {
            // Points the error at the line that opened the block, since c.line has reached the end
            // of the file by now.
            c.line = blockLine;
            throw c.fail("block opened here has no 'end'");
        }
    };
    parseText(text, fileName, 0);

    Ctx c{fileName, 0};
    if (!sawKind)
        throw c.fail("the score does not say its kind (kind music or kind effect)");
    if (song.tracks.empty())
        throw c.fail("the score has no tracks");
    // These checks wait until the end because length and loop may follow the tracks or come from
    // an include. A length above 0 caps a track, and a shorter one is accepted unless the song
    // loops: against 16 beats, a 12-beat track passes without loop and fails with it. t.where
    // names the file and line of the track itself.
    for (const auto& t : song.tracks) {
        if (song.length > 0 && t.beats > song.length + 1e-9) {
            std::ostringstream s;
            s << t.where << ": track '" << t.name << "' runs " << t.beats << " beats, longer than the song's " << song.length;
            throw std::runtime_error(s.str());
        }
        if (song.loop && std::abs(t.beats - song.length) > 1e-9) {
            std::ostringstream s;
            s << t.where << ": track '" << t.name << "' runs " << t.beats << " beats; a loop's tracks must fill its "
              << song.length << " beats exactly";
            throw std::runtime_error(s.str());
        }
    }
    if (song.loop && song.length <= 0)
        throw c.fail("a loop needs a length");
    return song;
}

// Passes on the score's own folder, so its includes are looked up beside it.
Song readScore(const std::filesystem::path& file)
{
    return parseScore(tool::readText(file), file.string(), file.parent_path());
}

} // namespace synth
