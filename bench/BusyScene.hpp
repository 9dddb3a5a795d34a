/*
 * Builds a fixed, repeatable stage for timing the renderer without loading any assets. Small
 * helpers turn numbers and colours into SVG text, the picture builders wrap that text in
 * definitions, and the scene's constructor places the results on the stage of its own runtime.
 * After that, the caller only asks for frames: each one runs a tick, in which the scene's listener
 * moves some pictures and rewrites two texts, and then draws the stage. The listener holds the
 * scene's address, so a scene must stay where it was built.
 */
#pragma once
// A busy synthetic screen for drawing benchmarks: a full-stage background,
// 60 pictures of 100 to 300 units (12 mirrored, 10 moving every tick),
// 3 glows, 20 text fields of which 2 change every tick, a few lines. The
// pictures are SVGs made here in the game's flat style.
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "runtime/Renderer.hpp"
#include "runtime/Runtime.hpp"
#include "runtime/Shape.hpp"
#include "runtime/TextField.hpp"

namespace bench {

inline std::string num(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.1f", v);
    return b;
}

inline std::string colour(unsigned rgb) {
    // Seven characters and the terminator fill the buffer exactly; the mask keeps bits above the
    // low 24 from adding digits. 0x2E86DE gives #2e86de.
    char b[8];
    std::snprintf(b, sizeof b, "#%06x", rgb & 0xFFFFFF);
    return b;
}

// Takes each channel to six tenths, rounded down, working on them apart so that none spills into
// its neighbour: 0xE8443A becomes 0x8B2822.
inline unsigned darker(unsigned rgb) {
    unsigned r = (rgb >> 16) & 255, g = (rgb >> 8) & 255, b = rgb & 255;
    return ((r * 6 / 10) << 16) | ((g * 6 / 10) << 8) | (b * 6 / 10);
}

// Moves each channel half of its remaining way to 255, so it can't overflow: 0xE8443A becomes
// 0xF3A19C.
inline unsigned lighter(unsigned rgb) {
    unsigned r = (rgb >> 16) & 255, g = (rgb >> 8) & 255, b = rgb & 255;
    return ((r + (255 - r) / 2) << 16) | ((g + (255 - g) / 2) << 8) | (b + (255 - b) / 2);
}

// The viewBox equals the size, so the body is written in picture units from the top left corner. A
// centred origin lets a holder mirror its picture in place. The body goes in as it is and must
// already be valid SVG.
inline rt::PictureDefPtr svgPicture(const std::string& name, double w, double h, const std::string& body,
                                   bool centred = true) {
    auto p = std::make_shared<rt::PictureDef>();
    p->name = name;
    p->width = w;
    p->height = h;
    p->originX = centred ? w / 2 : 0;
    p->originY = centred ? h / 2 : 0;
    p->svgData = "<svg xmlns='http://www.w3.org/2000/svg' width='" + num(w) + "' height='" + num(h) + "' viewBox='0 0 " +
                 num(w) + " " + num(h) + "'>" + body + "</svg>";
    return p;
}

// One flat rounded shape with one soft gradient and a darker outline.
inline rt::PictureDefPtr design(int kind, const std::string& name, double w, double h, unsigned c) {
    std::string grad = "<defs><linearGradient id='g' x1='0' y1='0' x2='0' y2='1'><stop offset='0' stop-color='" +
                       colour(lighter(c)) + "'/><stop offset='1' stop-color='" + colour(c) +
                       "'/></linearGradient></defs>";
    // Starts with a space because it is appended straight after an attribute's closing quote. The
    // 4-unit stroke reaches 2 units outside its path, which is why the shapes below stay 3 units
    // clear of the edge.
    std::string paint = " fill='url(#g)' stroke='" + colour(darker(c)) + "' stroke-width='4'";
    std::string body;
    switch (kind % 5) {
    case 0: // fish
        body = "<path d='M" + num(w * 0.75) + " " + num(h * 0.5) + " L" + num(w - 3) + " " + num(h * 0.15) + " L" +
               num(w - 3) + " " + num(h * 0.85) + " Z'" + paint + "/><ellipse cx='" + num(w * 0.42) + "' cy='" +
               num(h * 0.5) + "' rx='" + num(w * 0.39) + "' ry='" + num(h * 0.36) + "'" + paint +
               "/><circle cx='" + num(w * 0.22) + "' cy='" + num(h * 0.42) + "' r='" + num(h * 0.07) +
               "' fill='#ffffff' stroke='#203040' stroke-width='3'/>";
        break;
    case 1: // ball
        body = "<circle cx='" + num(w / 2) + "' cy='" + num(h / 2) + "' r='" + num(std::min(w, h) / 2 - 3) + "'" + paint +
               "/><ellipse cx='" + num(w * 0.38) + "' cy='" + num(h * 0.32) + "' rx='" + num(w * 0.12) + "' ry='" +
               num(h * 0.07) + "' fill='#ffffff' fill-opacity='0.6'/>";
        break;
    case 2: // star
    {
        std::string d = "M";
        for (int i = 0; i < 10; ++i) {
            // Ten points 36 degrees apart, starting straight up, with outer and inner radii in
            // turn. For a 100 x 100 star the first point is 50.0 2.0.
            double a = -3.14159265 / 2 + i * 3.14159265 / 5, r = (i % 2 ? 0.22 : 0.48);
            d += num(w / 2 + std::cos(a) * r * w) + " " + num(h / 2 + std::sin(a) * r * h) + (i < 9 ? " L" : " Z");
        }
        body = "<path d='" + d + "'" + paint + " stroke-linejoin='round'/>";
        break;
    }
    case 3: // button
        body = "<rect x='3' y='3' width='" + num(w - 6) + "' height='" + num(h - 6) + "' rx='" + num(std::min(w, h) * 0.2) +
               "'" + paint + "/>";
        break;
    default: // plant
        // Centres lie 0.17 of the width apart and each leaf is 0.24 wide, so neighbours overlap
        // and their outlines cross.
        for (int i = 0; i < 4; ++i)
            body += "<ellipse cx='" + num(w * (0.25 + 0.17 * i)) + "' cy='" + num(h * 0.55) + "' rx='" + num(w * 0.12) +
                    "' ry='" + num(h * 0.42) + "'" + paint + "/>";
        break;
    }
    return svgPicture(name, w, h, grad + body);
}

// The backdrop of water and sand, drawn on past the stage's sides as the
// shipped backdrops are (the part from x to x + w of one scene).
inline std::shared_ptr<rt::PictureDef> backgroundPart(const std::string& name, double x, double w) {
    auto p = std::make_shared<rt::PictureDef>();
    p->name = name;
    p->width = w;
    p->height = 768;
    // The negative origin puts the part back at its place in the scene: the one from x = -448 has
    // origin 448, so its left edge lands 448 units left of the stage.
    p->originX = -x;
    // Each part carries the whole scene, from -448 to 1472, and its viewBox cuts out a window, so
    // sand and water meet at the seams.
    p->svgData = "<svg xmlns='http://www.w3.org/2000/svg' width='" + num(w) + "' height='768' viewBox='" + num(x) + " 0 " +
                 num(w) + " 768'>"
                 "<defs><linearGradient id='w' x1='0' y1='0' x2='0' y2='1'><stop offset='0' stop-color='#8fd3f0'/>"
                 "<stop offset='1' stop-color='#2f8fc0'/></linearGradient></defs>"
                 "<rect x='-448' width='1920' height='768' fill='url(#w)'/>"
                 "<path d='M-448 630 Q-224 660 0 640 Q256 600 512 650 T1024 630 T1472 640 L1472 768 L-448 768 Z' "
                 "fill='#f2d79b' stroke='#c9a860' stroke-width='4'/>"
                 "<ellipse cx='180' cy='690' rx='90' ry='40' fill='#9a8f84'/><ellipse cx='820' cy='700' rx='120' ry='45' "
                 "fill='#8a8074'/><ellipse cx='-250' cy='700' rx='80' ry='36' fill='#8a8074'/></svg>";
    return p;
}

inline rt::PictureDefPtr background() {
    auto p = backgroundPart("bg", 0, 1024);
    p->beyondLeft = backgroundPart("bg.beyondLeft", -448, 448);
    p->beyondRight = backgroundPart("bg.beyondRight", 1024, 448);
    return p;
}

struct BusyScene : rt::Owner {
    rt::Runtime rt;
    rt::Renderer renderer;
    std::vector<std::shared_ptr<rt::Container>> movers;
    // Runs parallel to movers: entry i is the step per tick, in x and y, of mover i.
    std::vector<std::pair<double, double>> velocity;
    std::shared_ptr<rt::TextField> clock, gold;
    long goldNum = 120;

