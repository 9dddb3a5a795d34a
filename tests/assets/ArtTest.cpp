// The cooked art against the rules of the look: six shapes a child tells
// apart, chosen looks that stand out, numerals centred on their balls,
// counting groups in rows of five, words that survive the stretch to
// 1920 x 1080, and tappables big enough and inside the safe margins.
#include <gtest/gtest.h>

#include <librsvg/rsvg.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "assets/AssetLibrary.hpp"
#include "assets/Palette.hpp"
#include "runtime/MovieClip.hpp"
#include "runtime/Runtime.hpp"

namespace {

namespace fs = std::filesystem;
// The build supplies this directory. It must hold a pictures folder of .svg files, and the screen
// tests hand the whole directory to the asset loader.
const fs::path kCooked = NP_ASSET_DIR;

// Reads bytes unchanged; a file that cannot be opened comes back as an empty string, not as an
// error.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A picture's coverage, one value 0..255 per pixel, `px` pixels per unit.
struct Mask {
    int w = 0, h = 0;
    double originX = 0, originY = 0, px = 1; // where picture (0, 0) falls, in pixels
    std::vector<unsigned char> a;
    // Coverage of 128 and up counts as drawn, so faint edge pixels drop out. Positions outside the
    // box read as blank, which lets flood fill and overlap probe past the border without their own
    // checks.
    bool on(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h && a[size_t(y * w + x)] > 127; }
};

// Renders one cooked picture and keeps only its alpha. On a file that will not load it records a
// test failure and returns an empty mask, so the calling test carries on. Two such masks overlap
// by 1.0 in iou, which fails the upper limits there too.
Mask rasterize(const std::string& picture, double px = 2) {
    const fs::path file = kCooked / "pictures" / (picture + ".svg");
    GError* err = nullptr;
    RsvgHandle* h = rsvg_handle_new_from_file(file.c_str(), &err);
    if (!h) {
        ADD_FAILURE() << file << ": " << (err ? err->message : "unreadable");
        if (err) g_error_free(err);
        return {};
    }
    gboolean hasViewBox = false;
    RsvgRectangle vb{};
    rsvg_handle_get_intrinsic_dimensions(h, nullptr, nullptr, nullptr, nullptr, &hasViewBox, &vb);
    Mask m;
    m.px = px;
    // The view box sets the size: a box 100 units wide at 2 pixels per unit gives a mask 200
    // pixels wide.
    m.w = int(std::lround(vb.width * px));
    m.h = int(std::lround(vb.height * px));
    // A view box that starts at x = -50 puts picture x = 0 at pixel 100 when px is 2. ink() uses
    // this to turn pixels back into units.
    m.originX = -vb.x * px;
    m.originY = -vb.y * px;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, m.w, m.h);
    cairo_t* cr = cairo_create(s);
    RsvgRectangle vp{0, 0, double(m.w), double(m.h)};
    rsvg_handle_render_document(h, cr, &vp, nullptr);
    // Cairo must finish pending drawing before the pixel memory is read directly.
    cairo_surface_flush(s);
    const unsigned char* d = cairo_image_surface_get_data(s);
    // Cairo may pad its rows, so the source is stepped by stride while the mask is packed at
    // exactly w values per row.
    const int stride = cairo_image_surface_get_stride(s);
    m.a.resize(size_t(m.w * m.h));
    // ARGB32 keeps alpha in the top byte of a native 32-bit word, which is byte 3 on a
    // little-endian machine. Colour is left out, so the tests compare outlines alone.
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) m.a[size_t(y * m.w + x)] = d[y * stride + x * 4 + 3];
    // Only now may the surface go: d points into its memory, and the copy above was the last use.
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    g_object_unref(h);
    return m;
}

// Overlap of two same-sized silhouettes: shared pixels over pixels of either.
double iou(const Mask& p, const Mask& q) {
    long both = 0, either = 0;
    // Walks the grid of p only, so the two masks need the same size for the result to mean
    // anything.
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            const bool a = p.on(x, y), b = q.on(x, y);
            both += a && b;
            either += a || b;
        }
    // Two blank masks would divide zero by zero. They count as identical instead, which makes a
    // test that wants a difference fail.
    return either ? double(both) / double(either) : 1.0;
}

