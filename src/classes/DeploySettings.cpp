#include "classes/DeploySettings.hpp"

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>


namespace classes {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isUpperOrDigit(char c) { return (c >= 'A' && c <= 'Z') || isDigit(c); }
bool isAlnum(char c) { return isUpperOrDigit(c) || (c >= 'a' && c <= 'z'); }
// Tests the half-open range from..to, so to may equal the size but not exceed it.
bool allOf(const std::string& s, size_t from, size_t to, bool (*ok)(char)) {
    for (size_t i = from; i < to; ++i)
        if (!ok(s[i])) return false;
    return true;
}

// The forms, checked by hand: no regular expression engine, so no length of
// text can exhaust the stack, and every check is one pass.
bool isKey(const std::string& s) { return s.empty() || (s.size() == 20 && allOf(s, 0, 20, isUpperOrDigit)); }
bool isShareId(const std::string& s) { return !s.empty() && s.size() <= 20 && allOf(s, 0, s.size(), isDigit); }
bool isStageScale(const std::string& s) { return s == "stretch" || s == "fit"; }
bool isFocusMarker(const std::string& s) { return s == "always" || s == "after-key"; }

// Dot-separated labels of letters, digits and inner hyphens.
bool isHost(const std::string& s, size_t from, size_t to) {
    if (from >= to || to - from > 253) return false;
    size_t start = from;
    // i runs up to and including to, so the end closes the last label as a dot would: a.b-c.com
    // closes labels at 1, 5 and 9. In a..b the second dot finds i == start, an empty label, and
    // fails.
    for (size_t i = from; i <= to; ++i) {
        if (i < to && s[i] != '.') continue;
        if (i == start || i - start > 63 || s[start] == '-' || s[i - 1] == '-') return false;
        for (size_t k = start; k < i; ++k)
            if (!isAlnum(s[k]) && s[k] != '-') return false;
        start = i + 1;
    }
    return true;
}
// The whole-text overload has the signature that take() in loadText() expects of a form; empty
// text is refused.
bool isHost(const std::string& s) { return isHost(s, 0, s.size()); }

// http(s)://host[:port][/path][?query]#android
bool isMoreGamesUrl(const std::string& s) {
    const std::string tail = "#android";
    if (s.size() > 2048 || s.size() < tail.size() || s.compare(s.size() - tail.size(), tail.size(), tail) != 0)
        return false;
    size_t end = s.size() - tail.size(), i;
    if (s.rfind("https://", 0) == 0) i = 8;
    else if (s.rfind("http://", 0) == 0) i = 7;
    else return false;
    size_t hostEnd = i;
    while (hostEnd < end && s[hostEnd] != ':' && s[hostEnd] != '/' && s[hostEnd] != '?') ++hostEnd;
    if (!isHost(s, i, hostEnd)) return false;
    i = hostEnd;
    if (i < end && s[i] == ':') {
        // p marks the first digit after the colon; one to five digits must follow.
        size_t p = ++i;
        while (i < end && isDigit(s[i])) ++i;
        if (i == p || i - p > 5) return false;
    }
    auto pathChar = [](char c) { return isAlnum(c) || std::string("._~%/+-").find(c) != std::string::npos; };
    auto queryChar = [](char c) { return isAlnum(c) || std::string("._~%&=+-").find(c) != std::string::npos; };
    if (i < end && s[i] == '/')
        while (i < end && pathChar(s[i])) ++i;
    if (i < end && s[i] == '?')
        for (++i; i < end && queryChar(s[i]);) ++i;
    return i == end;
}

// The top-level settings as the parser meets them: texts kept, anything
// else remembered by its kind only. Nothing read is ever put in a message.
struct Reader : nlohmann::json_sax<nlohmann::json> {
    struct Value {
        bool isText = false;
        std::string text;
        bool isBool = false, flag = false;
    };
    std::map<std::string, Value> values;
    std::string name;      // the last setting named at the top
    int depth = 0;
    bool topIsObject = false, started = false;
    size_t errorAt = 0;
    bool failed = false;

