/*
 * Loads a JSON file of named slots into memory and writes it back whole through a temporary file.
 * open() checks the names, clears leftover temporaries and calls load(), which hands the text to
 * parseText(); refused text goes to moveAside(), leaving an empty store. set() changes slots_
 * alone, after checkValue() has passed the value, and flush() turns slots_ into text and runs the
 * save steps in order. The data folder and both hooks are statics shared by every store in the
 * process.
 */
#include "runtime/LocalStore.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <stdexcept>
#include <system_error>
#include <unordered_map>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace rt {

namespace {

// Built on first use, so a setter called from another file's static initialiser still finds it
// constructed. An empty path means no override.
fs::path& dataDirOverride()
{
    static fs::path dir;
    return dir;
}

LocalStore::FaultHook& faultHook()
{
    static LocalStore::FaultHook hook;
    return hook;
}

LocalStore::TraceHook& traceHook()
{
    static LocalStore::TraceHook hook;
    return hook;
}

// flush() calls this after a step has succeeded, so a failed step leaves no entry in the trace.
void trace(LocalStore::WriteStep s, const fs::path& path, const fs::path& to = {}, std::string data = {})
{
    if (traceHook())
        traceHook()({s, path, to, std::move(data)});
}

// Deeper nesting than the limit, found without parsing (the parser and
// everything after it would recurse once per level).
bool nestsDeeperThan(const std::string& t, int limit)
{
    int depth = 0;
    bool inText = false;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (inText) {
            // The character after a backslash is skipped, so \" does not end the text, while in
            // \\" the second backslash is skipped and the quote does end it.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inText = false;
        } else if (c == '"') {
            inText = true;
        } else if (c == '[' || c == '{') {
            // With a limit of 1, "[[1]]" is refused at its second bracket, where depth becomes 2.
            if (++depth > limit)
                return true;
        } else if (c == ']' || c == '}') {
            // Stray closers can take this below zero, but the parser stops at the first of them
            // and never reaches the nesting that was undercounted.
            --depth;
        }
    }
    return false;
}

// A number too large for a double makes the JSON parser give up on the
// whole file; each such number (outside texts) is read as null instead, the
// damaged field it is, so the rest of the record is kept. Returns the
// 1-based lines of those numbers.
std::vector<std::size_t> nullOutOverflowingNumbers(std::string& t)
{
    std::vector<std::size_t> lines;
    std::string out;
    std::size_t copied = 0, line = 1;
    bool inText = false;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (c == '\n')
            ++line;
        if (inText) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inText = false;
            continue;
        }
        if (c == '"') {
            inText = true;
            continue;
        }
        if (c != '-' && (c < '0' || c > '9'))
            continue;
        // Takes every character a number could contain, well formed or not. The extra test for
        // '\0' is needed because strchr also matches the terminator of its search string.
        std::size_t end = i;
        while (end < t.size() && std::strchr("0123456789+-.eE", t[end]) && t[end] != '\0')
            ++end;
        const std::string token = t.substr(i, end - i);
        char* stop = nullptr;
        const double v = std::strtod(token.c_str(), &stop);
        // Only a token strtod reads to its end is replaced; a malformed one stays for the parser
        // to reject. In {"a":1e999} the token spans 5 to 10: the first five characters are copied,
        // "null" is added, and copying resumes at 10 with the closing brace.
        if (stop == token.c_str() + token.size() && std::isinf(v)) {
            out.append(t, copied, i - copied);
            out += "null";
            copied = end;
            lines.push_back(line);
        }
        // The loop's own ++i then lands on the first character after the token. The token holds at
        // least one character, so the scan always moves forward.
        i = end - 1;
    }
    if (!lines.empty()) {
        out.append(t, copied, std::string::npos);
        t = std::move(out);
    }
    return lines;
}

// The parser's events built into an ordered object, each object's keys
// found through an index once it has more than a few: the ordered JSON's
// own insertion searches every key before it, so one object of n keys took
// time n^2 to load. An object of more keys than the limit stops the parse.
class RecordBuilder : public nlohmann::json_sax<Json> {
public:
    Json root;
    // Set just before key() stops the parse by returning false. parseText() tests it ahead of the
    // general failure, since error has no message in this case.
    bool tooManyKeys = false;
    std::size_t errorAt = 0;
    std::string error;

