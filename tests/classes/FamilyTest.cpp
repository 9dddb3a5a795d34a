// The children's list and their records' folders: adding moves the first
// child's record by one rename, a stop at any point of a change leaves every
// record readable and whole, and the next start puts a half-done move right.
#include "classes/Family.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "classes/SavedRecord.hpp"
#include "runtime/LocalStore.hpp"

namespace fs = std::filesystem;
using classes::Child;
using classes::Family;
using Json = nlohmann::ordered_json;

namespace {

std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void writeBytes(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> v;
    for (const auto& e : fs::directory_iterator(dir)) v.push_back(e.path().filename().string());
    std::sort(v.begin(), v.end());
    return v;
}

// A first child's record as an older build wrote it, odd spacing and all:
// kept byte for byte, the store's own writing never touches it.
const std::string kFirstRecord =
    "{\"myObj\": {\"dateArr\": [\"2026-3-1\"], \"goldNum\": 4321,  \"myGround1FishArr\": [{\"jumpNum\": 3}], "
    "\"later\": {\"x\": 1.5}}}\n";

class FamilyTest : public testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::path(testing::TempDir()) / "np-family-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr) << std::strerror(errno);
        dir_ = tmpl;
        rt::LocalStore::setDataDir(dir_);
    }
    void TearDown() override {
        Family::setStepHook({});
        rt::LocalStore::setDataDir({});
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path dir_;

    static Json fresh() { return classes::SavedRecord::defaultRecord(); }
    std::vector<int> ids(const Family& f) const {
        std::vector<int> v;
        for (const auto& c : f.children()) v.push_back(c.id);
        return v;
    }
    // The record a shell would load for the child.
    static const Json* record(const rt::LocalStore& s) { return s.get("myObj"); }
};

TEST_F(FamilyTest, OneChildIsTheGameAsItWasAndWritesNothing) {
    writeBytes(dir_ / "test.json", kFirstRecord);
    Family f;
    f.load();
    ASSERT_EQ(f.children().size(), 1u);
    EXPECT_FALSE(f.many());
    EXPECT_TRUE(f.children()[0].top);
    EXPECT_EQ(f.children()[0].folder(), "");
    EXPECT_EQ(namesIn(dir_), std::vector<std::string>{"test.json"});
    EXPECT_EQ(readBytes(dir_ / "test.json"), kFirstRecord);
}

TEST_F(FamilyTest, TheSecondChildMovesTheFirstRecordIntoItsFolderByteForByte) {
    writeBytes(dir_ / "test.json", kFirstRecord);
    Family f;
    f.load();
    const int second = f.add(5, "  mia  rose ", fresh());
    ASSERT_EQ(second, 2) << f.error();
    EXPECT_EQ(namesIn(dir_), (std::vector<std::string>{"child1", "child2", "children.json"}));
    EXPECT_EQ(readBytes(dir_ / "child1" / "test.json"), kFirstRecord);
    EXPECT_EQ(*record(rt::LocalStore::open("test", "child2")), fresh());

    // Read again as the next start does: the same two, the names cleaned.
    Family again;
    again.load();
    ASSERT_EQ(ids(again), (std::vector<int>{1, 2}));
    EXPECT_FALSE(again.children()[0].top);
    EXPECT_EQ(again.children()[1].picture, 5);
    EXPECT_EQ(again.children()[1].name, "mia rose");
    EXPECT_EQ(again.children()[1].folder(), "child2");

    // A third child moves nothing more.
    ASSERT_EQ(again.add(0, "", fresh()), 3);
    EXPECT_EQ(again.child(3)->picture, 2) << "the first picture no child has";
    EXPECT_EQ(readBytes(dir_ / "child1" / "test.json"), kFirstRecord);
}

TEST_F(FamilyTest, RenamesPicturesAndRemovalsAreKeptAndARemovedRecordIsMovedAsideWhole) {
    writeBytes(dir_ / "test.json", kFirstRecord);
    Family f;
    f.load();
    ASSERT_EQ(f.add(2, "Ben", fresh()), 2);
    ASSERT_EQ(f.add(3, "Ada", fresh()), 3);
    EXPECT_TRUE(f.rename(1, "Lou"));
    EXPECT_TRUE(f.setPicture(1, 7));
    EXPECT_FALSE(f.setPicture(1, 9)) << "no such animal";
    EXPECT_FALSE(f.rename(42, "Nobody"));
    ASSERT_TRUE(f.remove(1)) << f.error();

    Family again;
    again.load();
    ASSERT_EQ(ids(again), (std::vector<int>{2, 3}));
    EXPECT_EQ(again.child(2)->name, "Ben");
    // Lou's record is aside, whole, and never listed again.
    std::vector<std::string> aside;
    for (const auto& n : namesIn(dir_))
        if (n.rfind("child1.removed-", 0) == 0) aside.push_back(n);
    ASSERT_EQ(aside.size(), 1u) << testing::PrintToString(namesIn(dir_));
    EXPECT_EQ(readBytes(dir_ / aside[0] / "test.json"), kFirstRecord);
    EXPECT_FALSE(fs::exists(dir_ / "child1"));
    // A new child takes a new number, not the removed one's.
    EXPECT_EQ(again.add(1, "", fresh()), 4);

    ASSERT_TRUE(again.remove(2));
    ASSERT_TRUE(again.remove(3));
    EXPECT_FALSE(again.remove(4)) << "the last child stays";
    EXPECT_EQ(ids(again), std::vector<int>{4});
}

