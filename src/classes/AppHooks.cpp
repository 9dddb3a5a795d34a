/*
 * Ties a new renderer to the runtime's stage and builds script hooks that look up the shell and
 * the audio at each call.
 */
#include "classes/AppHooks.hpp"

#include "classes/DeploySettings.hpp"
#include "classes/Main.hpp"

namespace classes {

std::unique_ptr<rt::Renderer> makeAppRenderer(rt::Runtime& rt, int w, int h, const DeploySettings& settings) {
    auto r = std::make_unique<rt::Renderer>(w, h);
    // Any setting other than "fit" means Stretch.
    r->setStageScale(settings.stageScale == "fit" ? rt::StageScale::Fit : rt::StageScale::Stretch);
    rt.stage().setPixelProbe(r->pixelProbe());
    return r;
}

rt::ScriptHooks appScriptHooks(const std::shared_ptr<Main>& shell, rt::Runtime& rt, rt::Renderer& renderer) {
    rt::ScriptHooks hooks;
    hooks.record = [&shell] { return shell ? shell->record() : rt::Json::object(); };
    hooks.soundLog = [&rt] {
        // Without audio the log is empty.
        const rt::Audio* audio = rt.audio();
        return audio ? audio->log() : std::vector<rt::SoundStart>{};
    };
    hooks.screenshot = [&rt, &renderer](const std::string& file, int w, int h) {
        // The new size stays in force for later drawing with this renderer.
        if (renderer.width() != w || renderer.height() != h) renderer.setOutputSize(w, h);
        renderer.render(rt.stage());
        return renderer.writePng(file);
    };
    return hooks;
}

} // namespace classes
