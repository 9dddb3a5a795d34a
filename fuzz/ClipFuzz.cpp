// The clip format: parse, check against a small library, and when the clip
// passes, make every clip, run it a few ticks and draw the stage (a child
// placed far off the stage reaches the renderer's arithmetic).
#include "assets/AssetLibrary.hpp"
#include "assets/ClipFormat.hpp"
#include "runtime/MovieClip.hpp"
#include "runtime/Renderer.hpp"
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
    d->svgData = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"><rect width=\"10\" height=\"10\"/></svg>";
    rt.library().addPicture(d);
    rt::Renderer renderer(64, 48);
    for (auto& c : set.clips) rt.library().addClip(c.def);
    for (auto& c : set.clips) {
        auto o = rt.library().create(c.def->name);
        rt.stage().addChild(o);
        if (auto mc = std::dynamic_pointer_cast<rt::MovieClip>(o)) {
            mc->gotoAndPlay(mc->totalFrames());
            rt.runTicks(3);
            renderer.render(rt.stage());
            mc->gotoAndStop(1);
        }
    }
    renderer.render(rt.stage());
    return 0;
}
