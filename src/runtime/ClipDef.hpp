#pragma once
// Clip definitions: immutable data shared by every instance of a clip.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rt {

struct TextDef {
    std::string font = "Andika";
    double size = 24;
    unsigned color = 0x000000;
    enum class Align { Left, Center, Right } align = Align::Left;
    bool bold = false;
    double width = 100, height = 30;
    std::string text;
};

// One key of a moving placement; values between keys are interpolated.
struct MotionKey {
    int frame = 1;
    double x = 0, y = 0, scaleX = 1, scaleY = 1, alpha = 1;
};

// A child the clip holds over a span of frames.
struct Placement {
    std::string name;                   // instance name, may be empty
    std::string asset;                  // registered asset (clip or picture); empty for text
    std::shared_ptr<const TextDef> text; // set for a text field
    int from = 1, to = 1;               // inclusive frame span
    double x = 0, y = 0, scaleX = 1, scaleY = 1, alpha = 1;
    bool visible = true;
    std::optional<bool> playing;        // overrides the placed clip's own start
    int startFrame = 0;                 // >0: the placed clip starts on this frame
    bool mouseEnabled = true;
    std::vector<MotionKey> motion;      // empty: the timeline never moves it after creation
    bool activeAt(int f) const { return f >= from && f <= to; }
};

struct FrameAction {
    enum class Kind { Stop, Play, Remove, GotoAndStop, GotoAndPlay, PlaySound } kind = Kind::Stop;
    int frame = 0;      // target frame for the gotos
    std::string label;  // or target label; the sound's name for PlaySound
};

struct ClipDef {
    std::string name;
    int totalFrames = 1;
    std::vector<std::string> labels;               // labels[f-1], "" when none
    std::map<int, std::vector<FrameAction>> actions;
    std::vector<Placement> placements;             // bottom first
    bool autoplay = true;                          // a fresh instance plays unless a frame-1 stop says so
    bool mouseChildren = true;
    bool buttonMode = false;
    // >0: an instance shows the frame its follow-th ancestor shows (a numeral
    // drawn to fit whichever look the ball beneath it wears).
    int follow = 0;
    static constexpr int MAX_FOLLOW = 4;

    int frameOfLabel(const std::string& label) const {
        for (size_t i = 0; i < labels.size(); ++i)
            if (labels[i] == label) return int(i) + 1;
        return 0;
    }
    const std::string& labelAt(int f) const {
        static const std::string none;
        return (f >= 1 && size_t(f) <= labels.size()) ? labels[size_t(f) - 1] : none;
    }
};

using ClipDefPtr = std::shared_ptr<const ClipDef>;

} // namespace rt
