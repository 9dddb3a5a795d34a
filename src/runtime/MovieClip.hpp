#pragma once
#include "runtime/ClipDef.hpp"
#include "runtime/DisplayObject.hpp"

namespace rt {

// Made in two steps: the constructor builds frame 1's children (a linked
// class's constructor can reach them); the library then runs frame 1's
// actions and frameEntered(1), so a linked class sees its own first frame.
class MovieClip : public Container {
public:
    explicit MovieClip(ClipDefPtr def = nullptr);
    ~MovieClip() override;

    // Runs frame 1's actions and frameEntered(1), once; the library calls it
    // right after construction. Code that constructs a clip itself calls it
    // too. Nothing runs when the clip has left frame 1 before.
    void enterFirstFrame();

    const ClipDef& def() const { return *def_; }
    const ClipDefPtr& defPtr() const { return def_; }

    int currentFrame() const { return frame_; }
    int totalFrames() const { return def_->totalFrames; }
    // The label of the current frame itself; empty on a frame without one.
    const std::string& currentLabel() const { return def_->labelAt(frame_); }
    bool isPlaying() const { return playing_; }

    void play() { playing_ = true; }
    void stop() { playing_ = false; }
    void gotoAndStop(int frame);
    void gotoAndPlay(int frame);
    void gotoAndStop(const std::string& label);
    void gotoAndPlay(const std::string& label);
    void nextFrame();
    void prevFrame();

    // Called by the clock once per tick while playing: one frame on, wrapping.
    void advance();

protected:
    // For classes linked to a clip: runs after the frame's own actions.
    virtual void frameEntered(int frame) {}

private:
    ClipDefPtr def_;
    int frame_ = 0;
    bool playing_ = true;
    int gotoDepth_ = 0;
    bool firstPending_ = false;

    void enter(int frame);
    // Every follower in o's subtree whose followed ancestor is a clip shows
    // that ancestor's frame; `within` limits the walk below o.
    static void settleFollowers(DisplayObject& o, int within);
    void runFrame(int frame);
    void sync(int oldFrame, int newFrame);
    void applyMotion(DisplayObject& child, const Placement& p, int frame);
    ObjPtr makeChild(const Placement& p, int index);
    int frameFor(const std::string& label) const;
};

} // namespace rt
