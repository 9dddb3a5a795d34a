#pragma once
// A problem found in asset data, with the place it was found: the file and
// line, the clip or picture it belongs to and the statement or field.
#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace assets {

struct SourcePos {
    std::string file; // as it should be shown to a person
    int line = 0;     // 0: the file as a whole
};

struct Problem {
    SourcePos pos;
    std::string subject; // `clip "score"`, `picture "lobby.bg"`, or empty
    std::string field;   // `place "gold_mcO"`, `label "getBtn"`, `frames`, ...
    std::string detail;

    // FILE:LINE: SUBJECT: FIELD: DETAIL (parts that are empty are left out)
    std::string message() const {
        std::string m = pos.file;
        if (pos.line > 0) m += ":" + std::to_string(pos.line);
        if (!m.empty()) m += ": ";
        if (!subject.empty()) m += subject + ": ";
        if (!field.empty()) m += field + ": ";
        return m + detail;
    }
};

// Collects problems so one run reports all of them, not just the first.
class Problems {
public:
    void add(Problem p) { list_.push_back(std::move(p)); }
    void add(SourcePos pos, std::string subject, std::string field, std::string detail) {
        list_.push_back({std::move(pos), std::move(subject), std::move(field), std::move(detail)});
    }
    bool empty() const { return list_.empty(); }
    size_t size() const { return list_.size(); }
    const std::vector<Problem>& list() const { return list_; }
    // In file and line order, so a file's problems read top to bottom.
    std::string text(size_t max = 50) const {
        std::vector<const Problem*> v;
        for (auto& p : list_) v.push_back(&p);
        std::stable_sort(v.begin(), v.end(), [](const Problem* a, const Problem* b) {
            return a->pos.file != b->pos.file ? a->pos.file < b->pos.file : a->pos.line < b->pos.line;
        });
        std::string s;
        for (size_t i = 0; i < v.size() && i < max; ++i) s += v[i]->message() + "\n";
        if (list_.size() > max) s += "... and " + std::to_string(list_.size() - max) + " more\n";
        return s;
    }

private:
    std::vector<Problem> list_;
};

// Thrown when the library cannot be used; what() lists every problem.
class AssetError : public std::runtime_error {
public:
    explicit AssetError(const Problems& p) : std::runtime_error(p.text()), problems_(p.list()) {}
    explicit AssetError(Problem p) : std::runtime_error(p.message()), problems_{std::move(p)} {}
    const std::vector<Problem>& problems() const { return problems_; }

private:
    std::vector<Problem> problems_;
};

inline std::string quote(const std::string& s) { return "\"" + s + "\""; }
inline std::string clipSubject(const std::string& name) { return "clip " + quote(name); }
inline std::string pictureSubject(const std::string& name) { return "picture " + quote(name); }

} // namespace assets
