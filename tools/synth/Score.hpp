#pragma once
// Scores and patches for the synthesizer: a line-based text format, described
// with examples in assets/music/FORMAT.md.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace synth {

enum class Wave { Sine, Triangle, Square, Saw, Noise };
enum class FilterKind { None, Lowpass, Highpass, Bandpass };

struct Osc {
    Wave wave = Wave::Sine;
    double ratio = 1, level = 1, detune = 0; // detune in cents
};

struct Patch {
    std::string name;
    std::vector<Osc> oscs;
    double attack = 0.005, decay = 0.2, sustain = 0.7, release = 0.2; // seconds; sustain 0..1
    double glideFrom = 0, glideTime = 0;       // semitones above the note, sliding to it
    double vibRate = 0, vibDepth = 0, vibDelay = 0; // Hz, cents, seconds
    double tremRate = 0, tremDepth = 0;
    double fmRatio = 0, fmIndex = 0, fmDecay = 0;   // a sine modulating the sine oscillators
    FilterKind filter = FilterKind::None;
    double cutoff = 20000, q = 0.707, keyTrack = 0, envOctaves = 0;
    double gainDb = 0;
};

struct Note {
    double start = 0, beats = 0;  // in beats from the start of the song
    std::vector<int> keys;        // MIDI numbers; empty for a rest
    double velocity = 1;
};

struct Track {
    std::string name, patch, where;
    double gainDb = 0, pan = 0;
    int transpose = 0;
    std::vector<Note> notes;
    double beats = 0;             // total length
};

struct Song {
    std::string title, kind = "effect", where;
    double tempo = 120;
    int meter = 4;
    double length = 0;            // beats; 0: as long as the longest track, plus the sound dying away
    bool loop = false;
    int channels = 1;
    bool levelIsPeak = true;
    double levelDb = -9;
    double echoBeats = 0, echoFeedback = 0, echoMix = 0;
    std::map<std::string, Patch> patches;
    std::vector<Track> tracks;
};

// Throws std::runtime_error "FILE:LINE: what is wrong".
Song readScore(const std::filesystem::path& file);
Song parseScore(const std::string& text, const std::string& fileName,
                const std::filesystem::path& includeDir);

// "C4" is 60, "A4" 69; sharps '#', flats 'b'. Returns -1 if not a note name.
int parseNoteName(const std::string& s);

} // namespace synth
