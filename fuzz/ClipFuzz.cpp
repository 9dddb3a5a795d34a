// The clip format: parse, check against a small library, and when the clip
// passes, make every clip and run it a few ticks.
#include "assets/AssetLibrary.hpp"
#include "assets/ClipFormat.hpp"
#include "runtime/MovieClip.hpp"
#include "runtime/Runtime.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    assets::Problems problems;
    assets::AssetSet set;
    set.clips = assets::parseClips(text, "fuzz.clip", problems);
    assets::PictureSource pic;
    pic.name = "p";
    pic.info = {10, 10, 0, 0};
    set.pictures.push_back(pic);
    assets::checkAssetSet(set, problems);
    (void)problems.text();
    if (!problems.empty() || set.clips.size() > 20) return 0;
    rt::Runtime rt;
    auto d = std::make_shared<rt::PictureDef>();
    d->name = "p";
    d->width = d->height = 10;
    rt.library().addPicture(d);
    for (auto& c : set.clips) rt.library().addClip(c.def);
    for (auto& c : set.clips) {
        auto o = rt.library().create(c.def->name);
        rt.stage().addChild(o);
        if (auto mc = std::dynamic_pointer_cast<rt::MovieClip>(o)) {
            mc->gotoAndPlay(mc->totalFrames());
            rt.runTicks(3);
            mc->gotoAndStop(1);
        }
    }
    return 0;
}