    bool null() override { return put(Json(nullptr)); }
    bool boolean(bool v) override { return put(Json(v)); }
    bool number_integer(number_integer_t v) override { return put(Json(v)); }
    bool number_unsigned(number_unsigned_t v) override { return put(Json(v)); }
    bool number_float(number_float_t v, const string_t&) override { return put(Json(v)); }
    bool string(string_t& v) override { return put(Json(std::move(v))); }
    bool binary(binary_t& v) override { return put(Json::binary(std::move(v))); }
    bool start_object(std::size_t) override { return open(Json::object()); }
    bool start_array(std::size_t) override { return open(Json::array()); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }
    bool key(string_t& k) override
    {
        Open& o = open_.back();
        // Works on the vector beneath the ordered map, so a new key can be appended without the
        // search that the map's own insertion makes.
        auto& members = static_cast<Json::object_t::Container&>(o.value->get_ref<Json::object_t&>());
        // Stays equal to the member count when the key is not found, which is also the place a new
        // key will take.
        std::size_t at = members.size();
        if (o.index) {
            auto found = o.index->find(k);
            if (found != o.index->end())
                at = found->second;
        } else {
            for (std::size_t i = 0; i < members.size(); ++i)
                if (members[i].first == k) {
                    at = i;
                    break;
                }
        }
        if (at == members.size()) {
            // Tested for new keys only, so repeats do not count: the 10000th distinct key is
            // taken, the 10001st ends the parse.
            if (members.size() >= LocalStore::MAX_KEYS) {
                tooManyKeys = true;
                return false;
            }
            members.emplace_back(k, nullptr);
            if (o.index)
                o.index->emplace(k, at);
            else if (members.size() > 16) {
                // Up to 16 keys are searched one by one. The 17th builds the index over all 17,
                // itself included, and later keys are added to it as they come.
                o.index = std::make_unique<std::unordered_map<std::string, std::size_t>>();
                for (std::size_t i = 0; i < members.size(); ++i)
                    o.index->emplace(members[i].first, i);
            }
        }
        // A repeated key keeps its first place and takes the last value.
        member_ = &members[at].second;
        return true;
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) override
    {
        errorAt = position;
        error = e.what();
        return false;
    }

private:
    struct Open {
        // Points at the container inside the tree being built. It stays valid while this level is
        // open, because the parent gains no member or element until the child is closed.
        Json* value;
        std::unique_ptr<std::unordered_map<std::string, std::size_t>> index;
    };
    std::vector<Open> open_;
    // Where the value of the key just read belongs. key() takes the address after its append,
    // which may have moved the vector, and the next value uses it before another key can arrive.
    Json* member_ = nullptr;

    // Puts a value at the root, at the end of the open array or under the last key, and returns
    // its final address, which open() needs to go on filling a container in place.
    Json* place(Json&& v)
    {
        if (open_.empty()) {
            root = std::move(v);
            return &root;
        }
        Json* parent = open_.back().value;
        if (parent->is_array()) {
            parent->get_ref<Json::array_t&>().push_back(std::move(v));
            return &parent->get_ref<Json::array_t&>().back();
        }
        *member_ = std::move(v);
        return member_;
    }
    bool put(Json&& v)
    {
        place(std::move(v));
        return true;
    }
    bool open(Json&& v)
    {
        // The container is placed while still empty and filled through the pointer, so a finished
        // subtree is never moved into its parent.
        open_.push_back({place(std::move(v)), nullptr});
        return true;
    }
    bool close()
    {
        open_.pop_back();
        return true;
    }
};

// One field a line under each slot, each field's value on its line in the
// compact form: indentation never grows with the nesting.
std::string storeText(const Json& slots)
{
    if (slots.empty())
        return "{}\n";
    std::string out = "{\n";
    for (auto s = slots.begin(); s != slots.end(); ++s) {
        // Keys go through dump() as well, which quotes and escapes them. It throws on bad UTF-8,
        // and flush() turns that into a failed save.
        out += "\t" + Json(s.key()).dump() + ": ";
        if (s.value().empty()) {
            out += s.value().dump();
        } else {
            out += "{\n";
            for (auto f = s.value().begin(); f != s.value().end(); ++f) {
                out += "\t\t" + Json(f.key()).dump() + ": " + f.value().dump();
                // JSON allows no comma after the last member. A slot "s" with a = 1 and b = [2]
                // gives the field lines "a": 1, and "b": [2], the second without a comma.
                out += std::next(f) == s.value().end() ? "\n" : ",\n";
            }
            out += "\t}";
        }
        out += std::next(s) == slots.end() ? "\n" : ",\n";
    }
    return out + "}\n";
}