// Builds the picture name: look(7) is "ball.look7" and look(7, true) is "ball.look7.chosen".
std::string look(int f, bool chosen = false) {
    return "ball.look" + std::to_string(f) + (chosen ? ".chosen" : "");
}

TEST(BallArt, TheSixShapesHaveClearlyDifferentOutlines) {
    // Looks 1, 7, ... 31 are the six shapes in one colour. Overlap (shared
    // area over joint area) below 0.88: a circle and a square of equal area
    // overlap 0.82 at the least, so the square's corners must stay plain.
    std::vector<Mask> shapes;
    // Index s here is also the index into kBallShapes used in the failure message, so both must
    // keep the same order.
    for (int s = 0; s < 6; ++s) shapes.push_back(rasterize(look(1 + 6 * s)));
    // Starting j after i compares each pair once, 15 pairs for six shapes, and never a shape with
    // itself.
    for (int i = 0; i < 6; ++i)
        for (int j = i + 1; j < 6; ++j)
            EXPECT_LT(iou(shapes[size_t(i)], shapes[size_t(j)]), 0.88)
                << assets::kBallShapes[size_t(i)] << " and " << assets::kBallShapes[size_t(j)];
}

TEST(BallArt, ShapesWeighAboutTheSame) {
    // No shape may look like a smaller ball: covered area within 35 % of the circle's.
    auto area = [](const Mask& m) {
        long n = 0;
        // The same threshold as Mask::on, so area and overlap agree on which pixels are drawn.
        for (unsigned char v : m.a) n += v > 127;
        return double(n);
    };
    // Look 1 is the yardstick, so the loop starts at the second shape. A shape passes with 0.65 to
    // 1.35 times this pixel count.
    const double circle = area(rasterize(look(1)));
    for (int s = 1; s < 6; ++s)
        EXPECT_NEAR(area(rasterize(look(1 + 6 * s))) / circle, 1.0, 0.35) << assets::kBallShapes[size_t(s)];
}

TEST(BallArt, EveryChosenLookChangesItsOutline) {
    // Chosen must show without colour: the silhouette itself changes.
    for (int f = 1; f <= assets::kLookCount; ++f) {
        const Mask plain = rasterize(look(f)), chosen = rasterize(look(f, true));
        // The overlap below needs both masks on the same grid, so a differing width ends the test
        // here.
        ASSERT_EQ(plain.w, chosen.w) << look(f) << ": the chosen version must keep the box, so the button does not jump";
        EXPECT_LT(iou(plain, chosen), 0.75) << look(f);
    }
}

// The drawn extent of a picture, in its own units.
struct Ink { double x0, y0, x1, y1; };
// The limits start inside out, so the first drawn pixel sets all four. The empty mask of a failed
// load gives an extent of all zeros.
Ink ink(const Mask& m) {
    int x0 = m.w, y0 = m.h, x1 = -1, y1 = -1;
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x)
            if (m.on(x, y)) { x0 = std::min(x0, x); x1 = std::max(x1, x); y0 = std::min(y0, y); y1 = std::max(y1, y); }
    // x1 and y1 are the last drawn pixels, so one is added to reach their far edge. With origin
    // 100 and px 2, pixels 80 to 119 become -10 to 10, which is centred on 0; without the addition
    // the centre would shift by a quarter unit.
    return {(x0 - m.originX) / m.px, (y0 - m.originY) / m.px, (x1 + 1 - m.originX) / m.px, (y1 + 1 - m.originY) / m.px};
}

TEST(BallArt, NumeralsSitOnTheBallCentreAtOneSize) {
    double height = 0;
    for (int n = 1; n <= 20; ++n) {
        const Ink i = ink(rasterize("ball.num" + std::to_string(n)));
        // Picture (0, 0) is the ball's centre, so the middle of the ink, not of the view box, must
        // lie within 3 units of it.
        EXPECT_NEAR((i.x0 + i.x1) / 2, 0, 3) << n;
        EXPECT_NEAR((i.y0 + i.y1) / 2, 0, 3) << n;
        // Numeral 1 sets the height for the others: if it is 50 units tall, the rest may be 48 to
        // 52.
        if (n == 1) height = i.y1 - i.y0;
        EXPECT_NEAR(i.y1 - i.y0, height, 2) << n << ": numerals share one size";
        EXPECT_GT(height, 40) << "large enough to read from a sofa";
    }
}

