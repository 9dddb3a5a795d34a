// Several children on one device, through the real shell on the shipped
// screens: a grown-up adds, names, switches and removes children in the
// parents' view; from the second child on the children pick their animal
// after the logo; each child's games keep to their own record.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "GameWorld.hpp"
#include "classes/tool/ProgressLog.hpp"

namespace fs = std::filesystem;

namespace {

std::string bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

rt::Json storeAt(const fs::path& p) {
    std::ifstream in(p);
    return rt::Json::parse(in)["myObj"];
}

// Past the logo, then straight into the parents' view (the gate has tests
// of its own).
void toParents(world::GameWorld& w) {
    ASSERT_TRUE(w.run("wait 4000"));
    ASSERT_TRUE(w.main->home());
    w.main->onOpenGame("parentsView");
    ASSERT_TRUE(w.main->game("parentsView"));
}

class FamilyShell : public testing::Test {
protected:
    fs::path dir = world::tempDir("family");
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(FamilyShell, OneChildPlaysAsEverWithNoPickerAndTheRecordInItsPlace) {
    world::GameWorld w{{2026, 3, 7}, dir, NP_ASSET_DIR};
    ASSERT_TRUE(w.run("wait 4000\nexpect classes.LobbyMain exists == true\nexpect child_btn visible == false\n"
                      "expect childPicker exists == false"));
    EXPECT_TRUE(fs::exists(dir / "test.json"));
    EXPECT_FALSE(fs::exists(dir / "children.json"));
    EXPECT_FALSE(fs::exists(dir / "child1"));
}

TEST_F(FamilyShell, AGrownUpAddsNamesSwitchesAndRemovesChildrenAndTheFirstRecordIsKeptByteForByte) {
    std::string first;
    {
        world::GameWorld w{{2026, 3, 7}, dir, NP_ASSET_DIR};
        ASSERT_TRUE(w.run("wait 4000"));
        // The first child's answers, saved as a game saves them.
        w.main->record()["progressLog"] = rt::Json::parse(R"({"numbers":{"7":{"right":5,"wrong":0}}})");
        w.main->record()["goldNum"] = 321;
        w.main->onSaveMessage("test");
        w.main->onLoadMessage("test");
        first = bytesOf(dir / "test.json");
        w.main->onOpenGame("parentsView");
        ASSERT_TRUE(w.run(R"(
expect child_btn/childName_txt text == "Cat"
expect num_mc7 currentFrame == 4
tap child_btn
expect family_mc visible == true
expect family_mc/remove_btn visible == false
expect family_mc/kid_btn2 visible == false
tap family_mc/add_btn
expect family_mc/kid_btn2 visible == true
expect family_mc/kid_btn2 currentFrame == 2
expect family_mc/remove_btn visible == true
type ben
key space
type li
key backspace
type o
tap family_mc/animal_btn6
expect family_mc>name_txt text == "Ben Lo"
expect family_mc/animal_btn6 currentFrame == 2
expect child_btn/childName_txt text == "Ben Lo"
expect num_mc7 currentFrame == 1
expect gold_mcH currentFrame == 2
tap family_mc/kid_btn1
expect num_mc7 currentFrame == 4
expect gold_mcH currentFrame == 4
expect child_btn/childHint_txt text == "Children: 2"
)"));
        // The move by one rename: the first record's bytes in its folder.
        EXPECT_FALSE(fs::exists(dir / "test.json"));
        EXPECT_EQ(bytesOf(dir / "child1" / "test.json"), first);
        EXPECT_EQ(storeAt(dir / "child2" / "test.json"), classes::SavedRecord::defaultRecord());
        std::ifstream list(dir / "children.json");
        const rt::Json kids = rt::Json::parse(list)["children"]["list"];
        ASSERT_EQ(kids.size(), 2u);
        EXPECT_EQ(kids[1]["name"], "Ben Lo");
        EXPECT_EQ(kids[1]["picture"], 6);

        // A third child, then Ben removed after the second question.
        ASSERT_TRUE(w.run(R"(
tap family_mc/add_btn
expect family_mc/kid_btn3 visible == true
tap family_mc/kid_btn2
tap family_mc/remove_btn
expect family_mc/sure_mc visible == true
expect family_mc/sure_mc/sure_txt text contains "Remove Ben Lo from this device?"
tap family_mc/sure_mc/no_btn
expect family_mc/sure_mc visible == false
expect family_mc/kid_btn3 visible == true
tap family_mc/remove_btn
tap family_mc/sure_mc/yes_btn
expect family_mc/kid_btn3 visible == false
expect family_mc/kid_btn2/name_txt text == "Dog"
tap family_mc/done_btn
expect family_mc visible == false
tap back_btn
wait 300
expect classes.LobbyMain exists == true
expect child_btn visible == true
expect gold_mcH currentFrame == 4
)"));
    }
    // Ben's record is aside, never deleted; the first child's untouched.
    bool aside = false;
    for (const auto& e : fs::directory_iterator(dir))
        aside |= e.path().filename().string().rfind("child2.removed-", 0) == 0 && fs::exists(e.path() / "test.json");
    EXPECT_TRUE(aside);
    EXPECT_FALSE(fs::exists(dir / "child2"));
    EXPECT_EQ(bytesOf(dir / "child1" / "test.json"), first);
}

// Two children: after the logo their animals; each plays on their own
// record, and one's save never touches the other's file.
TEST_F(FamilyShell, EachChildPicksTheirAnimalAndTheirGamesKeepToTheirOwnRecord) {
    {
        world::GameWorld w{{2026, 3, 7}, dir, NP_ASSET_DIR};
        toParents(w);
        ASSERT_EQ(w.main->onAddChild(3, "Ada"), 2);
    }
    const std::string firstBefore = bytesOf(dir / "child1" / "test.json");
    world::GameWorld w{{2026, 3, 8}, dir, NP_ASSET_DIR};
    ASSERT_TRUE(w.run(R"(
wait 4000
expect childPicker exists == true
expect classes.LobbyMain exists == false
expect score visible == false
expect child_btn1 visible == true
expect child_btn2 visible == true
expect child_btn3 visible == false
expect child_btn2/face_mc currentFrame == 3
expect child_btn2/name_txt text == "Ada"
expect-sound pickSound
key right
key enter
wait 300
expect classes.LobbyMain exists == true
expect score visible == true
expect child_btn visible == true
expect child_btn/face_mc currentFrame == 3
)"));
    EXPECT_EQ(w.main->currentChild(), 2);
    EXPECT_EQ(w.main->record()["dateArr"], rt::Json::array({"2026-3-8"}));
    // Ada's game earns and saves.
    w.main->record()["goldNum"] = 750;
    ASSERT_TRUE(w.run("wait 20000"));
    w.main->onSaveMessage("test");
    w.main->onLoadMessage("test");
    EXPECT_EQ(storeAt(dir / "child2" / "test.json")["goldNum"], 750);
    EXPECT_EQ(bytesOf(dir / "child1" / "test.json"), firstBefore);

    // Back to the pictures through the home menu's animal; the first child
    // plays with their own gold, then saves: Ada's file stays as it was.
    const std::string adaBefore = bytesOf(dir / "child2" / "test.json");
    ASSERT_TRUE(w.run("tap child_btn\nwait 300\nexpect childPicker exists == true\ntap child_btn1\nwait 300\n"
                      "expect classes.LobbyMain exists == true\nexpect child_btn/face_mc currentFrame == 1\n"
                      "expect gold_mcH currentFrame == 2\nwait 5000"));
    EXPECT_EQ(w.main->currentChild(), 1);
    w.main->onSaveMessage("test");
    EXPECT_EQ(bytesOf(dir / "child2" / "test.json"), adaBefore);
    // Each child's time played is their own: Ada's 20 s, not the first child's 5.
    const auto ada = classes::tool::ProgressLog::read(storeAt(dir / "child2" / "test.json"));
    const auto one = classes::tool::ProgressLog::read(storeAt(dir / "child1" / "test.json"));
    EXPECT_NEAR(double(ada.secondsPlayed()), 20, 1.5);
    EXPECT_NEAR(double(one.secondsPlayed()), 5, 1.5);
    // Picked again in the same run: no second start for Ada's record.
    ASSERT_TRUE(w.run("tap child_btn\nwait 300\ntap child_btn2\nwait 300"));
    EXPECT_EQ(w.main->record()["dateArr"], rt::Json::array({"2026-3-8"}));
    EXPECT_EQ(w.main->record()["goldNum"], 750);
}

// A move the game was stopped in the middle of: the record in the first
// child's folder and no list yet. The next start plays on from it.
TEST_F(FamilyShell, AStartAfterAStoppedMovePlaysOnFromTheMovedRecord) {
    fs::create_directories(dir / "child1");
    rt::Json rec = classes::SavedRecord::defaultRecord();
    rec["dateArr"] = rt::Json::array({"2026-3-1"});
    rec["goldNum"] = 4321;
    std::ofstream(dir / "child1" / "test.json") << rt::Json{{"myObj", rec}}.dump() << "\n";
    world::GameWorld w{{2026, 3, 7}, dir, NP_ASSET_DIR};
    ASSERT_TRUE(w.run("wait 4000\nexpect classes.LobbyMain exists == true\nexpect gold_mcK currentFrame == 5\n"
                      "expect-record /dateArr == [\"2026-3-1\",\"2026-3-7\"]"));
    EXPECT_FALSE(fs::exists(dir / "test.json"));
}

} // namespace
