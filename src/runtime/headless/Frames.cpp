/*
 * Sizes a renderer, draws the stage and saves the picture, either directly or through a hook that
 * keeps its renderer alive between calls.
 */
#include "runtime/headless/Frames.hpp"

namespace rt {

std::string writeStagePng(Renderer& renderer, const Stage& stage, const std::string& file, int w, int h) {
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384)
        return "cannot draw a " + std::to_string(w) + " x " + std::to_string(h) + " picture";
    renderer.setOutputSize(w, h);
    renderer.render(stage);
    return renderer.writePng(file);
}

std::function<std::string(const std::string&, int, int)> screenshotHook(const Stage& stage,
                                                                        std::shared_ptr<Renderer> renderer) {
    if (!renderer) renderer = std::make_shared<Renderer>();
    // The hook keeps just the stage's address, so the stage must outlive it.
    const Stage* s = &stage;
    return [s, renderer](const std::string& file, int w, int h) { return writeStagePng(*renderer, *s, file, w, h); };
}

} // namespace rt