// Separate blobs of a mask, by flood fill: the centre of each, in pixels.
std::vector<std::pair<double, double>> blobs(const Mask& m) {
    std::vector<char> seen(m.a.size(), 0);
    std::vector<std::pair<double, double>> out;
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) {
            if (!m.on(x, y) || seen[size_t(y * m.w + x)]) continue;
            std::vector<std::pair<int, int>> stack{{x, y}};
            // Pixels are marked when pushed, not when popped. Otherwise a pixel reached from two
            // neighbours would be stacked twice and pull the centre towards itself.
            seen[size_t(y * m.w + x)] = 1;
            double sx = 0, sy = 0;
            long n = 0;
            while (!stack.empty()) {
                auto [cx, cy] = stack.back();
                stack.pop_back();
                sx += cx; sy += cy; ++n;
                // Only side neighbours join a blob, so two shapes that meet at a corner still
                // count as two.
                for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const int nx = cx + dx, ny = cy + dy;
                    // The on() test has to come first: it rejects positions outside the mask
                    // before they are used as an index into seen.
                    if (m.on(nx, ny) && !seen[size_t(ny * m.w + nx)]) {
                        seen[size_t(ny * m.w + nx)] = 1;
                        stack.push_back({nx, ny});
                    }
                }
            }
            // The centre is the mean of the pixel positions, so x values 10, 11 and 12 give 11. n
            // is at least 1 because the starting pixel is counted.
            out.push_back({sx / double(n), sy / double(n)});
        }
    return out;
}

TEST(BallArt, GroupsShowTheirNumberOfBallsInRowsOfFive) {
    for (int n = 1; n <= 20; ++n) {
        const auto balls = blobs(rasterize("ball.group" + std::to_string(n)));
        // Balls that touch merge into one blob and lower the count. Stopping here also keeps the
        // row checks below from running on wrong data.
        ASSERT_EQ(int(balls.size()), n) << "group " << n << ": its balls must not touch";
        // Rows by height: full rows of five, the rest in the last row.
        std::vector<std::pair<double, int>> rows; // y, count
        for (auto [bx, by] : balls) {
            // A ball joins a row when its centre is less than 4 pixels, or 2 units at the default
            // scale, from that row's first ball. The row's height is not averaged as balls join.
            auto row = std::find_if(rows.begin(), rows.end(), [&](auto& r) { return std::abs(r.first - by) < 4; });
            if (row == rows.end()) rows.push_back({by, 1});
            else ++row->second;
        }
        // Rows are put top to bottom, so that the last entry is the one allowed to be short.
        std::sort(rows.begin(), rows.end());
        // Rounds up to whole rows: 10 balls need 2 rows and 11 need 3.
        ASSERT_EQ(int(rows.size()), (n + 4) / 5) << "group " << n;
        for (size_t r = 0; r + 1 < rows.size(); ++r) EXPECT_EQ(rows[r].second, 5) << "group " << n << " row " << r + 1;
        // What is left after the full rows: 12 balls leave 2 in the third row, and 10 leave a full
        // 5 in the second.
        EXPECT_EQ(rows.back().second, n - 5 * (int(rows.size()) - 1)) << "group " << n;
    }
}

// What a ball carries, drawn for its shape: every pixel of it lies inside the
// look's silhouette, a unit clear of its edge.
void expectInside(const Mask& on, const Mask& look, const std::string& what) {
    ASSERT_EQ(on.w, look.w) << what;
    ASSERT_EQ(on.h, look.h) << what;
    const int clear = int(std::lround(look.px));
    long out = 0;
    for (int y = 0; y < on.h; ++y)
        for (int x = 0; x < on.w; ++x)
            if (on.on(x, y) && !(look.on(x - clear, y) && look.on(x + clear, y) && look.on(x, y - clear) &&
                                 look.on(x, y + clear)))
                ++out;
    EXPECT_EQ(out, 0) << what << " reaches over the edge of its look";
}

