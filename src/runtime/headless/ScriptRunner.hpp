#pragma once
// Automation scripts against the real app: real hit testing, virtual time.
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "runtime/Runtime.hpp"
#include "runtime/Sound.hpp"

namespace rt {

// What the script reaches beyond the display tree; each hook is optional,
// and a command whose hook is missing fails with a clear message.
struct ScriptHooks {
    std::function<Json()> record;
    // Writes the stage as a PNG at w x h; returns an error text or "".
    std::function<std::string(const std::string& file, int w, int h)> screenshot;
    std::function<std::vector<SoundStart>()> soundLog; // every start so far, oldest first
};

class ScriptRunner {
public:
    ScriptRunner(Runtime& rt, ScriptHooks hooks, std::ostream& out, std::ostream& err);

    // Runs a whole script; false at the first failed line (reported on err).
    bool runFile(const std::string& path);
    bool runText(const std::string& text, const std::string& source = "script");
    // One command; false when it failed (the reason is in lastError()).
    bool runLine(const std::string& line);

    const std::string& lastError() const { return error_; }
    bool quit() const { return quit_; }
    void setOutputSize(int w, int h) { outW_ = w; outH_ = h; }

    // PATH lookup: names separated by '/', matched along the ancestor chain
    // with gaps allowed; the topmost visible match wins.
    ObjPtr find(const std::string& path) const;
    // A stage point where a tap reaches the object, or an error.
    bool tapPoint(const DisplayObject& o, Point& p, std::string& why) const;
    std::string dumpTree(const DisplayObject& root) const;
    static std::string describe(const DisplayObject& o);
    // A property as the script sees it; false when PROP is unknown.
    static bool readProp(const DisplayObject& o, const std::string& prop, std::string& out);

private:
    Runtime& rt_;
    ScriptHooks hooks_;
    std::ostream& out_;
    std::ostream& err_;
    std::string error_;
    bool quit_ = false;
    size_t soundsSeen_ = 0;
    int outW_ = 1024, outH_ = 768;

    bool fail(const std::string& msg) {
        error_ = msg;
        return false;
    }
    bool cmdTap(const std::vector<std::string>& a, bool press);
    bool cmdDrag(const std::vector<std::string>& a);
    bool cmdKey(const std::vector<std::string>& a);
    bool cmdExpect(const std::vector<std::string>& a, const std::string& rest);
    bool cmdExpectRecord(const std::vector<std::string>& a, const std::string& rest);
    bool cmdExpectNoRecord(const std::vector<std::string>& a);
    bool cmdExpectSound(const std::vector<std::string>& a);
    bool cmdExpectPlatform(const std::vector<std::string>& a);
    bool needObj(const std::string& path, ObjPtr& o);
};

} // namespace rt
