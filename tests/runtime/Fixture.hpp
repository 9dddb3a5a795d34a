#pragma once
// Small builders for clip definitions and pictures used across runtime tests.
#include <memory>
#include <string>

#include "runtime/ClipDef.hpp"
#include "runtime/Picture.hpp"
#include "runtime/Runtime.hpp"

namespace fx {

inline std::shared_ptr<rt::ClipDef> clip(const std::string& name, int frames, bool autoplay = true) {
    auto d = std::make_shared<rt::ClipDef>();
    d->name = name;
    d->totalFrames = frames;
    d->labels.assign(size_t(frames), "");
    d->autoplay = autoplay;
    return d;
}

inline rt::Placement& place(rt::ClipDef& d, const std::string& inst, const std::string& asset, int from, int to,
                            double x = 0, double y = 0) {
    rt::Placement p;
    p.name = inst;
    p.asset = asset;
    p.from = from;
    p.to = to;
    p.x = x;
    p.y = y;
    d.placements.push_back(p);
    return d.placements.back();
}

inline void action(rt::ClipDef& d, int frame, rt::FrameAction::Kind k, int target = 0, const std::string& label = "") {
    d.actions[frame].push_back({k, target, label});
}

// A w x h box picture (bounds stand in for pixels without a renderer).
inline void box(rt::Library& lib, const std::string& name, double w, double h) {
    auto p = std::make_shared<rt::PictureDef>();
    p->name = name;
    p->width = w;
    p->height = h;
    lib.addPicture(p);
}

// A clip holding one box picture, for buttons and items.
inline void button(rt::Library& lib, const std::string& name, double w, double h, int frames = 1) {
    box(lib, name + ".pic", w, h);
    auto d = clip(name, frames, false);
    place(*d, "", name + ".pic", 1, frames);
    lib.addClip(d);
}

// A handler owner that counts calls and remembers the last event's targets.
struct Probe : rt::Owner {
    int calls = 0;
    rt::DisplayObject* target = nullptr;
    rt::DisplayObject* current = nullptr;
    std::vector<std::string> log;
    void onEvent(rt::Event* e) {
        ++calls;
        if (e) {
            target = e->target;
            current = e->currentTarget;
            log.push_back(e->type);
        }
    }
};

} // namespace fx