// The picture a ball of shape s shows for num_mc frame f (numeral or group).
std::string fitted(const std::string& what, int n, int shape) {
    return "ball.fit." + what + std::to_string(n) + ".s" + std::to_string(shape);
}

// The look pictures share the box of 128 units; the fitted pictures are
// drawn on the numerals' box, so both are cut to the same square here.
Mask onLookBox(const std::string& picture) {
    Mask m = rasterize(picture);
    Mask out;
    out.px = m.px;
    out.w = out.h = int(std::lround(128 * m.px));
    out.originX = out.originY = 64 * m.px;
    out.a.assign(size_t(out.w * out.h), 0);
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x) {
            const int sx = int(std::lround(x - out.originX + m.originX)), sy = int(std::lround(y - out.originY + m.originY));
            if (sx >= 0 && sy >= 0 && sx < m.w && sy < m.h) out.a[size_t(y * out.w + x)] = m.a[size_t(sy * m.w + sx)];
        }
    return out;
}

TEST(BallArt, EveryNumeralAndGroupFitsInsideEveryLook) {
    double height = 0;
    for (int shape = 1; shape <= 6; ++shape) {
        const Mask silhouette = onLookBox(look(1 + 6 * (shape - 1)));
        for (int n = 1; n <= 20; ++n) {
            const std::string where = std::string(assets::kBallShapes[size_t(shape - 1)]) + ", " + std::to_string(n);
            const Mask numeral = onLookBox(fitted("num", n, shape));
            expectInside(numeral, silhouette, "numeral " + where);
            // One size on every shape: a bigger figure must not read as a bigger number.
            const Ink i = ink(numeral);
            if (shape == 1 && n == 10) height = i.y1 - i.y0;
            const Mask group = onLookBox(fitted("group", n, shape));
            expectInside(group, silhouette, "group " + where);
            EXPECT_EQ(int(blobs(group).size()), n) << "group " << where << ": its balls must not touch";
        }
        const Ink ten = ink(onLookBox(fitted("num", 10, shape)));
        EXPECT_NEAR(ten.y1 - ten.y0, height, 1.5) << assets::kBallShapes[size_t(shape - 1)];
        EXPECT_GT(ten.y1 - ten.y0, 25) << "still large enough to read";
    }
}

TEST(BallArt, TheBallsNumeralsAndGroupsFollowItsLook) {
    rt::Runtime run;
    assets::loadAssets(kCooked, run.library());
    auto item = run.library().createAs<rt::MovieClip>("ballItem");
    ASSERT_TRUE(item);
    auto* num = dynamic_cast<rt::MovieClip*>(item->childByName("num_mc").get());
    ASSERT_TRUE(num);
    // What shows inside num_mc: its one child clip's frame picks the shape.
    auto shapeShown = [&] {
        auto* inner = dynamic_cast<rt::MovieClip*>(num->childAt(0).get());
        return inner ? assets::lookShape(inner->currentFrame()) : 0;
    };
    for (int look = 1; look <= assets::kLookCount; look += 5) {
        num->gotoAndStop(33); // a group of 13, set before the look
        item->gotoAndStop(look);
        EXPECT_EQ(shapeShown(), assets::lookShape(look)) << "look " << look;
        num->gotoAndStop(12); // a numeral, set after it
        EXPECT_EQ(shapeShown(), assets::lookShape(look)) << "look " << look;
    }
}

TEST(DrawnArt, NoPictureLeavesWordsToTheTextRenderer) {
    // librsvg misplaces <text> once the stage is stretched unevenly; lettering
    // goes in as outlines (assets/art, np_artgen) or in a text field.
    int pictures = 0;
    for (const auto& e : fs::directory_iterator(kCooked / "pictures")) {
        if (e.path().extension() != ".svg") continue;
        ++pictures;
        const std::string svg = readFile(e.path());
        EXPECT_EQ(svg.find("<text"), std::string::npos) << e.path().filename().string() << " holds <text>";
    }
    // Without this an empty folder would pass, since the loop would have nothing to check.
    EXPECT_GT(pictures, 0);
}

// ---- Screens: what a child taps ----

