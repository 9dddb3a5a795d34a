#pragma once
#include <functional>
#include <optional>
#include <string>

#include "runtime/MovieClip.hpp"

namespace classes::tool {

// Plays a clip and calls back when it reaches a frame or a label. One
// target and one callback per instance; every clip still watched is
// compared against the newest target.
class PlayToFrame : public rt::Owner {
public:
    struct Target {
        int frame = 0;
        std::string label;
        static Target toFrame(int f) { return {f, ""}; }
        static Target toLabel(std::string l) { return {0, std::move(l)}; }
    };

    void onFrame(rt::MovieClip& mc, const Target& target, std::function<void()> callback = nullptr);
    void onStopMcEnter(rt::MovieClip& mc);

    std::function<void()> _completeFun;
    int _frameNum = 0;
    std::string _frameLabel;

private:
    void onEnterFrame(rt::Event* e);
    void complete(rt::MovieClip& mc);
};

} // namespace classes::tool
