/*
 * Replaces the text elements of an SVG by glyph outlines in the Andika font, leaving the markup
 * around them as it was. outlineText finds each element, parses its attributes and splits its
 * content into runs, plain words or one tspan each. outlineOne then measures the runs, applies the
 * anchor and draws them through a Shaper, which wraps Pango and Cairo. Input outside the small
 * supported subset throws with the file and line instead of being drawn differently. The where
 * string passed down through the functions carries that place.
 */
#include "TextOutline.hpp"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

#include "Svg.hpp"

namespace art {
namespace {

using Attrs = std::vector<std::pair<std::string, std::string>>;

// The cast matters: tolower is undefined for negative values, which a plain char of a UTF-8 byte
// can be.
std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Attributes of a start tag, from just after its name to its '>'.
Attrs parseAttrs(const std::string& tag, const std::string& where) {
    // Values are kept exactly as written, entities included, because outlineOne puts them back
    // into markup.
    Attrs out;
    size_t p = 0;
    while (true) {
        while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
        // A slash ends the list too, as in a self-closing tag.
        if (p >= tag.size() || tag[p] == '/' || tag[p] == '>') break;
        const size_t eq = tag.find('=', p);
        if (eq == std::string::npos) throw std::runtime_error(where + ": an attribute without a value in <" + tag + ">");
        std::string name = tag.substr(p, eq - p);
        while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.pop_back();
        size_t q = eq + 1;
        while (q < tag.size() && std::isspace(static_cast<unsigned char>(tag[q]))) ++q;
        if (q >= tag.size() || (tag[q] != '"' && tag[q] != '\''))
            throw std::runtime_error(where + ": attribute " + name + " is not quoted");
        // Searches for the same quote character that opened the value, so the other kind may occur
        // inside it.
        const size_t end = tag.find(tag[q], q + 1);
        if (end == std::string::npos) throw std::runtime_error(where + ": attribute " + name + " is not closed");
        out.emplace_back(name, tag.substr(q + 1, end - q - 1));
        p = end + 1;
    }
    return out;
}

// Returns null when the attribute is absent. The pointer leads into a and lives only as long as a
// does.
const std::string* attr(const Attrs& a, const std::string& name) {
    for (const auto& [n, v] : a)
        if (n == name) return &v;
    return nullptr;
}

// Pango is given plain characters, not markup. The text is passed over once, so "&amp;lt;" becomes
// "&lt;" and is not decoded again; names outside the table stay as written.
std::string decodeEntities(const std::string& s) {
    static const std::map<std::string, std::string> named{
        {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}};
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '&') { out += s[i]; continue; }
        const size_t semi = s.find(';', i);
        if (semi == std::string::npos) { out += s[i]; continue; }
        const std::string name = s.substr(i + 1, semi - i - 1);
        if (auto it = named.find(name); it != named.end()) out += it->second;
        else out += s.substr(i, semi - i + 1);
        i = semi;
    }
    return out;
}

// The value must be on the element itself, as nothing is inherited from a parent here. "24px" and
// "24" both give 24, while "1.5em" or a list such as "10 20" is refused because stod leaves
// characters unused.
double number(const Attrs& a, const std::string& name, const std::string& where) {
    const std::string* v = attr(a, name);
    if (!v) throw std::runtime_error(where + ": a <text> needs its own " + name);
    std::string t = *v;
    if (t.size() > 2 && t.compare(t.size() - 2, 2, "px") == 0) t.resize(t.size() - 2);
    try {
        size_t used = 0;
        const double d = std::stod(t, &used);
        if (used == t.size()) return d;
    } catch (const std::logic_error&) {
    }
    throw std::runtime_error(where + ": " + name + "=\"" + *v + "\" is not a number");
}

// A stretch of text drawn with one paint.
struct Run {
    std::string text;
    Attrs attrs; // the tspan's own, empty for plain text
};