class Screens : public ::testing::Test {
protected:
    // The library is loaded once for the whole suite. Tests share it through rt_ and build their
    // own clips from it.
    static void SetUpTestSuite() {
        rt_ = std::make_unique<rt::Runtime>();
        assets::loadAssets(kCooked, rt_->library());
    }
    static void TearDownTestSuite() { rt_.reset(); }

    // Builds a new clip and puts it on this test's stage, where its bounds are measured. Earlier
    // clips stay there too, but checkTappables looks only below the screen it is given.
    std::shared_ptr<rt::MovieClip> make(const std::string& name) {
        auto c = std::dynamic_pointer_cast<rt::MovieClip>(rt_->library().create(name));
        EXPECT_TRUE(c) << name << " is not a clip";
        stage_->addChild(c);
        return c;
    }
    // Finds a nested child by a path with slashes, such as "quit_mc/yes_btn". The raw pointer does
    // not keep the clip alive, so the caller must hold on to the root.
    static rt::DisplayObject* at(rt::DisplayObject& root, const std::string& path) {
        return rt::childPath(&root, path);
    }
    // Each control at least 80 x 80, inside the 24-unit margin, none on another.
    void checkTappables(rt::DisplayObject& screen, const std::vector<std::string>& paths, const std::string& what) {
        std::vector<std::pair<std::string, rt::Rect>> boxes;
        for (const auto& p : paths) {
            rt::DisplayObject* o = at(screen, p);
            // A missing control ends only this helper, not the calling test, so later screens in
            // the same test are still checked.
            ASSERT_TRUE(o) << what << ": no " << p;
            // Bounds are in stage units, so the margins leave x from 24 to 1000 and y from 24 to
            // 744.
            const rt::Rect b = o->stageBounds();
            EXPECT_GE(b.w, 80) << what << ": " << p;
            EXPECT_GE(b.h, 80) << what << ": " << p;
            EXPECT_GE(b.x, 24) << what << ": " << p << " is in the left margin";
            EXPECT_GE(b.y, 24) << what << ": " << p << " is in the top margin";
            EXPECT_LE(b.right(), 1024 - 24) << what << ": " << p << " is in the right margin";
            EXPECT_LE(b.y + b.h, 768 - 24) << what << ": " << p << " is in the bottom margin";
            boxes.push_back({p, b});
        }
        for (size_t i = 0; i < boxes.size(); ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                const rt::Rect &a = boxes[i].second, &b = boxes[j].second;
                // Two boxes are apart when one ends before the other starts on either axis.
                // Sharing an edge is allowed: a box ending at x = 104 may have a neighbour
                // starting at 104.
                const bool apart = a.right() <= b.x || b.right() <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
                EXPECT_TRUE(apart) << what << ": " << boxes[i].first << " and " << boxes[j].first << " overlap";
            }
    }

    static std::unique_ptr<rt::Runtime> rt_;
    // The test framework makes a new fixture object for each test, so every test starts with an
    // empty stage.
    std::shared_ptr<rt::Container> stage_ = std::make_shared<rt::Container>();
};
std::unique_ptr<rt::Runtime> Screens::rt_;

// Every picture that fills the stage (a screen's backdrop, a dim) is drawn
// on past both its sides, so that a stage fitted to a wide screen has the
// scene in its bands: the scene beside it reaches 448 units out, as tall as
// the stage, placed like the backdrop itself.
TEST_F(Screens, EveryStageSizedPictureRunsOnPastBothSides) {
    int backdrops = 0;
    for (const auto& name : rt_->library().pictureNames()) {
        auto p = rt_->library().picture(name);
        if (p->width != 1024 || p->height != 768 || p->originX != 0 || p->originY != 0) continue;
        SCOPED_TRACE(name);
        ++backdrops;
        ASSERT_TRUE(p->beyondLeft && p->beyondRight);
        const rt::Rect l{-p->beyondLeft->originX, -p->beyondLeft->originY, p->beyondLeft->width, p->beyondLeft->height};
        const rt::Rect r{-p->beyondRight->originX, -p->beyondRight->originY, p->beyondRight->width, p->beyondRight->height};
        EXPECT_EQ(l.right(), 0);
        EXPECT_LE(l.x, -448);
        EXPECT_EQ(r.x, 1024);
        EXPECT_GE(r.right(), 1024 + 448);
        for (const rt::Rect& b : {l, r}) {
            EXPECT_EQ(b.y, 0);
            EXPECT_EQ(b.h, 768);
        }
    }
    EXPECT_GE(backdrops, 13) << "the screens' backdrops and the dims";
}