TEST_F(FamilyTest, ATypedNameNeverReachesAPath) {
    Family f;
    f.load();
    ASSERT_EQ(f.add(1, "../../etc", fresh()), 2);
    ASSERT_TRUE(f.rename(1, "/var/x"));
    EXPECT_EQ(f.child(2)->name, "etc");
    EXPECT_EQ(f.child(1)->name, "varx");
    EXPECT_EQ(namesIn(dir_), (std::vector<std::string>{"child2", "children.json"})) << "the first child had no record yet";
}

TEST(FamilyNames, OnlyLettersSpacesHyphensAndApostrophesAreKept) {
    struct Case {
        std::string typed, kept;
    } cases[] = {
        {"Mia", "Mia"},
        {"  Anna   Lena  ", "Anna Lena"},
        {"Zo\xc3\xab", "Zo\xc3\xab"},           // a letter beyond ASCII
        {"Jo\xc2\xa0" "e", "Joe"},              // a no-break space is not a letter
        {"O'Neil-Smith", "O'Neil-Smith"},
        {"a\tb\nc\x01", "abc"},
        {"x\xff\xfey", "xy"},                   // broken bytes go, the rest stays
        {"Abcdefghijklmnopqrs", "Abcdefghijklmn"}, // at most 14
        {"Abcdefghijklm nop", "Abcdefghijklm"},    // no space at the very end
        {"12345", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Family::cleanName(c.typed), c.kept) << testing::PrintToString(c.typed);
}

// ---------------------------------------------------------------- damaged and half-done

TEST_F(FamilyTest, ADamagedListIsFoundAgainFromTheFoldersAndNoRecordIsLost) {
    writeBytes(dir_ / "test.json", kFirstRecord);
    Family f;
    f.load();
    ASSERT_EQ(f.add(4, "Ben", fresh()), 2);
    const std::string second = readBytes(dir_ / "child2" / "test.json");

    struct Case {
        const char* what;
        std::string list;
    } cases[] = {
        {"not JSON", "{\"children\": {\"list\": [{\"id\": 1,"},
        {"list of the wrong kind", "{\"children\": {\"list\": 7}}\n"},
        {"entries without numbers", "{\"children\": {\"list\": [{\"picture\": 2}, \"x\", {\"id\": -3}]}}\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(dir_ / "children.json", c.list);
        testing::internal::CaptureStderr();
        Family again;
        again.load();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("listed again"), std::string::npos) << err;
        ASSERT_EQ(ids(again), (std::vector<int>{1, 2}));
        EXPECT_EQ(readBytes(dir_ / "child1" / "test.json"), kFirstRecord);
        EXPECT_EQ(readBytes(dir_ / "child2" / "test.json"), second);
        Family third; // the list written again reads without a word
        testing::internal::CaptureStderr();
        third.load();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(ids(third), (std::vector<int>{1, 2}));
    }
}

TEST_F(FamilyTest, ABadPictureOrADoubledTopIsReadAsTheFirstPictureAndOneTop) {
    writeBytes(dir_ / "test.json", kFirstRecord);
    writeBytes(dir_ / "children.json",
               "{\"children\": {\"list\": [{\"id\": 1, \"picture\": 99, \"name\": 5, \"top\": true},"
               " {\"id\": 1, \"picture\": 2}, {\"id\": 2, \"picture\": 3.5, \"top\": true}]}}\n");
    testing::internal::CaptureStderr();
    Family f;
    f.load();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("no number of its own"), std::string::npos) << err;
    ASSERT_EQ(ids(f), (std::vector<int>{1, 2}));
    EXPECT_EQ(f.child(1)->picture, 1);
    EXPECT_EQ(f.child(1)->name, "");
    EXPECT_EQ(f.child(2)->picture, 1);
    // Two children and one at the top: its record is moved into its folder now.
    EXPECT_EQ(readBytes(dir_ / "child1" / "test.json"), kFirstRecord);
    EXPECT_FALSE(fs::exists(dir_ / "test.json"));
}