// Files already reported as unreadable, so a run says so once.
bool firstReportOf(const fs::path& file)
{
    // Compared as path text and kept for the life of the process, so opening the same locked file
    // again sets lockedOut_ but prints nothing.
    static std::vector<std::string> told;
    if (std::find(told.begin(), told.end(), file.string()) != told.end())
        return false;
    told.push_back(file.string());
    return true;
}

// Each phrase completes "failed while ..." in the message built by fail().
const char* stepName(LocalStore::WriteStep s)
{
    switch (s) {
    case LocalStore::WriteStep::Open: return "creating the temporary file";
    case LocalStore::WriteStep::Write: return "writing the temporary file";
    case LocalStore::WriteStep::Sync: return "flushing the temporary file to disk";
    case LocalStore::WriteStep::Close: return "closing the temporary file";
    case LocalStore::WriteStep::Rename: return "replacing the store file";
    case LocalStore::WriteStep::SyncDir: return "flushing the folder to disk";
    }
    return "?";
}

// Runs one step of a save unless the fault hook fails it; returns 0 or the
// step's errno.
template <class Op>
int attempt(LocalStore::WriteStep s, Op&& op)
{
    // A non-zero answer skips the operation entirely: ENOSPC at Write leaves the temporary file
    // created but empty, and flush() then removes it.
    if (faultHook())
        if (int e = faultHook()(s))
            return e;
    // Cleared so that an operation failing without setting errno, such as a write of zero bytes,
    // is reported as EIO and not under an older error.
    errno = 0;
    if (op())
        return 0;
    return errno ? errno : EIO;
}

bool nameOk(const std::string& n)
{
    if (n.empty() || n.size() > 64)
        return false;
    // Plain ASCII ranges, so the locale has no say. With neither '.' nor '/' allowed, a name
    // cannot be ".." or contain a path separator.
    for (char c : n)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
            return false;
    return true;
}

// The text's own validity check: dumping a string throws on bad UTF-8.
void checkText(const std::string& s, const std::string& where)
{
    try {
        (void)Json(s).dump();
    } catch (const Json::type_error& e) {
        throw std::invalid_argument("store value at " + where + ": text is not valid UTF-8 (" + e.what() + ")");
    }
}

// Refuses what the JSON file could not bring back unchanged.
void checkValue(const Json& v, const std::string& where, int depth = 1)
{
    // depth is the level v itself stands on, and only containers count. A record passed in at
    // level 2 may therefore be a chain of 255 containers, itself included, ending at level 256,
    // the same limit parseText() applies to the whole file.
    if ((v.is_object() || v.is_array()) && depth > LocalStore::MAX_DEPTH)
        throw std::invalid_argument("store value at " + where + ": nested deeper than " +
                                    std::to_string(LocalStore::MAX_DEPTH) + " levels");
    switch (v.type()) {
    case Json::value_t::number_float:
        // dump() writes NaN and infinities as null, so they would come back as a different value.
        if (!std::isfinite(v.get<double>()))
            throw std::invalid_argument("store value at " + where + ": " + std::to_string(v.get<double>()) +
                                        " is not a finite number");
        break;
    case Json::value_t::binary:
        throw std::invalid_argument("store value at " + where + ": binary values cannot be stored");
    case Json::value_t::string:
        checkText(v.get_ref<const std::string&>(), where);
        break;
    case Json::value_t::object:
        // The same limit as in RecordBuilder::key(); a larger object would be saved and then
        // refused at the next load.
        if (v.size() > LocalStore::MAX_KEYS)
            throw std::invalid_argument("store value at " + where + ": an object of more than " +
                                        std::to_string(LocalStore::MAX_KEYS) + " keys");
        for (auto it = v.begin(); it != v.end(); ++it) {
            std::string at = where + "/" + it.key();
            checkText(it.key(), at);
            checkValue(it.value(), at, depth + 1);
        }
        break;
    case Json::value_t::array:
        for (std::size_t i = 0; i < v.size(); ++i)
            checkValue(v[i], where + "/" + std::to_string(i), depth + 1);
        break;
    default:
        break;
    }
}

} // namespace