TEST_F(Screens, LogoFillsExactlyTheStageOnItsFirstFrame) {
    // The shell stretches the logo to 1024 x 768 from these bounds.
    auto logo = make("LogoAnimationMc");
    // Compared exactly, with no tolerance, because any offset here would carry into the stretch.
    const rt::Rect b = logo->stageBounds();
    EXPECT_EQ(b.x, 0);
    EXPECT_EQ(b.y, 0);
    EXPECT_EQ(b.w, 1024);
    EXPECT_EQ(b.h, 768);
}

TEST_F(Screens, HomeMenuControlsAreBigAndApart) {
    auto home = make("classes.LobbyMain");
    checkTappables(*home,
                   {"start_btn1", "start_btn2", "start_btn3", "start_btn4", "test_btn", "game_btn", "sound_mc",
                    "about_btn", "quit_btn", "moreGame_btn"},
                   "home menu");
    // The panel has to be moved before it is measured, since the margins are checked where it
    // stands.
    at(*home, "aboutOus_mc")->y = 0; // shown
    // The panels get calls of their own, so their buttons are not compared with the menu controls
    // they cover.
    checkTappables(*home, {"aboutOus_mc/back_btn", "aboutOus_mc/parents_btn"}, "about panel");
    checkTappables(*home, {"quit_mc/yes_btn", "quit_mc/no_btn"}, "quit panel");
}

TEST_F(Screens, PickerControlsLeaveTheHomeMenusTopLeftFree) {
    for (const char* picker : {"colorMc", "shapeMc"}) {
        auto p = make(picker);
        // The home menu's sound and quit buttons stay above the picker.
        auto home = make("classes.LobbyMain");
        home->visible = false;
        std::vector<std::string> taps{"btn1", "btn2", "btn3", "btn4", "btn5", "btn6", "click_btn", "getBack_btn"};
        checkTappables(*p, taps, picker);
        // checkTappables compares controls of a single screen, so overlap between picker and home
        // menu is worked out by hand below.
        const rt::Rect sound = at(*home, "sound_mc")->stageBounds(), quit = at(*home, "quit_btn")->stageBounds();
        for (const auto& t : taps) {
            const rt::Rect b = at(*p, t)->stageBounds();
            for (const rt::Rect& keep : {sound, quit})
                EXPECT_TRUE(b.right() <= keep.x || keep.right() <= b.x || b.y + b.h <= keep.y || keep.y + keep.h <= b.y)
                    << picker << ": " << t << " lies under the home menu's top-left buttons";
        }
        // A chosen button keeps its size: the badge fits the same box.
        auto* b1 = dynamic_cast<rt::MovieClip*>(at(*p, "btn1"));
        const rt::Rect plain = b1->stageBounds();
        // The chosen version of a look lies 36 frames further on, so frame 7 pairs with frame 43.
        // The plain width has to be read before this jump.
        b1->gotoAndStop(b1->currentFrame() + 36);
        EXPECT_EQ(b1->stageBounds().w, plain.w) << picker;
    }
}

TEST_F(Screens, OverlayAndQuitDialogControlsAreBigAndApart) {
    auto minu = make("minu");
    // The clip is put on its labelled frame before its controls are looked up.
    minu->gotoAndStop("getBtn");
    checkTappables(*minu, {"back_btn", "share_btn", "about_btn", "lobby_btn", "quit_btn"}, "menu overlay");
    at(*minu, "aboutOus_mc")->y = 0;
    checkTappables(*minu, {"aboutOus_mc/back_btn"}, "menu about panel");

    auto gate = make("classes.ParentGateMain");
    std::vector<std::string> keys{"back_btn"};
    for (int d = 0; d <= 9; ++d) keys.push_back("num_btn" + std::to_string(d));
    checkTappables(*gate, keys, "grown-ups' gate");

    auto view = make("parentsView");
    checkTappables(*view, {"back_btn"}, "parents' view");

    auto quit = make("getOutMc");
    // The dialog is measured on the last frame of its timeline.
    quit->gotoAndStop(quit->totalFrames());
    checkTappables(*quit, {"yes_btn", "no_btn"}, "quit dialog");
}

