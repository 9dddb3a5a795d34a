#pragma once
// What the app hangs on a headless run, shared by the app and its tests so
// that the tests cover the very hooks the app runs: the drawing that backs
// hit tests, the script runner's record, sound log and screenshots.
#include <memory>

#include "runtime/Renderer.hpp"
#include "runtime/Runtime.hpp"
#include "runtime/Sound.hpp"
#include "runtime/headless/ScriptRunner.hpp"

namespace classes {

class Main;
struct DeploySettings;

// The renderer at w x h with the deployment's stage scale; taps are hit
// tested against its pictures' own pixels.
std::unique_ptr<rt::Renderer> makeAppRenderer(rt::Runtime& rt, int w, int h, const DeploySettings& settings);

// The shell's record, the log of the runtime's audio and the stage drawn
// as a PNG at the size asked. Everything is held by reference: it must
// outlive the hooks. The shell is read through its owner's pointer, so a
// shell started again (the monkey's relaunch) is the one whose record a
// script sees; the audio is the runtime's at the time, so a device opened
// later (the window's) is the one whose log a script sees.
rt::ScriptHooks appScriptHooks(const std::shared_ptr<Main>& shell, rt::Runtime& rt, rt::Renderer& renderer);

} // namespace classes