std::string timestamp()
{
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    // The result is 15 characters long. It resolves to one second, so two moves within a second
    // get the same stamp; moveAside() adds a number to tell them apart.
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Renames without ever replacing an existing file; false with errno EEXIST
// when the target is taken.
bool renameNoReplace(const fs::path& from, const fs::path& to)
{
#ifdef RENAME_NOREPLACE
    // The kernel checks the target and renames in one step, so nothing can take the name in
    // between.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // These two errors mean the flag or the call is not supported, and the code falls through to
    // the check below. Any other error, EEXIST among them, is the final answer.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
#endif
    // The filesystem cannot refuse for us; check first (one app, one writer).
    struct stat st;
    // lstat does not follow links, so a dangling symbolic link also counts as a taken name.
    if (::lstat(to.c_str(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

void LocalStore::setDataDir(fs::path dir) { dataDirOverride() = std::move(dir); }

fs::path LocalStore::dataDir()
{
    if (!dataDirOverride().empty())
        return dataDirOverride();
    // Relative values are to be ignored, as the XDG rules say.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return fs::path(xdg) / "numberpond";
    // An empty HOME counts as unset; the user database is asked next, and the current folder is
    // the last resort.
    fs::path home;
    if (const char* h = std::getenv("HOME"); h && h[0])
        home = h;
    else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir)
        home = pw->pw_dir;
    else
        home = fs::current_path();
    return home / ".local" / "share" / "numberpond";
}

void LocalStore::setFaultHook(FaultHook hook) { faultHook() = std::move(hook); }
void LocalStore::setTraceHook(TraceHook hook) { traceHook() = std::move(hook); }

LocalStore::LocalStore(std::string name, fs::path file) : name_(std::move(name)), file_(std::move(file)) {}

bool LocalStore::validName(const std::string& name) { return nameOk(name); }

LocalStore LocalStore::open(const std::string& name) { return open(name, ""); }

LocalStore LocalStore::open(const std::string& name, const std::string& folder)
{
    if (!nameOk(name))
        throw std::invalid_argument("store name \"" + name +
                                    "\" is not allowed: use 1 to 64 letters, digits, '_' or '-'");
    if (!folder.empty() && !nameOk(folder))
        throw std::invalid_argument("store folder \"" + folder +
                                    "\" is not allowed: use 1 to 64 letters, digits, '_' or '-'");
    // Both names have passed the check by now. Store "a" in folder "b" lies at b/a.json under the
    // data folder.
    LocalStore s(name, (folder.empty() ? dataDir() : dataDir() / folder) / (name + ".json"));
    s.removeStaleTemps();
    s.load();
    return s;
}

const Json* LocalStore::get(const std::string& slot) const
{
    auto it = slots_.find(slot);
    // Dereferencing the iterator of a JSON object gives the value, not a pair of key and value, so
    // this is the address of the record inside slots_.
    return it == slots_.end() ? nullptr : &*it;
}

void LocalStore::set(const std::string& slot, Json value)
{
    std::string where = "\"" + name_ + "\"/" + slot;
    // Every check comes before the assignment, so a throw leaves the slot with its former record.
    // Places read like "name"/slot/field/0.
    checkText(slot, where);
    if (!value.is_object())
        throw std::invalid_argument("store value at " + where + ": a slot holds a record, not a " +
                                    value.type_name());
    checkValue(value, where, 2); // the file's object of slots is the first level
    slots_[slot] = std::move(value);
}

void LocalStore::load()
{
    // Non-blocking, so a FIFO in its place cannot hold up the start.
    int fd = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        // ENOTDIR means a part of the path is not a folder; like a missing file, it gives an empty
        // store.
        if (errno == ENOENT || errno == ENOTDIR)
            return; // first run; a save makes the folder or reports why not
        if (errno == EACCES || errno == EPERM) {
            // Not ours to judge or replace: play on without saving.
            lockedOut_ = true;
            if (firstReportOf(file_))
                std::cerr << "store file " << file_.string() << " cannot be read (" << std::strerror(errno)
                          << "); leaving it as it is: progress will not be saved in this run\n";
            return;
        }
        // The error text is made before moveAside() runs, as the calls in there change errno.
        moveAside(std::string("cannot be read (") + std::strerror(errno) + ")");
        return;
    }
    struct stat st;
    // Asks about the open descriptor and not the path, so the file judged is the file read. A
    // folder opens read-only without error and is turned away here.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        moveAside("is not a regular file");
        return;
    }
    std::string text;
    char buf[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            // Kept because close may overwrite errno.
            int err = errno;
            ::close(fd);
            moveAside(std::string("cannot be read (") + std::strerror(err) + ")");
            return;
        }
        if (n == 0)
            break;
        text.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);

    // Parsed into a local first, so slots_ receives nothing but an accepted document.
    Json doc;
    std::string why, notes;
    if (!parseText(text, doc, why, &notes)) {
        moveAside(why);
        return;
    }
    // Each note ends in a newline, so the loop prints one per turn and stops when none is left.
    for (std::size_t at = 0, end; (end = notes.find('\n', at)) != std::string::npos; at = end + 1)
        std::cerr << "store file " << file_.string() << " " << notes.substr(at, end - at) << "\n";
    slots_ = std::move(doc);
}

bool LocalStore::parseText(const std::string& text, Json& slots, std::string& why, std::string* notes)
{
    // Must come before the parse, which would recurse through the nesting.
    if (nestsDeeperThan(text, MAX_DEPTH)) {
        why = "nests deeper than " + std::to_string(MAX_DEPTH) + " levels";
        return false;
    }
    std::string t = text;
    // Works on the copy; no replacement contains a line break, so line numbers still match the
    // caller's text.
    const std::vector<std::size_t> overflowing = nullOutOverflowingNumbers(t);
    RecordBuilder b;
    bool parsed = false;
    try {
        parsed = Json::sax_parse(t, &b);
    } catch (const Json::exception& e) {
        b.error = e.what(); // the builder's own values (a text of bad UTF-8 cannot get here)
    }
    if (b.tooManyKeys) {
        why = "has an object of more than " + std::to_string(MAX_KEYS) + " keys";
        return false;
    }
    if (!parsed) {
        why = text.empty() ? std::string("is empty") : std::string("is not valid JSON (") + b.error + ")";
        return false;
    }
    Json& doc = b.root;
    if (!doc.is_object()) {
        why = std::string("holds a ") + doc.type_name() + " at the top, not an object of slots";
        return false;
    }
    // storeText() walks each slot's fields by key, so a slot holding anything but an object has to
    // be refused here.
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (!it.value().is_object()) {
            why = "has slot \"" + it.key() + "\" holding a " + it.value().type_name() + ", not a record";
            return false;
        }
    if (notes)
        for (std::size_t line : overflowing)
            *notes += "has a number at line " + std::to_string(line) +
                      " too large to be read: it reads as damaged (the field's default), the rest as it stands\n";
    // The only place slots is assigned: a refusal leaves the caller's value as it was.
    slots = std::move(doc);
    return true;
}

std::string LocalStore::writeText(const Json& slots) { return storeText(slots); }

void LocalStore::moveAside(const std::string& why)
{
    // Done first, so the store is empty whether or not the file can be moved.
    slots_ = Json::object();
    if (lockedOut_)
        return;
    const std::string base = file_.string() + ".damaged-" + timestamp();
    fs::path target = base;
    int err = 0;
    // Tries the plain name, then -2, -3 and so on up to -1000, and only while the name is taken;
    // any other error ends the loop at once.
    for (int n = 2;; ++n) {
        if (renameNoReplace(file_, target)) {
            std::cerr << "store file " << file_.string() << " " << why << "; moved it aside to "
                      << target.string() << " and starting with an empty store\n";
            return;
        }
        err = errno;
        if (err != EEXIST || n > 1000)
            break;
        target = base + "-" + std::to_string(n);
    }
    std::cerr << "store file " << file_.string() << " " << why << "; could not move it aside ("
              << std::strerror(err) << "), starting with an empty store; the next save replaces it\n";
}

// A save killed midway leaves its temp file behind; those of processes that
// are gone are removed. Another live process's save is left alone.
void LocalStore::removeStaleTemps() const
{
    const std::string prefix = name_ + ".json.tmp-";
    std::error_code ec;
    // With ec, a folder that does not exist yet gives an empty range instead of an exception.
    for (const auto& e : fs::directory_iterator(file_.parent_path(), ec)) {
        const std::string fn = e.path().filename().string();
        if (fn.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string digits = fn.substr(prefix.size());
        // Nine digits at most keep the number within a 32-bit pid_t and stol from throwing.
        if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        pid_t pid = static_cast<pid_t>(std::stol(digits));
        // Signal 0 only probes. ESRCH means no such process, while EPERM means it exists under
        // another user, so its file stays. A file with our own number was left by an earlier
        // process that had the same one.
        bool gone = pid == ::getpid() || (::kill(pid, 0) != 0 && errno == ESRCH);
        if (gone)
            fs::remove(e.path(), ec);
    }
}

// Returns false in every case, so a caller can report and leave in one statement.
bool LocalStore::fail(const std::string& what, int err)
{
    error_ = "saving store file " + file_.string() + " failed while " + what + ": " + std::strerror(err);
    errno_ = err;
    std::cerr << error_ << "\n";
    return false;
}

bool LocalStore::flush()
{
    // Reset first: the locked-out and serialising failures have no system error and leave it 0.
    errno_ = 0;
    if (lockedOut_) {
        error_ = "not saving store file " + file_.string() + ": it could not be read, so it is left as it is";
        return false;
    }
    // The whole text is built before the disk is touched, so a value that cannot be written leaves
    // the old file alone.
    std::string text;
    try {
        text = storeText(slots_);
    } catch (const Json::exception& e) {
        error_ = "saving store file " + file_.string() + " failed: " + e.what();
        std::cerr << error_ << "\n";
        return false;
    }

    const fs::path dir = file_.parent_path();
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec)
        return fail("creating the folder " + dir.string(), ec.value());

    // In the same folder as the store file, because rename cannot cross filesystems. The process
    // number at the end is what removeStaleTemps() reads back.
    const fs::path tmp = dir / (name_ + ".json.tmp-" + std::to_string(::getpid()));
    int fd = -1;
    // The way out for a step that fails up to the rename: closes the descriptor if still open,
    // removes the temporary file and reports. err is passed by value, so the cleanup calls cannot
    // change it.
    auto abandon = [&](WriteStep s, int err) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(tmp.c_str());
        return fail(stepName(s), err);
    };

    if (int e = attempt(WriteStep::Open, [&] {
            // O_TRUNC empties a leftover of the same name, so no old bytes can trail the new text.
            fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            return fd >= 0;
        }))
        return abandon(WriteStep::Open, e);
    trace(WriteStep::Open, tmp);

    if (int e = attempt(WriteStep::Write, [&] {
            const char* p = text.data();
            std::size_t left = text.size();
            while (left > 0) {
                // A write may take only part: if 6 of 10 bytes go out, p moves on by 6 and the
                // loop tries the remaining 4.
                ssize_t n = ::write(fd, p, left);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    return false;
                p += n;
                left -= static_cast<std::size_t>(n);
            }
            return true;
        }))
        return abandon(WriteStep::Write, e);
    trace(WriteStep::Write, tmp, {}, text);

    // Has to precede the rename; otherwise a crash could leave the store's name on a file whose
    // data never reached the disk.
    if (int e = attempt(WriteStep::Sync, [&] { return ::fsync(fd) == 0; }))
        return abandon(WriteStep::Sync, e);
    trace(WriteStep::Sync, tmp);

    if (int e = attempt(WriteStep::Close, [&] {
            int r = ::close(fd);
            // Keeps abandon() from closing the number a second time. When the fault hook fails
            // this step, the lambda has not run, fd is still set and abandon() closes it.
            fd = -1; // closed even when close reports an error
            return r == 0;
        }))
        return abandon(WriteStep::Close, e);
    trace(WriteStep::Close, tmp);

    if (int e = attempt(WriteStep::Rename, [&] { return ::rename(tmp.c_str(), file_.c_str()) == 0; }))
        return abandon(WriteStep::Rename, e);
    trace(WriteStep::Rename, tmp, file_);

    // From here the file holds the new record; only its durability is open.
    if (int e = attempt(WriteStep::SyncDir, [&] {
            // The rename is a change to the folder, so the folder itself must be synced for it to
            // last through a crash. A failure goes to fail() directly, since the temporary name is
            // already gone.
            int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (dfd < 0)
                return false;
            bool ok = ::fsync(dfd) == 0;
            // Saved across close, so attempt() reports the error of fsync.
            int err = errno;
            ::close(dfd);
            errno = err;
            return ok;
        }))
        return fail(stepName(WriteStep::SyncDir), e);
    trace(WriteStep::SyncDir, dir);

    // An earlier save's message stays readable until a save succeeds completely.
    error_.clear();
    return true;
}

} // namespace rt
