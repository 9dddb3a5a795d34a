#include "classes/waterGame/AquariumTick.hpp"

#include <cmath>

#include "classes/StaticMassageMain.hpp"
#include "classes/tool/AddClipMain.hpp"
#include "classes/waterGame/AquariumClips.hpp"
#include "classes/waterGame/BossMain.hpp"
#include "classes/waterGame/FishMain.hpp"
#include "classes/waterGame/WaterGameMain.hpp"
#include "runtime/Runtime.hpp"

namespace classes::waterGame {

using namespace clips;
using R = AquariumRecord;
using SM = StaticMassageMain;

void AquariumTick::listen() { d_.gameMc->on(rt::ev::ENTER_FRAME, this, &AquariumTick::onGameEvent); }

void AquariumTick::onGameEvent(rt::Event*) {
    auto& rec = d_.record;
    const int shown = d_.tank.groundNum();
    auto add = d_.gameMc->childAs<rt::Container>("addMc");
    // 1. hunger shows on the fish of a hungry tank
    if (add && rec.isHungry(shown))
        for (auto& c : add->children()) {
            auto* fish = dynamic_cast<FishMain*>(c.get());
            if (!fish || fish->isDead()) continue;
            auto h = fish->childAs<rt::MovieClip>("hungry_mc");
            if (h && !h->visible) {
                h->visible = true;
                h->play();
            }
        }
    // 2. the thumbnails' marks, each tank's fish read in one pass; 3. gathers
    // what the boss's delay needs from the same thumbnails
    bool hungryMark = false, bossMark = false;
    for (int t = 1; t <= 4; ++t) {
        auto* g = d_.panel.ground(t);
        if (!g) continue;
        bool dead = false, alive = false;
        const rt::Json* arr = rec.groundArr(t, true);
        if (arr)
            for (const auto& e : *arr)
                if (R::isFishEntry(e)) (R::deadOf(e) ? dead : alive) = true;
        auto hungry = g->childByName("hungry_mc");
        // Shown for a tank with fish that is hungry, unless all its fish are dead.
        if (hungry) hungry->visible = alive && rec.isHungry(t);
        if (arr && !arr->empty()) {
            showChild(*g, "dead_mc", dead);
            showChild(*g, "fish_mc", alive);
        }
        hungryMark |= hungry && hungry->visible;
        auto boss = g->childByName("boss_mc");
        bossMark |= boss && boss->visible;
    }
    const long long out = rec.bossOutTime();
    const long long delay = hungryMark && out != 0 ? SM::BOSSOUT_TIME2 : SM::BOSSOUT_TIME1;
    const bool noBoss = rec.bossEntry() == nullptr;
    // 4. a boss falls due
    if (noBoss && !bossMark && out != 0 && d_.boss.onGetAddBossGround() != 0 && rec.clockNow() - out >= delay) {
        const int t = d_.boss.onGetAddBossGround();
        if (t >= 1 && t <= 4) {
            rec.setBossTank(t);
            if (auto* g = d_.panel.ground(t)) showChild(*g, "boss_mc", true);
        }
    }
    // 5. it starts waiting when its tank is on show
    if (noBoss && rec.bossTank() == d_.tank.groundNum() && !d_.boss.shown()) d_.boss.onAddBoss();
    // 6. bubbles, about one tick in thirty
    auto& rt = d_.mainMc.runtime();
    if (int(std::floor(rt.random() * 30)) != 0 || !add) return;
    const double x = rt.random() * 824 + 100;
    if (auto b = std::dynamic_pointer_cast<BallMain>(
            tool::AddClipMain::sceneLoadHandler(*add, "classes.waterGame.BallMain", x, 768)))
        b->onStart();
}

} // namespace classes::waterGame