// Measures and draws text at one size and weight. Both methods set their text on the same layout,
// so the widths used for placing match the outlines. It owns four library handles and releases
// them in the destructor.
class Shaper {
public:
    Shaper(double size, bool bold, const std::string& where) {
        // The surface only gives Cairo something to build paths on; nothing is painted to it.
        surface_ = cairo_recording_surface_create(CAIRO_CONTENT_ALPHA, nullptr);
        cr_ = cairo_create(surface_);
        layout_ = pango_cairo_create_layout(cr_);
        // Unhinted outlines at the design size: pictures are scaled later.
        cairo_font_options_t* fo = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
        pango_cairo_context_set_font_options(pango_layout_get_context(layout_), fo);
        cairo_font_options_destroy(fo);
        // The layout must be told that its context changed, or it may go on using what it worked
        // out under the old font options.
        pango_layout_context_changed(layout_);
        font_ = pango_font_description_from_string("Andika");
        pango_font_description_set_weight(font_, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
        // An absolute size is not scaled by screen resolution, as a size in points would be, so it
        // equals the SVG's own units. Pango counts in 1/1024 of a unit: 24 is passed as 24576.
        pango_font_description_set_absolute_size(font_, size * PANGO_SCALE);
        pango_layout_set_font_description(layout_, font_);
        // A missing font would fall back silently to another face.
        PangoFont* f = pango_context_load_font(pango_layout_get_context(layout_), font_);
        std::string family;
        if (f) {
            PangoFontDescription* got = pango_font_describe(f);
            // The name belongs to the description, so it is copied before that is freed.
            if (const char* fam = pango_font_description_get_family(got)) family = fam;
            pango_font_description_free(got);
            g_object_unref(f);
        }
        if (lower(family) != "andika")
            throw std::runtime_error(where + ": the font Andika is not installed (got \"" + family +
                                     "\"); install fonts-sil-andika");
    }
    ~Shaper() {
        pango_font_description_free(font_);
        g_object_unref(layout_);
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
    }
    // A copy would release the same handles a second time.
    Shaper(const Shaper&) = delete;
    Shaper& operator=(const Shaper&) = delete;

    // The run's advance width.
    double advance(const std::string& text) {
        pango_layout_set_text(layout_, text.c_str(), -1);
        PangoRectangle logical;
        // The logical width counts spaces and the room beside the glyphs. The ink width would
        // leave these out and push neighbouring runs together.
        pango_layout_get_extents(layout_, nullptr, &logical);
        return double(logical.width) / PANGO_SCALE;
    }

    // The run's glyph outlines as path data, its pen at (x, baseline y).
    std::string path(const std::string& text, double x, double y) {
        pango_layout_set_text(layout_, text.c_str(), -1);
        // Cairo places the layout by its top left corner, while an SVG y is the baseline. With y =
        // 36 and a baseline 30 below the top, the layout starts at 6.
        const double dy = y - double(pango_layout_get_baseline(layout_)) / PANGO_SCALE;
        // Drops the outline of the previous run, which would otherwise be copied out again with
        // this one.
        cairo_new_path(cr_);
        cairo_move_to(cr_, x, dy);
        pango_cairo_layout_path(cr_, layout_);
        cairo_path_t* p = cairo_copy_path(cr_);
        std::string d;
        auto pt = [](const cairo_path_data_t& q) { return svgNum(q.point.x) + " " + svgNum(q.point.y); };
        // Each element is a header followed by its points, and length counts both: 2 for a move or
        // line, 4 for a curve, 1 for a close. The points therefore start at e[1].
        for (int i = 0; i < p->num_data; i += p->data[i].header.length) {
            const cairo_path_data_t* e = &p->data[i];
            switch (e->header.type) {
            case CAIRO_PATH_MOVE_TO: d += "M" + pt(e[1]); break;
            case CAIRO_PATH_LINE_TO: d += "L" + pt(e[1]); break;
            case CAIRO_PATH_CURVE_TO: d += "C" + pt(e[1]) + " " + pt(e[2]) + " " + pt(e[3]); break;
            case CAIRO_PATH_CLOSE_PATH: d += "Z"; break;
            }
        }
        cairo_path_destroy(p);
        return d;
    }

private:
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    PangoLayout* layout_ = nullptr;
    PangoFontDescription* font_ = nullptr;
};

// Attributes that outlineOne leaves off the group it writes. Others, such as fill, stroke or
// paint-order, are copied there and reach the paths by inheritance.
const char* const kLayoutAttrs[] = {"x", "y", "font-family", "font-weight", "font-size", "text-anchor",
                                    "dominant-baseline", "font-style"};

// Works in two passes, since the start of the first run depends on the width of them all. Runs 30
// and 10 wide, anchored "middle" at x = 100, start at 80 and 110; anchored "end", they start at 60
// and 90.
std::string outlineOne(const Attrs& a, const std::vector<Run>& runs, const std::string& where) {
    const std::string* family = attr(a, "font-family");
    // A search, not a comparison, so a list with fallbacks after Andika is accepted. Shaper loads
    // no other family.
    if (!family || lower(*family).find("andika") == std::string::npos)
        throw std::runtime_error(where + ": a <text> names font-family Andika itself");
    const double x = number(a, "x", where), y = number(a, "y", where), size = number(a, "font-size", where);
    const std::string* weight = attr(a, "font-weight");
    // Other weights, or none, are drawn in the normal face.
    const bool bold = weight && (*weight == "bold" || *weight == "700" || *weight == "800" || *weight == "900");
    const std::string* anchor = attr(a, "text-anchor");

    Shaper shaper(size, bold, where);
    std::vector<double> advances;
    double width = 0;
    // emplace_back returns the stored element, so each width is kept for the second pass and added
    // up here.
    for (const Run& r : runs) width += advances.emplace_back(shaper.advance(r.text));
    double pen = x;
    if (anchor && *anchor == "middle") pen -= width / 2;
    else if (anchor && *anchor == "end") pen -= width;
    else if (anchor && *anchor != "start")
        throw std::runtime_error(where + ": text-anchor \"" + *anchor + "\" is not start, middle or end");

    std::string g = "<g";
    for (const auto& [n, v] : a) {
        bool layout = false;
        for (const char* l : kLayoutAttrs) layout = layout || n == l;
        if (!layout) g += " " + n + "=\"" + v + "\"";
    }
    g += ">";
    for (size_t i = 0; i < runs.size(); ++i) {
        const std::string d = shaper.path(runs[i].text, pen, y);
        // A run of spaces has no outline and gets no path, but the pen still moves on past it
        // below.
        if (!d.empty()) {
            g += "<path d=\"" + d + "\"";
            // Set on the path itself, a tspan's paint overrides what the group hands down.
            for (const auto& [n, v] : runs[i].attrs) g += " " + n + "=\"" + v + "\"";
            g += "/>";
        }
        pen += advances[i];
    }
    return g + "</g>";
}

} // namespace

