#pragma once
// Frames without a window: the stage drawn offscreen and written as PNG.
#include <functional>
#include <memory>
#include <string>

#include "runtime/Renderer.hpp"
#include "runtime/Stage.hpp"

namespace rt {

// Draws the stage at w x h (the stage stretched to fill it) and writes it
// as a PNG; returns an error text or "".
std::string writeStagePng(Renderer& renderer, const Stage& stage, const std::string& file, int w = 1024, int h = 768);

// The screenshot hook of the script runner, drawing with one renderer kept
// between shots (made here when none is given).
std::function<std::string(const std::string&, int, int)> screenshotHook(const Stage& stage,
                                                                        std::shared_ptr<Renderer> renderer = nullptr);

} // namespace rt
