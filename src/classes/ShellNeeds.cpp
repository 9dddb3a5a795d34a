// What the shell relies on in the asset library: the logo, the gold
// counter and its pop-up, the overlay, the quit dialog, the resting screen,
// the children's pictures, the music and clicks.
#include "classes/Classes.hpp"

namespace classes {

// The list is built afresh on each call. A Need names an asset, or a child by its path inside one,
// and the chained calls add what that thing has to offer, such as a text field or a number of
// frames.
std::vector<assets::Need> shellAssetNeeds() {
    using assets::Need;
    std::vector<Need> n = {
        Need::asset("LogoAnimationMc").clip(),
        Need::asset("score").clip(),
        Need::child("score", "time_txt").textField(),
        Need::asset("addNum").clip().frames(20).atLeast().linkedClass(),
        Need::child("addNum", "mc/num_txt").onFrame(2).textField(),
        Need::asset("minu").clip().label("getBtn"),
        Need::asset("getOutMc").clip(),
        Need::child("getOutMc", "yes_btn").onLastFrame(),
        Need::child("getOutMc", "no_btn").onLastFrame(),
        Need::asset("saveNotice").clip(),
        Need::child("saveNotice", "text_txt").textField(),
        Need::child("saveNotice", "where_txt").textField(),
        Need::sound("BgSound_LOBBY"),
        Need::sound("BgSound_W"),
        Need::asset("restingMc").clip(),
        Need::child("restingMc", "grownup_btn"),
        Need::sound("BgSound_REST"),
        Need::sound("restSound"),
        Need::sound("clickSound"),
        Need::font("Andika"),
        Need::asset("childPicker").clip(),
        Need::sound("pickSound"),
        Need::child("classes.LobbyMain", "child_btn/face_mc").clip().frames(8),
    };
    // The picker's buttons, child_btn1 to child_btn8, as many as PickerScreen::MOST; a larger MOST
    // needs a larger bound here. The eight frames match the lobby's face_mc, since a child's
    // picture number is used directly as the frame.
    for (int i = 1; i <= 8; ++i) {
        const std::string b = "child_btn" + std::to_string(i);
        n.push_back(Need::child("childPicker", b + "/face_mc").clip().frames(8));
        n.push_back(Need::child("childPicker", b + "/name_txt").textField());
    }
    // Children with the same requirement share a loop. Those of minu are asked for at the label
    // getBtn, because a child may be present on some frames of a clip and not on others.
    for (const char* d : {"gold_mcO", "gold_mcT", "gold_mcH", "gold_mcK"}) n.push_back(Need::child("score", d).frames(10));
    for (const char* c : {"visi_mc", "back_btn", "share_btn", "about_btn", "lobby_btn", "quit_btn", "aboutOus_mc",
                          "aboutOus_mc/back_btn", "aboutOus_mc/visi_mc"})
        n.push_back(Need::child("minu", c).onLabel("getBtn"));
    return n;
}

} // namespace classes