// p is the first character not yet copied to out. Each turn copies up to the next element, adds
// its replacement and moves p past the closing tag; the rest follows after the loop.
std::string outlineText(const std::string& svg, const std::string& where) {
    std::string out;
    size_t p = 0;
    while (true) {
        const size_t open = svg.find("<text", p);
        if (open == std::string::npos) break;
        // The end of the input counts as '\0', which fails the test below and so does not start a
        // text element.
        const char after = open + 5 < svg.size() ? svg[open + 5] : '\0';
        if (!std::isspace(static_cast<unsigned char>(after)) && after != '>') { // <textPath> and the like
            out += svg.substr(p, open + 5 - p);
            p = open + 5;
            continue;
        }
        const size_t tagEnd = svg.find('>', open);
        const size_t close = svg.find("</text>", open);
        if (tagEnd == std::string::npos || close == std::string::npos || close < tagEnd)
            throw std::runtime_error(where + ": a <text> element is not closed");
        // Counts the line breaks before the element, plus one, to give the line for error
        // messages.
        const int line = 1 + int(std::count(svg.begin(), svg.begin() + long(open), '\n'));
        const std::string here = where + ":" + std::to_string(line);
        const Attrs attrs = parseAttrs(svg.substr(open + 5, tagEnd - open - 5), here);

        std::vector<Run> runs;
        const std::string body = svg.substr(tagEnd + 1, close - tagEnd - 1);
        size_t b = 0;
        // Splits the content in order, keeping the spaces at the joins: "Hit ", a tspan holding
        // "two" and " balls" give three runs.
        while (b < body.size()) {
            const size_t t = body.find('<', b);
            if (t == std::string::npos) { runs.push_back({decodeEntities(body.substr(b)), {}}); break; }
            if (t > b) runs.push_back({decodeEntities(body.substr(b, t - b)), {}});
            if (body.compare(t, 6, "<tspan") != 0)
                throw std::runtime_error(here + ": a <text> may hold only words and <tspan> runs");
            const size_t te = body.find('>', t), tc = body.find("</tspan>", t);
            if (te == std::string::npos || tc == std::string::npos)
                throw std::runtime_error(here + ": a <tspan> is not closed");
            Attrs ta = parseAttrs(body.substr(t + 6, te - t - 6), here);
            // One Shaper and one moving pen serve the whole element, so a run cannot have its own
            // place or font. The rfind at 0 is a prefix test that catches font-size, font-weight
            // and the like.
            for (const auto& [n, v] : ta)
                if (n == "x" || n == "y" || n == "dx" || n == "dy" || n.rfind("font", 0) == 0)
                    throw std::runtime_error(here + ": a <tspan> may change paint only, not " + n);
            runs.push_back({decodeEntities(body.substr(te + 1, tc - te - 1)), ta});
            // 8 is the length of the closing tspan tag, as 7 is for the text tag further down.
            b = tc + 8;
        }
        // Line breaks in the source are not part of the words.
        for (Run& r : runs) {
            // Pango would start a second line at a line break, so each break or tab becomes one
            // space.
            std::string clean;
            for (char c : r.text) clean += (c == '\n' || c == '\r' || c == '\t') ? ' ' : c;
            r.text = clean;
        }
        out += svg.substr(p, open - p) + outlineOne(attrs, runs, here);
        p = close + 7;
    }
    return out + svg.substr(p);
}

} // namespace art
