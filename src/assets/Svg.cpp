/*
 * Checks an SVG source and builds its cooked copy in one forward pass, without a tree. cookSvg()
 * gives the text to a Scanner, whose run() goes from one '<' to the next and gathers in out_ what
 * is kept. Open elements sit on a stack, which matches end tags and shows when a dropped element
 * is over. Attribute values and style text are decoded for the checks, while the output keeps
 * their source spelling. The result is scanned once more and must come out unchanged.
 * rsvgParseError() is a separate step that cookSvg() does not call.
 */
#include "assets/Svg.hpp"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace assets {

namespace {

// The value is still undecoded, and quote is the mark that enclosed it, so the output can repeat
// both exactly. The default quote serves the width and height that root() adds.
struct Attr {
    std::string name, value;
    char quote = '"';
};

// The cast is needed because std::tolower is undefined for negative values, which UTF-8 bytes have
// where char is signed.
std::string lower(std::string s) {
    for (auto& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Drops a namespace prefix, so "xlink:href" is checked as "href" and "svg:style" as "style".
std::string localName(const std::string& n) {
    auto c = n.find(':');
    return c == std::string::npos ? n : n.substr(c + 1);
}

// Names of elements and attributes that startTag() leaves out. rfind from position 0 can match
// only at the start, which makes it a prefix test.
bool editorName(const std::string& n) {
    return n.rfind("inkscape:", 0) == 0 || n.rfind("sodipodi:", 0) == 0 || n == "xmlns:inkscape" || n == "xmlns:sodipodi";
}

// Character references and the predefined entities, as the XML parser
// will read them: the checks look at what librsvg sees, not at the bytes.
std::string xmlDecode(const std::string& v) {
    std::string out;
    for (size_t i = 0; i < v.size(); ++i) {
        size_t semi;
        // An ampersand with no semicolon within the next 12 characters is copied as plain text.
        if (v[i] != '&' || (semi = v.find(';', i)) == std::string::npos || semi - i > 12) {
            out += v[i];
            continue;
        }
        std::string ent = v.substr(i + 1, semi - i - 1);
        unsigned long cp = 0;
        bool known = true;
        if (ent == "lt") cp = '<';
        else if (ent == "gt") cp = '>';
        else if (ent == "amp") cp = '&';
        else if (ent == "quot") cp = '"';
        else if (ent == "apos") cp = '\'';
        else if (ent.size() > 1 && ent[0] == '#') {
            bool hex = ent[1] == 'x' || ent[1] == 'X';
            std::string digits = ent.substr(hex ? 2 : 1);
            char* end = nullptr;
            cp = std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
            // The digits must fill the whole reference: "&#x75;" gives the letter u, while "&#7z;"
            // stays as written.
            known = !digits.empty() && end && *end == '\0';
        } else {
            known = false;
        }
        if (!known) {
            out += v[i];
            continue;
        }
        // Only the ASCII range can spell a keyword; the rest stays a marker.
        out += cp < 0x80 ? char(cp) : '?';
        i = semi;
    }
    return out;
}

// CSS escapes (a backslash and up to six hex digits, or a backslash and a
// character) spelt out, then lower case: the form a CSS parser matches.
std::string cssView(const std::string& css) {
    std::string out;
    for (size_t i = 0; i < css.size(); ++i) {
        if (css[i] != '\\' || i + 1 >= css.size()) {
            out += char(std::tolower(static_cast<unsigned char>(css[i])));
            continue;
        }
        // j stays on the first character after the backslash and k runs past the hex digits. In
        // "\75 rl(" they enclose "75", the letter u, so the result reads "url(".
        size_t j = i + 1, k = j;
        while (k < css.size() && k - j < 6 && std::isxdigit(static_cast<unsigned char>(css[k]))) ++k;
        if (k > j) {
            unsigned long cp = std::strtoul(css.substr(j, k - j).c_str(), nullptr, 16);
            out += cp < 0x80 ? char(std::tolower(int(cp))) : '?';
            // One space after a hex escape belongs to the escape. If it were kept, "\75 rl(" would
            // become "u rl(" and the search for "url(" would miss it.
            if (k < css.size() && std::isspace(static_cast<unsigned char>(css[k]))) ++k;
            i = k - 1;
        } else {
            out += char(std::tolower(static_cast<unsigned char>(css[j])));
            i = j;
        }
    }
    return out;
}

// Every url(...) must point inside the file (v in its CSS view).
bool urlsLocal(const std::string& v) {
    size_t p = 0;
    while ((p = v.find("url(", p)) != std::string::npos) {
        p += 4;
        while (p < v.size() && (std::isspace(static_cast<unsigned char>(v[p])) || v[p] == '\'' || v[p] == '"')) ++p;
        // After spaces and quotes the target must begin with '#': url(#g) and url('#g') pass,
        // url(a.png) and an unfinished "url(" fail.
        if (p >= v.size() || v[p] != '#') return false;
    }
    return true;
}

// font-family declarations in an attribute value or CSS must name Andika.
bool fontsOk(const std::string& css) {
    std::string l = lower(css);
    size_t p = 0;
    while ((p = l.find("font-family", p)) != std::string::npos) {
        p += 11;
        size_t colon = l.find(':', p);
        if (colon == std::string::npos) return false;
        // The value runs to the next ; or } or to the end of the text. Andika need only occur in
        // it, so "font-family:Andika, serif" passes.
        size_t end = l.find_first_of(";}", colon);
        std::string v = l.substr(colon + 1, end == std::string::npos ? std::string::npos : end - colon - 1);
        if (v.find("andika") == std::string::npos) return false;
        p = colon;
    }
    return true;
}

// Takes a plain number or one in px: "800" and "800px" both give 800. "100%" fails because strtod
// stops before the end of the text; an empty value or an infinite one fails too.
bool parseLength(const std::string& s, double& v) {
    std::string t = s;
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.pop_back();
    if (t.size() > 2 && t.compare(t.size() - 2, 2, "px") == 0) t.resize(t.size() - 2);
    char* end = nullptr;
    v = std::strtod(t.c_str(), &end);
    return !t.empty() && end && *end == '\0' && std::isfinite(v);
}

// Takes exactly four finite numbers parted by spaces or commas. A missing number leaves end where
// p was and fails, and a fifth is caught by the test for the end of the text.
bool parseViewBox(const std::string& s, double out[4]) {
    std::string t = s;
    std::replace(t.begin(), t.end(), ',', ' ');
    const char* p = t.c_str();
    for (int i = 0; i < 4; ++i) {
        char* end = nullptr;
        out[i] = std::strtod(p, &end);
        if (end == p || !std::isfinite(out[i])) return false;
        p = end;
    }
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') ++p;
    return *p == '\0';
}

// Up to ten significant digits without trailing zeros: 800 becomes "800" and 12.5 stays "12.5".
std::string num(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}

// Holds the state of a single pass. The text is kept by reference and must outlive the Scanner,
// and run() moves out_ away at the end, so each text needs a Scanner of its own.
class Scanner {
public:
    explicit Scanner(const std::string& s) : s_(s) {
        for (size_t i = 0; i < s.size(); ++i)
            if (s[i] == '\n') nl_.push_back(i);
    }

    // Each turn handles the text before the next '<', then the markup there. "<!--" and
    // "<![CDATA[" are tested before the plain "<!", which would match them too. A branch either
    // moves i past its markup or returns the failure.
    SvgResult run() {
        SvgResult r;
        size_t i = 0;
        while (i < s_.size()) {
            size_t lt = s_.find('<', i);
            if (lt == std::string::npos) lt = s_.size();
            if (lt > i && !text(i, lt)) return r_;
            if (lt >= s_.size()) break;
            i = lt;
            if (s_.compare(i, 4, "<!--") == 0) {
                size_t e = s_.find("-->", i + 4);
                if (e == std::string::npos) return fail(i, "a comment is not closed");
                i = e + 3;
            } else if (s_.compare(i, 9, "<![CDATA[") == 0) {
                size_t e = s_.find("]]>", i + 9);
                if (e == std::string::npos) return fail(i, "a CDATA section is not closed");
                std::string body = s_.substr(i + 9, e - i - 9);
                // CDATA holds no character references, so its body joins the style text without
                // xmlDecode(). Outside a style it is checked at once, by itself.
                if (inStyle_) styleText_ += body;
                else if (!checkCss(i, body)) return r_;
                emit(s_.substr(i, e + 3 - i));
                i = e + 3;
            } else if (s_.compare(i, 2, "<?") == 0) {
                size_t e = s_.find("?>", i + 2);
                if (e == std::string::npos) return fail(i, "a processing instruction is not closed");
                // Only the XML declaration: any other instruction (a stylesheet
                // link above all) could make the renderer fetch another file.
                size_t t = i + 2;
                while (t < e && !std::strchr(" \t\r\n", s_[t])) ++t;
                if (s_.compare(i + 2, t - i - 2, "xml") != 0 || t - i - 2 != 3)
                    return fail(i, "a processing instruction other than the XML declaration");
                if (sawRoot_ || sawDeclaration_) return fail(i, "an XML declaration that does not open the file");
                sawDeclaration_ = true;
                emit(s_.substr(i, e + 2 - i));
                i = e + 2;
            } else if (s_.compare(i, 2, "<!") == 0) {
                size_t e = s_.find('>', i);
                size_t br = s_.find('[', i);
                // Only a bracket before the first '>' belongs to this declaration; one further on
                // in the file does not count.
                if (br != std::string::npos && (e == std::string::npos || br < e))
                    return fail(i, "a DOCTYPE with its own declarations (entities could pull in other files)");
                if (e == std::string::npos) return fail(i, "a declaration is not closed");
                i = e + 1; // the DOCTYPE carries nothing we need
            } else if (s_.compare(i, 2, "</") == 0) {
                size_t e = s_.find('>', i);
                if (e == std::string::npos) return fail(i, "an end tag is not closed");
                std::string name = trim(s_.substr(i + 2, e - i - 2));
                if (stack_.empty() || stack_.back() != name) return fail(i, "</" + name + "> does not close the open element");
                stack_.pop_back();
                // After the pop the stack is shorter than skipDepth_ only if the dropped element
                // itself has closed. In <svg><g><metadata> the depth is 3: </metadata> leaves 2
                // and ends the skipping, while an element inside it goes from 4 to 3 and changes
                // nothing. Neither end tag is written, as their start tags were not.
                if (skipDepth_ > 0 && stack_.size() < skipDepth_) skipDepth_ = 0;
                else if (skipDepth_ == 0) emit(s_.substr(i, e + 1 - i));
                if (localName(name) == "style" && inStyle_) {
                    // Checked whole: a comment or element dropped from the
                    // middle cannot split a word past the check.
                    inStyle_ = false;
                    if (!checkCss(styleAt_, styleText_)) return r_;
                    styleText_.clear();
                }
                i = e + 1;
            } else {
                size_t next = 0;
                if (!startTag(i, next)) return r_;
                i = next;
            }
        }
        if (!sawRoot_) return fail(0, "no <svg> element");
        if (!stack_.empty()) return fail(s_.size(), "<" + stack_.back() + "> is not closed");
        if (!again_) {
            // What is dropped (comments, editor leftovers) may join what was
            // apart: the cooked file must pass as it is and stay as it is.
            Scanner again(out_);
            // Keeps the inner pass from starting a third one.
            again.again_ = true;
            SvgResult second = again.run();
            // The inner pass counts lines of the cooked text, so only its reason is passed on and
            // the place given is the start of the source.
            if (!second.ok) return fail(0, "once cooked, " + second.why);
            if (second.cooked != out_) return fail(0, "cooking it again changes it");
        }
        // root() has already filled in r_.info. The cooked text is set only here, so a failed
        // result has none.
        r_.ok = true;
        r_.cooked = std::move(out_);
        return r_;
    }

private:
    const std::string& s_;
    // Offsets of the newlines, ascending because the constructor scans forward; the binary search
    // in lineOf() needs that order.
    std::vector<size_t> nl_;
    std::string out_;
    // Names of the open elements with their prefixes, innermost last, dropped ones included.
    std::vector<std::string> stack_;
    size_t skipDepth_ = 0; // >0: inside an element we drop, opened at this depth
    bool sawRoot_ = false;
    bool sawDeclaration_ = false;
    bool again_ = false; // the check of a cooked result
    bool inStyle_ = false;
    size_t styleAt_ = 0;
    std::string styleText_; // the open style element's text, as the parser reads it
    SvgResult r_;

    int lineOf(size_t pos) const { return int(std::upper_bound(nl_.begin(), nl_.end(), pos) - nl_.begin()) + 1; }
    // Leaves the failure in r_ as well as returning it, so helpers that answer false need pass
    // nothing back and run() returns r_. A position past the end is pulled back to the last
    // character.
    SvgResult fail(size_t pos, std::string why) {
        r_.ok = false;
        r_.why = std::move(why);
        r_.line = lineOf(std::min(pos, s_.empty() ? 0 : s_.size() - 1));
        return r_;
    }
    // The only place that adds to out_, so whatever stands inside a dropped element stays out.
    void emit(const std::string& t) {
        if (skipDepth_ == 0) out_ += t;
    }
    static std::string trim(std::string t) {
        while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.pop_back();
        size_t b = 0;
        while (b < t.size() && std::isspace(static_cast<unsigned char>(t[b]))) ++b;
        return t.substr(b);
    }
    // css as the parser will read it (references already decoded).
    bool checkCss(size_t pos, const std::string& decoded) {
        const std::string css = cssView(decoded);
        if (!urlsLocal(css) || css.find("@import") != std::string::npos) {
            fail(pos, "a style refers to another file");
            return false;
        }
        if (!fontsOk(css)) {
            fail(pos, "text in pictures uses font-family Andika");
            return false;
        }
        return true;
    }
    bool text(size_t a, size_t b) {
        std::string t = s_.substr(a, b - a);
        // Gathered inside dropped elements too, so their styles are checked as well.
        if (inStyle_) styleText_ += xmlDecode(t);
        // Text before the root, such as the line break after the XML declaration, is not kept.
        if (sawRoot_) emit(t);
        return true;
    }

    // Reads, checks and writes the tag at i, and sets next to the character after it. For the
    // first element root() replaces the sizes in attrs before the checks and the output use them.
    // On false the reason is in r_.
    bool startTag(size_t i, size_t& next) {
        size_t p = i + 1;
        size_t n0 = p;
        while (p < s_.size() && !std::isspace(static_cast<unsigned char>(s_[p])) && s_[p] != '>' && s_[p] != '/') ++p;
        std::string name = s_.substr(n0, p - n0);
        // The comma drops the result of fail(), which is already in r_, and returns false.
        if (name.empty()) return fail(i, "a tag without a name"), false;
        std::vector<Attr> attrs;
        bool selfClose = false;
        for (;;) {
            while (p < s_.size() && std::isspace(static_cast<unsigned char>(s_[p]))) ++p;
            if (p >= s_.size()) return fail(i, "<" + name + "> is not closed"), false;
            if (s_[p] == '>') {
                ++p;
                break;
            }
            if (s_.compare(p, 2, "/>") == 0) {
                selfClose = true;
                p += 2;
                break;
            }
            size_t a0 = p;
            while (p < s_.size() && s_[p] != '=' && !std::isspace(static_cast<unsigned char>(s_[p])) && s_[p] != '>') ++p;
            Attr a;
            a.name = s_.substr(a0, p - a0);
            while (p < s_.size() && std::isspace(static_cast<unsigned char>(s_[p]))) ++p;
            if (p >= s_.size() || s_[p] != '=') return fail(a0, "attribute " + a.name + " has no value"), false;
            ++p;
            while (p < s_.size() && std::isspace(static_cast<unsigned char>(s_[p]))) ++p;
            if (p >= s_.size() || (s_[p] != '"' && s_[p] != '\'')) return fail(a0, "attribute " + a.name + " is not quoted"), false;
            a.quote = s_[p];
            size_t e = s_.find(a.quote, p + 1);
            if (e == std::string::npos) return fail(a0, "attribute " + a.name + " is not closed"), false;
            a.value = s_.substr(p + 1, e - p - 1);
            p = e + 1;
            attrs.push_back(std::move(a));
        }
        next = p;
        std::string local = localName(name);
        if (!sawRoot_) {
            if (local != "svg") return fail(i, "the root element is <" + name + ">, not <svg>"), false;
            if (!root(i, attrs)) return false;
        }
        if (local == "image") return fail(i, "<image> puts a bitmap in the picture; pictures are vectors only"), false;
        if (local == "script") return fail(i, "<script> is not allowed in pictures"), false;
        if (local == "foreignObject") return fail(i, "<foreignObject> is not allowed in pictures"), false;
        // Runs before anything is dropped, so editor attributes and the attributes of dropped
        // elements must pass too.
        for (auto& a : attrs) {
            std::string an = localName(a.name);
            const std::string value = xmlDecode(a.value);
            size_t first = value.find_first_not_of(" \t\r\n");
            // An empty or blank href passes; otherwise the first character that is not white space
            // must be '#'.
            if (an == "href" && first != std::string::npos && value[first] != '#')
                return fail(i, "<" + name + "> refers to " + a.value + "; pictures may not use other files"), false;
            const std::string css = cssView(value);
            if (!urlsLocal(css) || (a.name == "style" && css.find("@import") != std::string::npos))
                return fail(i, "<" + name + "> refers to another file in " + a.name), false;
            // A font-family attribute holds only the value, so the property name is put in front
            // to give fontsOk() a declaration to find.
            if ((a.name == "font-family" || a.name == "style") && !fontsOk(a.name == "style" ? css : "font-family:" + css))
                return fail(i, "text in pictures uses font-family Andika"), false;
        }
        bool drop = skipDepth_ > 0 || local == "metadata" || editorName(name);
        if (!selfClose) {
            stack_.push_back(name);
            // Set after the push, so the depth counts the dropped element itself. A self-closing
            // tag has no content to skip and never gets here.
            if (drop && skipDepth_ == 0) skipDepth_ = stack_.size();
            // Only a style with an end tag starts the gathering, because run() checks the text and
            // clears the flag at that end tag.
            if (local == "style" && !inStyle_) {
                inStyle_ = true;
                styleAt_ = i;
                styleText_.clear();
            }
        }
        if (drop) return true;
        std::string t = "<" + name;
        for (auto& a : attrs) {
            if (editorName(a.name)) continue;
            t += " " + a.name + "=" + a.quote + a.value + a.quote;
        }
        t += selfClose ? "/>" : ">";
        emit(t);
        return true;
    }

    bool root(size_t i, std::vector<Attr>& attrs) {
        sawRoot_ = true;
        double vb[4];
        // The pointers lead into attrs and hold only until it is replaced below.
        auto find = [&](const char* n) -> Attr* {
            for (auto& a : attrs)
                if (a.name == n) return &a;
            return nullptr;
        };
        Attr* v = find("viewBox");
        if (!v) return fail(i, "the <svg> element has no viewBox (it gives the picture's size and origin in stage units)"), false;
        if (!parseViewBox(v->value, vb)) return fail(i, "viewBox \"" + v->value + "\" is not four numbers"), false;
        if (vb[2] <= 0 || vb[3] <= 0) return fail(i, "viewBox \"" + v->value + "\" has no area"), false;
        // Either may be absent, but one that is given must match the viewBox. With "0 0 800 600" a
        // width of "800" or "800px" passes, "400" and "100%" fail.
        for (const char* n : {"width", "height"}) {
            if (Attr* a = find(n)) {
                double len = 0;
                double want = n[0] == 'w' ? vb[2] : vb[3];
                if (!parseLength(a->value, len) || std::fabs(len - want) > 1e-6)
                    return fail(i, std::string(n) + " \"" + a->value + "\" differs from the viewBox's " + num(want) +
                                       " (pictures are drawn in stage units)"),
                           false;
            }
        }
        // The old sizes are taken out and new ones put last, so a second cooking yields the same
        // order; run() compares the two texts exactly.
        std::vector<Attr> kept;
        for (auto& a : attrs)
            if (a.name != "width" && a.name != "height") kept.push_back(a);
        kept.push_back({"width", num(vb[2])});
        kept.push_back({"height", num(vb[3])});
        attrs = std::move(kept);
        // The origin is the viewBox corner negated: "-50 -20 100 40" gives a picture of 100 by 40
        // with (0,0) 50 from its left edge and 20 from its top.
        r_.info = {vb[2], vb[3], -vb[0], -vb[1]};
        return true;
    }
};

} // namespace

SvgResult cookSvg(const std::string& text) {
    Scanner s(text);
    return s.run();
}

std::string rsvgParseError(const std::string& cooked) {
    GError* err = nullptr;
    RsvgHandle* h = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(cooked.data()), gsize(cooked.size()), &err);
    std::string why;
    if (!h) {
        // The message is copied before the error that owns it is freed.
        why = err && err->message ? err->message : "librsvg could not read it";
        if (err) g_error_free(err);
        return why;
    }
    g_object_unref(h);
    return why;
}

} // namespace assets