TEST_F(Screens, OverlayAboutPanelIsOutOfSightAtRest) {
    // Code hides it again at y = -650, so nothing of it may reach below 0 there.
    auto minu = make("minu");
    minu->gotoAndStop("getBtn");
    rt::DisplayObject* about = at(*minu, "aboutOus_mc");
    ASSERT_TRUE(about);
    EXPECT_EQ(about->y, -650);
    const rt::Rect b = about->stageBounds();
    // Half a unit of slack is left for edges that do not land exactly on 0.
    EXPECT_LE(b.y + b.h, 0.5);
}

TEST_F(Screens, TestGameControlsAreBigAndApartOnEveryFrameWeBuilt) {
    auto game = make("testGame");
    const std::vector<std::string> top = {"getBack_btn", "sound_mc", "menu_btn"};
    std::vector<std::string> intro = top;
    for (int n = 1; n <= 4; ++n) {
        intro.push_back("start_btn" + std::to_string(n));
        intro.push_back("massage_btn" + std::to_string(n));
    }
    checkTappables(*game, intro, "test game intro");
    // The panel at rest is wholly off the stage; shown, it covers no intro control.
    rt::DisplayObject* panel = at(*game, "messageMc");
    ASSERT_TRUE(panel);
    EXPECT_LE(panel->stageBounds().right(), 0);
    // Moves the panel to its shown place; both the joint check and the bounds read below depend on
    // it.
    panel->x = 510;
    std::vector<std::string> shown = intro;
    for (const char* c : {"messageMc/left_btn", "messageMc/right_btn", "messageMc/back_btn"}) shown.push_back(c);
    // Panel buttons and intro controls are checked as one list, so an overlap between the two sets
    // is caught as well.
    checkTappables(*game, shown, "test game results panel");
    const rt::Rect p = panel->stageBounds();
    for (const auto& c : intro) {
        const rt::Rect b = at(*game, c)->stageBounds();
        // Stricter than being apart: each intro control must end above the panel's top edge, and
        // standing beside it is not enough.
        EXPECT_TRUE(b.y + b.h <= p.y) << c << " lies under the results panel";
    }
    game->gotoAndStop(2);
    std::vector<std::string> test1 = top;
    for (int k = 1; k <= 5; ++k) {
        test1.push_back("queMc/up_mc" + std::to_string(k));
        test1.push_back("queMc/down_mc" + std::to_string(k));
    }
    for (const char* c : {"word_mc", "clear_btn", "sure_btn", "next_btn"}) test1.push_back(c);
    checkTappables(*game, test1, "test 1");
    game->gotoAndStop(6);
    checkTappables(*game, {"getBack_btn", "sound_mc", "menu_btn", "back_btn"}, "test game results");
}

} // namespace

namespace {

TEST_F(Screens, BallScreenControlsAreBigAndApart) {
    auto ball = make("ballGame");
    ball->gotoAndStop(1);
    // The button is switched on by hand so that it is checked along with the others.
    at(*ball, "next_btn")->visible = true;
    checkTappables(*ball, {"getBack_btn", "sound_mc", "word_mc", "menu_btn", "btn1", "btn2", "btn3", "btn4", "btn5", "next_btn"},
                   "ball stage 1");
    // The gold counter sits in the top row between the controls.
    const rt::Rect counter{435, 20, 185, 90};
    for (const char* c : {"sound_mc", "word_mc", "menu_btn", "queNum_mc"}) {
        // Only left and right count here: the counter takes x from 435 to 620, and a control above
        // or below it within that span would still fail.
        const rt::Rect b = at(*ball, c)->stageBounds();
        EXPECT_TRUE(b.right() <= counter.x || counter.right() <= b.x) << c << " lies under the gold counter";
    }
    ball->gotoAndStop(6);
    checkTappables(*ball, {"getBack_btn", "sound_mc", "menu_btn", "back_btn"}, "ball win screen");
}

} // namespace