// Runs an add of a second child in a process that stops dead right after
// the given step: what the disk holds then is what a crash leaves.
void addStoppingAfter(int stopAt) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        int step = 0;
        Family::setStepHook([&](Family::Step) {
            if (++step == stopAt) ::_exit(0);
        });
        Family f;
        f.load();
        f.add(6, "Ben", classes::SavedRecord::defaultRecord());
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
}

// After a stop: the first child's record is whole and where the list says,
// and there are the one child or both.
void expectWholeAfterStop(const fs::path& dir, const std::string& context) {
    SCOPED_TRACE(context);
    testing::internal::CaptureStderr();
    Family f;
    f.load();
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_GE(f.children().size(), 1u);
    ASSERT_LE(f.children().size(), 2u);
    const Child first = f.children()[0];
    EXPECT_EQ(first.id, 1);
    const fs::path file = dir / first.folder() / "test.json";
    EXPECT_EQ(readBytes(file), kFirstRecord) << err;
    auto s = rt::LocalStore::open("test", first.folder());
    ASSERT_NE(s.get("myObj"), nullptr);
    EXPECT_EQ((*s.get("myObj"))["goldNum"], 4321);
    if (f.many()) {
        EXPECT_FALSE(first.top);
        const Child& second = f.children()[1];
        EXPECT_EQ(second.id, 2);
        auto r = rt::LocalStore::open("test", second.folder());
        ASSERT_NE(r.get("myObj"), nullptr) << "a listed child has a record";
    }
    // The next start finds it as it is, with nothing more to put right.
    testing::internal::CaptureStderr();
    Family again;
    again.load();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(again.children().size(), f.children().size());
}

TEST_F(FamilyTest, AStopAfterAnyStepOfTheAddLeavesTheFirstRecordWholeAndReadable) {
    int steps = 0;
    {
        writeBytes(dir_ / "test.json", kFirstRecord);
        Family::setStepHook([&](Family::Step) { ++steps; });
        Family f;
        f.load();
        ASSERT_EQ(f.add(6, "Ben", fresh()), 2);
        Family::setStepHook({});
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    ASSERT_GE(steps, 5); // the record, the folder, the move, the sync, the list
    for (int stop = 1; stop <= steps; ++stop) {
        writeBytes(dir_ / "test.json", kFirstRecord);
        addStoppingAfter(stop);
        expectWholeAfterStop(dir_, "stopped after step " + std::to_string(stop));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
}

// The store's kill test, for the move: a child process adds a second child
// while the parent kills it at a random moment; every start after it finds
// the first child's record whole.
TEST_F(FamilyTest, KilledAtRandomDuringTheMoveNeverLosesTheFirstRecord) {
    using Clock = std::chrono::steady_clock;
    std::mt19937 rng(20270102);
    // How long an add takes here, from a run let finish, so that the kills
    // spread over the whole of it whatever the disk's speed.
    double addUs = 0;
    int oneChild = 0, twoChildren = 0;
    for (int k = -1; k < 150; ++k) {
        writeBytes(dir_ / "test.json", kFirstRecord);
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            char b = 1;
            if (::write(fds[1], &b, 1) != 1) ::_exit(2);
            Family f;
            f.load();
            f.add(6, "Ben", classes::SavedRecord::defaultRecord());
            if (::write(fds[1], &b, 1) != 1) ::_exit(2);
            ::pause(); // finished: wait for the kill all the same
            ::_exit(0);
        }
        ::close(fds[1]);
        char b = 0;
        ASSERT_EQ(::read(fds[0], &b, 1), 1);
        const auto started = Clock::now();
        if (k < 0) {
            ASSERT_EQ(::read(fds[0], &b, 1), 1);
            addUs = std::chrono::duration<double, std::micro>(Clock::now() - started).count();
        } else {
            ::usleep(useconds_t(std::uniform_real_distribution<double>(0, 1.2 * addUs)(rng)));
        }
        ::close(fds[0]);
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        expectWholeAfterStop(dir_, "kill " + std::to_string(k));
        Family seen;
        seen.load();
        (seen.many() ? twoChildren : oneChild) += k >= 0;
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    // Where the kills land depends on the machine's load; every step is
    // stopped at for certain in the test above.
    RecordProperty("killedBeforeTheAdd", oneChild);
    RecordProperty("killedAfterIt", twoChildren);
}

} // namespace
