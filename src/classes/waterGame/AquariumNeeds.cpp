// What the aquarium needs of its assets, checked when the assets load.
#include "classes/StaticMassageMain.hpp"
#include "classes/waterGame/AquariumItems.hpp"
#include "classes/waterGame/WaterGameMain.hpp"
#include "classes/waterGame/WaterGameWindowMain.hpp"

namespace classes::waterGame {

using SM = StaticMassageMain;

// Builds the list in passes: the fixed clips, sounds and font first, then one pass each for tanks,
// slots, items and window labels. It only describes needs and tests nothing itself. A slash in a
// child's path steps into a nested clip, so every part of the path is a name to keep in step with
// the art.
std::vector<assets::Need> WaterGameMain::assetNeeds() {
    using assets::Need;
    // The frame counts of FishMain and GoodsMain come from FISHKINDS_NUM and items::lastOnFloor(),
    // so they move with those values and need no edit here.
    std::vector<Need> n = {
        Need::asset("waterGame").clip(),
        Need::child("waterGame", "addMc").clip(),
        Need::child("waterGame", "dele_mc").frames(2),
        Need::child("waterGame", "sound_mc").frames(2).atLeast(),
        Need::child("waterGame", "minu_btn"),
        Need::child("waterGame", "getBack_btn"),
        Need::child("waterGame", "tool_mc").clip(),
        Need::child("waterGame", "tool_mc/click_mc"),
        Need::child("waterGame", "tool_mc/left_btn"),
        Need::child("waterGame", "tool_mc/right_btn"),
        Need::child("waterGame", "tool_mc/minu_mc1").frames(2),
        Need::child("waterGame", "tool_mc/minu_mc2").frames(2),
        Need::child("waterGame", "tool_mc/fishNum_mc/num_txt").textField(),
        Need::child("waterGame", "tool_mc/goodsNum_mc/num_txt").textField(),
        Need::asset("food").clip().label("eat").linkedClass(),
        Need::asset("classes.waterGame.FishMain").clip().frames(SM::FISHKINDS_NUM).linkedClass(),
        Need::asset("classes.waterGame.GoodsMain").clip().frames(items::lastOnFloor()).atLeast().linkedClass(),
        Need::child("classes.waterGame.GoodsMain", "hit_mc").onFrame(items::firstOf(ItemUse::Decoration)),
        Need::asset("classes.waterGame.WaterGameWindowMain").clip().linkedClass(),
        Need::sound("clickSound"),
        Need::sound("clickSound3"),
        Need::sound("addGoodsSound"),
        Need::sound("buySound"),
        Need::sound("deleGoodsSound"),
        Need::sound("sparkleSound"),
        Need::font("Andika"),
    };
    // Each of the four tanks adds eight needs. For t = 2 these are the asset waterGame2, then
    // inside waterGame the child tool_mc/background_mc2, its five marks and tool_mc/kinds_btn2.
    for (int t = 1; t <= 4; ++t) {
        n.push_back(Need::asset("waterGame" + std::to_string(t)).clip());
        const std::string g = "tool_mc/background_mc" + std::to_string(t);
        n.push_back(Need::child("waterGame", g).frames(4));
        for (const char* m : {"hungry_mc", "boss_mc", "fish_mc", "dead_mc", "get_mc"})
            n.push_back(Need::child("waterGame", g + "/" + m));
        n.push_back(Need::child("waterGame", "tool_mc/kinds_btn" + std::to_string(t)).frames(2));
    }
    // Each of the six panel slots adds five needs. Both mc and name_mc must reach
    // items::lastPicture(), so that a slot has a frame for the highest picture number.
    for (int s = 1; s <= 6; ++s) {
        const std::string slot = "tool_mc/goods_mc" + std::to_string(s);
        n.push_back(Need::child("waterGame", slot).frames(2));
        n.push_back(Need::child("waterGame", slot + "/mc").frames(items::lastPicture()).atLeast());
        n.push_back(Need::child("waterGame", slot + "/name_mc").frames(items::lastPicture()).atLeast());
        n.push_back(Need::child("waterGame", slot + "/txt").textField());
        n.push_back(Need::child("waterGame", slot + "/num_mc/mc/num_txt").textField());
    }
    // An item's picture number doubles as its frame number in FishMain or GoodsMain. The children
    // are therefore asked for on that frame, and a new row in kItems brings its own needs with it.
    for (const auto& item : kItems) {
        n.push_back(Need::asset(item.art).picture());
        if (items::isUse(item.pic, ItemUse::Fish))
            for (const char* c : {"mc", "hungry_mc", "dead_mc", "ball_mc", "hit_mc"})
                n.push_back(Need::child("classes.waterGame.FishMain", c).onFrame(item.pic));
        // A treasure's life plays from frame 2 of its life_mc.
        if (items::isUse(item.pic, ItemUse::Treasure)) {
            // The fixed list asks for hit_mc on the first decoration's frame only, so each
            // treasure asks for it again on its own frame.
            n.push_back(Need::child("classes.waterGame.GoodsMain", "hit_mc").onFrame(item.pic));
            n.push_back(Need::child("classes.waterGame.GoodsMain", "life_mc").onFrame(item.pic).frames(2).atLeast());
        }
    }
    const std::string w = "classes.waterGame.WaterGameWindowMain";
    // The window's states are frame labels, and visi_mc has to be present on all six. The other
    // children are asked for only on the labels listed with them below.
    for (const char* l : {"sell", "needBuy", "fishMas", "goodsMas", "noFood", "deleBuyMc"}) {
        n.push_back(Need::asset(w).label(l));
        n.push_back(Need::child(w, "visi_mc").onLabel(l));
    }
    // The back_btn inside lissGold_mc and the window's own back_btn are two separate children, and
    // both are needed.
    for (const char* c : {"mc", "name_mc", "hand_mc", "lissGold_mc", "lissGold_mc/back_btn", "lissGold_mc/visi_mc",
                          "left_mc", "right_mc", "buy_btn", "back_btn"})
        n.push_back(Need::child(w, c).onLabel("sell"));
    for (const char* c : {"gold_txt", "have_txt", "num_txt", "all_txt"})
        n.push_back(Need::child(w, c).onLabel("sell").textField());
    n.push_back(Need::child(w, "mc").onLabel("needBuy"));
    for (const char* l : {"needBuy", "fishMas", "goodsMas", "noFood"}) n.push_back(Need::child(w, "click_btn").onLabel(l));
    for (const char* c : {"mc", "yes_btn", "no_btn"}) n.push_back(Need::child(w, c).onLabel("deleBuyMc"));
    // This list is not the label list above: it leaves out sell and adds lissGold, which is a
    // child clip of the sell state and not a label.
    for (const char* l : {"needBuy", "fishMas", "goodsMas", "noFood", "deleBuyMc", "lissGold"})
        n.push_back(Need::sound(WaterGameWindowMain::voiceOf(l)));
    n.push_back(Need::sound("bossSound"));
    return n;
}


} // namespace classes::waterGame