    // Records a value only at depth 1, directly inside the top object. A setting named twice keeps
    // its last value, as the entry is replaced whole.
    bool top(bool isText, const std::string& text = {}) {
        if (!started) started = true; // a lone value at the top: not an object
        else if (depth == 1) values[name] = {isText, isText ? text : std::string()};
        return true;
    }
    bool null() override { return top(false); }
    bool boolean(bool v) override {
        top(false);
        // top() has just reset the entry, so the switch value must be set after it.
        if (started && depth == 1) values[name].isBool = true, values[name].flag = v;
        return true;
    }
    bool number_integer(number_integer_t) override { return top(false); }
    bool number_unsigned(number_unsigned_t) override { return top(false); }
    bool number_float(number_float_t, const string_t&) override { return top(false); }
    bool string(string_t& v) override { return top(true, v); }
    bool binary(binary_t&) override { return top(false); }
    bool start_object(std::size_t) override {
        if (!started) topIsObject = true;
        // Called before depth grows, so a nested object counts as a non-text value of its own
        // setting. In {"SHARE_ID": {"x": "1"}} SHARE_ID is recorded as not text, and x at depth 2
        // is ignored.
        top(false);
        ++depth;
        return true;
    }
    bool key(string_t& k) override {
        if (depth == 1) name = k;
        return true;
    }
    bool end_object() override {
        --depth;
        return true;
    }
    bool start_array(std::size_t) override {
        top(false);
        ++depth;
        return true;
    }
    bool end_array() override {
        --depth;
        return true;
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override {
        failed = true;
        errorAt = position;
        // Returning false ends the parse without an exception; loadText() looks at failed instead.
        return false;
    }
};

// "line L, column C" of a byte offset.
std::string where(const std::string& text, size_t at) {
    size_t line = 1, col = 1;
    for (size_t i = 0; i < at && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

// Only these names are ever put in a message: anything else read where a
// name goes (a key pasted there) is not.
bool isKnownSetting(const std::string& name) {
    for (const char* k : {"ANALYTICS_KEY", "MORE_GAMES_URL", "REVIEW_LINK_HOST", "SHARE_ID", "STAGE_SCALE",
                          "PARENTAL_GATE", "SPEAK_ON_FOCUS", "KIOSK", "REMOTE_EVERYWHERE", "FOCUS_MARKER"})
        if (name == k) return true;
    return false;
}

// Where a setting's name stands in the file, for the message.
std::string whereSetting(const std::string& text, const std::string& name) {
    // Takes the first quoted occurrence. A name spelt with JSON escapes is not found, and the
    // message then goes without a place.
    size_t at = text.find("\"" + name + "\"");
    return at == std::string::npos ? std::string() : " (" + where(text, at) + ")";
}

} // namespace

bool DeploySettings::load(const std::string& file, DeploySettings& into, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::error_code ec;
        if (!std::filesystem::exists(file, ec) && !ec) return true; // the defaults stand
        // There but unreadable: what it asks is unknown, so the gate is on.
        into.parentalGate = true;
        if (error) *error += (error->empty() ? "" : "\n") + file + ": cannot be read; every setting keeps its default and the grown-ups' gate is on";
        return false;
    }
    std::ostringstream buf;
    buf << in.rdbuf();
    return loadText(buf.str(), file, into, error);
}

bool DeploySettings::loadText(const std::string& text, const std::string& file, DeploySettings& s, std::string* error) {
    auto report = [&](const std::string& msg) {
        if (error) *error += (error->empty() ? "" : "\n") + file + ": " + msg;
    };
    Reader r;
    nlohmann::json::sax_parse(text, &r);
    // A file that cannot be read as settings may have been meant to turn the
    // gate on: it fails closed, with the links behind the gate.
    if (r.failed) {
        std::string at = where(text, r.errorAt == 0 ? 0 : r.errorAt - 1);
        report("not JSON at " + at + (isKnownSetting(r.name) ? ", in or after the setting " + r.name : "") +
               "; every setting keeps its default and the grown-ups' gate is on");
        s.parentalGate = true;
        return false;
    }
    if (!r.topIsObject) {
        report("is not an object of settings; every setting keeps its default and the grown-ups' gate is on");
        s.parentalGate = true;
        return false;
    }
    bool ok = true;
    auto take = [&](const char* name, bool (*form)(const std::string&), std::string& into) {
        auto it = r.values.find(name);
        if (it == r.values.end()) return;
        if (!it->second.isText || !form(it->second.text)) {
            report(std::string(name) + whereSetting(text, name) + " is not of the expected form; its default stays");
            ok = false;
            return;
        }
        into = it->second.text;
    };
    take("ANALYTICS_KEY", isKey, s.analyticsKey);
    take("MORE_GAMES_URL", isMoreGamesUrl, s.moreGamesUrl);
    take("REVIEW_LINK_HOST", isHost, s.reviewLinkHost);
    take("SHARE_ID", isShareId, s.shareId);
    take("STAGE_SCALE", isStageScale, s.stageScale);
    take("FOCUS_MARKER", isFocusMarker, s.focusMarker);
    // A switch: "on" or "off", or a JSON true or false. One present but not
    // understood takes `unclear`: the gate then stays on, never open.
    auto flag = [&](const char* name, bool& into, bool unclear) {
        auto it = r.values.find(name);
        if (it == r.values.end()) return;
        const auto& v = it->second;
        if (v.isBool) into = v.flag;
        else if (v.isText && (v.text == "on" || v.text == "off")) into = v.text == "on";
        else {
            into = unclear;
            report(std::string(name) + whereSetting(text, name) + " is not of the expected form; " +
                   (!unclear ? "its default stays" : std::string(name) == "KIOSK" ? "kiosk mode is on" : "the grown-ups' gate is on"));
            ok = false;
        }
    };
    flag("PARENTAL_GATE", s.parentalGate, true);
    flag("SPEAK_ON_FOCUS", s.speakOnFocus, s.speakOnFocus);
    flag("REMOTE_EVERYWHERE", s.remoteEverywhere, s.remoteEverywhere);
    // Asked for but not understood: kept locked, the gate lets a grown-up out.
    flag("KIOSK", s.kiosk, true);
    return ok;
}

} // namespace classes