    BusyScene(int w, int h, bool fit = false) : renderer(w, h) {
        if (fit) renderer.setStageScale(rt::StageScale::Fit);
        rt::Stage& st = rt.stage();
        st.setPixelProbe(renderer.pixelProbe());
        auto bg = std::make_shared<rt::Picture>(background());
        st.addChild(bg);
        // The fixed seed gives the same scene on every run with the same standard library. All
        // random values come from this one engine, so an added or removed draw changes every later
        // picture.
        std::mt19937 rng(12345);
        auto uni = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
        const unsigned palette[] = {0xE8443A, 0xF5A623, 0xF8E71C, 0x4CB944, 0x2E86DE, 0x9B59B6, 0xFF7EB9, 0x1ABC9C};
        for (int i = 0; i < 60; ++i) {
            double size = uni(100, 300);
            int kind = i % 5;
            // Fish are 0.6 and buttons 0.5 as high as wide; these kinds must match the cases in
            // design. A size of 200 gives a fish of 200 x 120.
            double pw = size, ph = kind == 0 ? size * 0.6 : (kind == 3 ? size * 0.5 : size);
            auto def = design(kind, "pic" + std::to_string(i), pw, ph, palette[size_t(i) % 8]);
            // Position, mirroring and glow go on the holder; the picture inside stays untouched.
            auto holder = std::make_shared<rt::Container>();
            holder->name = "item" + std::to_string(i);
            holder->addChild(std::make_shared<rt::Picture>(def));
            // Keeps the whole picture on the stage at the start: one 200 wide gets x from 100 to
            // 924.
            holder->x = uni(pw / 2, 1024 - pw / 2);
            holder->y = uni(ph / 2, 768 - ph / 2);
            if (i % 5 == 2) holder->scaleX = -1; // 12 mirrored
            st.addChild(holder);
            if (i % 6 == 1) { // 10 moving
                movers.push_back(holder);
                velocity.push_back({uni(1, 4) * (rng() % 2 ? 1 : -1), uni(0.5, 2) * (rng() % 2 ? 1 : -1)});
            }
            if (i == 3) holder->setFilters({{0x00FF00, 1, 16, 16, 8, 8, false, false}}); // focus
            if (i == 9) holder->setFilters({{0xFF0000, 1, 10, 12, 12, 1, false, false}}); // selection
            if (i == 13) holder->setFilters({{0x00FF00, 1, 12, 12, 7, 1, false, false}}); // selection, moving
        }
        auto lines = std::make_shared<rt::Shape>();
        lines->lineStyle(6, 0x203040);
        lines->moveTo(120, 120);
        lines->lineTo(500, 260);
        lines->lineStyle(4, 0xE8443A);
        lines->moveTo(600, 200);
        lines->lineTo(900, 420);
        st.addChild(lines);
        for (int i = 0; i < 20; ++i) {
            rt::TextDef f;
            f.size = i < 10 ? 40 : 24;
            f.bold = i < 10;
            f.color = i % 2 ? 0x203040 : 0xFFFFFF;
            f.align = i % 3 == 0 ? rt::TextDef::Align::Center : rt::TextDef::Align::Left;
            f.width = i < 10 ? 90 : 200;
            f.height = i < 10 ? 56 : 36;
            f.text = i < 10 ? std::to_string(i + 1) : "Tank " + std::to_string(i - 9);
            auto t = std::make_shared<rt::TextField>(f);
            // Five columns by four rows: field 7 stands at 440, 210.
            t->x = 40 + (i % 5) * 200;
            t->y = 40 + (i / 5) * 170;
            st.addChild(t);
            if (i == 0) clock = t;
            if (i == 1) gold = t;
        }
        // Widened from 90 to 140 for the five characters of the time.
        clock->setFormat([&] { auto f = clock->format(); f.width = 140; return f; }());
        // Added last, since the handler uses clock and gold, which the loop above sets.
        st.addListener(rt::ev::ENTER_FRAME, this, rt::HandlerKey::tag(this, "move"), [this](rt::Event*) { onTick(); });
    }

    void onTick() {
        for (size_t i = 0; i < movers.size(); ++i) {
            auto& m = *movers[i];
            // Bound by reference, so a reversed sign is kept for the next tick.
            auto& [vx, vy] = velocity[i];
            m.x += vx;
            m.y += vy;
            if (m.x < 60 || m.x > 964) vx = -vx;
            if (m.y < 60 || m.y > 708) vy = -vy;
        }
        uint64_t t = rt.ticks();
        char b[16];
        // Counts ticks, not seconds, so the text changes every tick: tick 125 shows 02:05. The
        // remainder by 100 keeps the first part to two digits.
        std::snprintf(b, sizeof b, "%02d:%02d", int(t / 60 % 100), int(t % 60));
        clock->setText(b);
        // The count itself keeps growing; only the shown text wraps, from 9999 to 0.
        gold->setText(std::to_string(++goldNum % 10000));
    }

    // One tick of the app and the frame it shows.
    void frame() {
        // The tick comes first, so the frame drawn shows the new positions and texts.
        rt.runTicks(1);
        renderer.render(rt.stage());
    }
};

} // namespace bench
