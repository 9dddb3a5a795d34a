// Presenting one changed frame in a real window (Xvfb when there is no
// display): the upload and show alone, after the compositor has drawn it,
// for a small change and for a sixth of the screen, by each present path.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "BusyScene.hpp"
#include "Display.hpp"
#include "runtime/Renderer.hpp"
#include "runtime/Runtime.hpp"
#include "runtime/sdl/Window.hpp"

namespace {

void BM_Present(benchmark::State& state, rt::sdl::PresentPath path) {
    if (const std::string& why = bench::Display::ensure(); !why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    const int w = int(state.range(0)), h = int(state.range(1));
    const double side = double(state.range(2)); // stage units of the changing square
    rt::Runtime rt;
    rt::sdl::WindowOptions o;
    o.w = w;
    o.h = h;
    o.present = path;
    std::string err;
    auto win = rt::sdl::Window::open(o, err);
    if (!win) {
        state.SkipWithError(err.c_str());
        return;
    }
    auto bg = std::make_shared<rt::Picture>(bench::svgPicture(
        "bg", 1024, 768,
        "<defs><linearGradient id='g' x2='0' y2='1'><stop offset='0' stop-color='#9fd8f0'/><stop offset='1' "
        "stop-color='#fff1c8'/></linearGradient></defs><rect width='1024' height='768' fill='url(#g)'/>",
        false));
    rt.stage().addChild(bg);
    std::shared_ptr<rt::Picture> sq[2];
    const char* fills[2] = {"#e04a3a", "#3a70e0"};
    for (int i = 0; i < 2; ++i) {
        sq[i] = std::make_shared<rt::Picture>(bench::svgPicture(
            std::string("sq") + char('0' + i), side, side,
            "<rect width='" + bench::num(side) + "' height='" + bench::num(side) + "' fill='" + fills[i] + "'/>", false));
        sq[i]->x = 300;
        sq[i]->y = 200;
        rt.stage().addChild(sq[i]);
    }
    rt::Renderer r;
    for (int i = 0; i < 5; ++i) {
        win->pump(rt, nullptr);
        win->draw(rt, r); // the window's first frames, caches filled
    }
    if (r.width() != w || r.height() != h) {
        state.SkipWithError("the window was not given the size asked for");
        return;
    }
    long long px = 0;
    int n = 0;
    for (auto _ : state) {
        sq[1]->visible = !sq[1]->visible;
        r.render(rt.stage());
        for (const auto& d : r.damage()) px += d.area();
        auto t0 = std::chrono::steady_clock::now();
        win->present(r);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        ++n;
    }
    state.counters["changed_px"] = double(px) / std::max(1, n);
    state.counters["screen_share"] = double(px) / std::max(1, n) / (double(w) * h);
    state.SetLabel(win->presentPath() == rt::sdl::PresentPath::Surface ? "window surface" : "texture");
}

// A sixth of 1024 x 768 is a square of 362 pixels; a small change is 32.
BENCHMARK_CAPTURE(BM_Present, surface, rt::sdl::PresentPath::Surface)
    ->Args({1024, 768, 32})->Args({1024, 768, 362})->Args({1920, 1080, 362})
    ->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Present, texture, rt::sdl::PresentPath::Texture)
    ->Args({1024, 768, 32})->Args({1024, 768, 362})->Args({1920, 1080, 362})
    ->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
