// The script language: every line runs or fails with a message, against a
// small stage of buttons in a panel. Long waits are left out so that a run
// stays a run of the parser, not of the clock.
#include <cstdlib>
#include <sstream>

#include "runtime/MovieClip.hpp"
#include "runtime/Runtime.hpp"
#include "runtime/headless/ScriptRunner.hpp"

namespace {

std::shared_ptr<rt::ClipDef> clip(const std::string& name, int frames) {
    auto d = std::make_shared<rt::ClipDef>();
    d->name = name;
    d->totalFrames = frames;
    d->labels.assign(size_t(frames), "");
    d->autoplay = false;
    return d;
}

void place(rt::ClipDef& d, const std::string& inst, const std::string& asset, int from, int to, double x, double y) {
    rt::Placement p;
    p.name = inst;
    p.asset = asset;
    p.from = from;
    p.to = to;
    p.x = x;
    p.y = y;
    d.placements.push_back(p);
}

bool longWait(const std::string& line) {
    std::istringstream in(line);
    std::string cmd, arg;
    in >> cmd >> arg;
    if (cmd != "wait" && cmd != "ticks") return false;
    char* end = nullptr;
    double v = std::strtod(arg.c_str(), &end);
    return !(v < 2000); // NaN counts as long too: it is parsed, then skipped
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string kept, line;
    std::istringstream lines(text);
    while (std::getline(lines, line))
        if (!longWait(line)) kept += line + "\n";

    rt::Runtime rt;
    auto pic = std::make_shared<rt::PictureDef>();
    pic->name = "btn.pic";
    pic->width = 100;
    pic->height = 80;
    rt.library().addPicture(pic);
    auto btn = clip("btn", 2);
    place(*btn, "", "btn.pic", 1, 2, 0, 0);
    rt.library().addClip(btn);
    auto panel = clip("panel", 3);
    panel->labels[2] = "open";
    place(*panel, "go", "btn", 1, 3, 100, 100);
    place(*panel, "cover", "btn", 1, 3, 150, 100);
    place(*panel, "late", "btn", 3, 3, 400, 100);
    rt.library().addClip(panel);
    rt.stage().addChild(rt.library().create("panel"));

    rt::Json record = {{"goldNum", 100}, {"ballNumArr", {11, 12}}, {"t", "x"}};
    std::ostringstream out, err;
    rt::ScriptRunner sr(rt, {[&] { return record; }, nullptr, [] { return std::vector<rt::SoundStart>{}; }}, out, err);
    bool ok = sr.runText(kept, "fuzz.script");
    if (!ok && err.str().find("fuzz.script:") != 0) std::abort(); // a failure always names its line
    return 0;
}
