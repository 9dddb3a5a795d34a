/*
 * Holds the children in memory and keeps the stored list and the record files in step with them.
 * load() comes first: it reads the list, compares it with the folders in the data folder, repairs
 * differences and works out the next number for add() to give. Changes edit _children and then
 * write the whole list through writeList(); add() and remove() also create or move record files,
 * in an order load() can pick up from after a stop. Once there is a second child,
 * moveTopIntoFolder() takes the first record out of the data folder itself.
 */
#include "classes/Family.hpp"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <set>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "runtime/LocalStore.hpp"

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace classes {

namespace {

// One hook shared by every Family, built on first use so that it exists whenever it is asked for.
std::function<void(Family::Step)>& stepHook() {
    static std::function<void(Family::Step)> hook;
    return hook;
}

void stepDone(Family::Step s) {
    if (stepHook()) stepHook()(s);
}

const std::string kRecordFile = std::string(Family::RECORD) + ".json";
// The highest number accepted from a folder name or a stored entry; it keeps the conversions to
// int in range.
constexpr int kMostId = 99999;

// lstat does not follow links, so a symbolic link with a record's name does not count as a record.
bool isFile(const fs::path& p) {
    struct stat st;
    return ::lstat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The folder's own entry on disk, so a rename in it outlives a power cut.
void syncDir(const fs::path& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Best effort: a folder that cannot be opened is left unsynced, and the caller is not told.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The number in a folder name "child12" (with "rest" after it when given),
// or 0 when the name is not one of ours.
int folderId(const std::string& name, std::string* rest = nullptr) {
    if (name.compare(0, 5, "child") != 0) return 0;
    size_t i = 5;
    long v = 0;
    while (i < name.size() && name[i] >= '0' && name[i] <= '9' && v <= kMostId) v = v * 10 + (name[i++] - '0');
    // "child12" gives 12; "child", "child07" and "child100000" give 0. A leading zero is refused
    // so that a number has one folder name only. The loop above stops once v passes kMostId, so a
    // long run of digits cannot overflow.
    if (i == 5 || name[5] == '0' || v > kMostId) return 0;
    // With rest, "child3.removed-x" gives 3 and hands back ".removed-x"; without it, the same name
    // gives 0.
    if (rest) *rest = name.substr(i);
    else if (i != name.size()) return 0;
    return int(v);
}

} // namespace

void Family::setStepHook(std::function<void(Step)> hook) { stepHook() = std::move(hook); }

void Family::fail(const std::string& why) {
    _error = why;
    std::cerr << "numberpond: " << why << "\n";
}

// The pointer leads into _children, so it must not be kept across load(), add() or remove(). Null
// when no child has the number.
const Child* Family::child(int id) const {
    for (const auto& c : _children)
        if (c.id == id) return &c;
    return nullptr;
}

int Family::freePicture() const {
    for (int p = 1; p <= PICTURES; ++p)
        if (std::none_of(_children.begin(), _children.end(), [&](const Child& c) { return c.picture == p; })) return p;
    return 1;
}

// Walks the text one UTF-8 character at a time. kept counts characters, not bytes, so an accented
// letter costs one of NAME_MOST. A character that is not allowed is dropped without a gap: "a1b"
// becomes "ab".
std::string Family::cleanName(const std::string& name) {
    std::string out;
    size_t kept = 0;
    bool space = false;
    for (size_t i = 0; i < name.size() && kept < NAME_MOST;) {
        const unsigned char c = (unsigned char)name[i];
        size_t len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        bool whole = len > 0 && i + len <= name.size();
        for (size_t k = 1; whole && k < len; ++k) whole = ((unsigned char)name[i + k] & 0xC0) == 0x80;
        if (!whole) { // a broken byte is dropped, the rest read on
            ++i;
            continue;
        }
        if (c == ' ') {
            // A space is only noted here and written once a letter follows, which drops leading
            // and trailing spaces and joins runs into one.
            space = !out.empty();
        } else if (std::isalpha(c) || c == '-' || c == '\'' || (len > 1 && !(c == 0xC2 && (unsigned char)name[i + 1] < 0xC0))) {
            // Letters of any script pass (above U+00BF); controls and signs do not.
            if (space && kept + 2 > NAME_MOST) break;
            // With 13 kept, a space and a letter would make 15, over the 14 allowed, so the check
            // above ends the name rather than leave a space last.
            if (space) {
                out += ' ';
                ++kept;
            }
            space = false;
            out.append(name, i, len);
            ++kept;
        }
        i += len;
    }
    return out;
}

// The order matters: the list, then the folders, then a default child if the list gave none, then
// the repairs, and the next number last, when all numbers in use are known.
void Family::load() {
    _children.clear();
    _error.clear();
    const fs::path dir = rt::LocalStore::dataDir();
    auto store = rt::LocalStore::open(STORE);
    bool changed = false;
    std::set<int> ids;
    if (const Json* s = store.get("children")) {
        auto list = s->find("list");
        if (list == s->end() || !list->is_array()) {
            std::cerr << "numberpond: the list of children in " << store.file().string()
                      << " is missing or not a list; the children are found again from their folders\n";
        } else {
            for (size_t i = 0; i < list->size(); ++i) {
                const Json& e = (*list)[i];
                const std::string where = "child entry " + std::to_string(i + 1) + " of " + store.file().string();
                auto id = e.is_object() ? e.find("id") : Json::const_iterator();
                // The tests run left to right: the iterator is compared only for an object, and
                // the number is read only once it is known to be an integer. A repeated number is
                // refused, as two children would share one folder.
                if (!e.is_object() || id == e.end() || !id->is_number_integer() || id->get<long long>() < 1 ||
                    id->get<long long>() > kMostId || ids.count(int(id->get<long long>()))) {
                    std::cerr << "numberpond: " << where << " has no number of its own; it is left out\n";
                    changed = true;
                    continue;
                }
                Child c;
                c.id = int(id->get<long long>());
                ids.insert(c.id);
                auto pic = e.find("picture");
                if (pic != e.end() && pic->is_number_integer() && pic->get<long long>() >= 1 && pic->get<long long>() <= PICTURES)
                    c.picture = int(pic->get<long long>());
                else
                    std::cerr << "numberpond: " << where << " has no picture from 1 to " << PICTURES << "; it shows the first\n";
                if (auto n = e.find("name"); n != e.end() && n->is_string()) c.name = cleanName(n->get<std::string>());
                auto top = e.find("top");
                // At most one child can own the record in the data folder itself; a second entry
                // marked so is taken to have a folder.
                c.top = top != e.end() && top->is_boolean() && top->get<bool>() &&
                        std::none_of(_children.begin(), _children.end(), [](const Child& o) { return o.top; });
                _children.push_back(c);
            }
        }
    }

    // The records on disk, and the numbers already given (removed folders too).
    std::set<int> onDisk;
    int highest = 0;
    std::error_code ec;
    // With ec, a data folder that cannot be opened gives no entries instead of throwing.
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        std::string rest;
        const std::string fn = e.path().filename().string();
        const int id = folderId(fn, &rest);
        if (!id) continue;
        // Folders moved aside count here but not below: "child5.removed-x" keeps 5 from being
        // given again, yet lists nobody.
        highest = std::max(highest, id);
        if (rest.empty() && isFile(e.path() / kRecordFile)) onDisk.insert(id);
    }

    if (_children.empty()) { // one child, as the game always was
        Child c;
        // Its number is 1 unless a folder of that number holds another record.
        c.id = onDisk.count(1) && isFile(dir / kRecordFile) ? *onDisk.rbegin() + 1 : 1;
        ids.insert(c.id);
        _children.push_back(c);
    }

    // A move of the first child's record that stopped before the list
    // said so: the record is where the move put it, and the list follows.
    for (auto& c : _children) {
        // A child with no record anywhere stays at the top: that is a first start, not a stopped
        // move.
        if (!c.top || isFile(dir / kRecordFile) || !onDisk.count(c.id)) continue;
        c.top = false;
        changed = true;
    }

    // A record the list lacks (the list lost, or a change stopped before
    // writing it) is a child all the same.
    for (int id : onDisk) {
        if (ids.count(id)) continue;
        Child c;
        c.id = id;
        c.top = false;
        // Picked before the child joins the list, so its own default picture does not count as
        // taken.
        c.picture = freePicture();
        _children.push_back(c);
        ids.insert(id);
        changed = true;
        std::cerr << "numberpond: found the record of child " << id << " in " << (dir / ("child" + std::to_string(id))).string()
                  << ", which the list of children lacks; it is listed again\n";
    }
    for (int id : ids) highest = std::max(highest, id);
    _nextId = highest + 1;

    // moveTopIntoFolder() writes the list itself, so one write covers the move and the repairs
    // above.
    const bool topAmongMany = many() && std::any_of(_children.begin(), _children.end(), [](const Child& c) { return c.top; });
    if (topAmongMany) moveTopIntoFolder();
    else if (changed) writeList();
}

bool Family::writeList() {
    Json list = Json::array();
    for (const auto& c : _children) {
        Json e = {{"id", c.id}, {"picture", c.picture}, {"name", c.name}};
        // Written only when true; load() reads a missing "top" as false.
        if (c.top) e["top"] = true;
        list.push_back(std::move(e));
    }
    auto s = rt::LocalStore::open(STORE);
    s.set("children", {{"list", std::move(list)}});
    if (!s.flush()) {
        _error = s.lastError();
        return false;
    }
    stepDone(Step::WroteList);
    return true;
}

// The first child's record into its own folder, by one rename, then the list.
bool Family::moveTopIntoFolder() {
    auto t = std::find_if(_children.begin(), _children.end(), [](const Child& c) { return c.top; });
    if (t == _children.end()) return true;
    const fs::path dir = rt::LocalStore::dataDir();
    const fs::path folder = dir / ("child" + std::to_string(t->id));
    const fs::path from = dir / kRecordFile, to = folder / kRecordFile;
    // A first child who has saved nothing has no file to move; only the flag and the list change.
    const bool hasRecord = isFile(from);
    if (hasRecord) {
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (ec) {
            fail("could not make the folder " + folder.string() + " for a child's record: " + ec.message());
            // top is still true here and after a failed rename, matching the file's place. An
            // empty folder left behind is harmless, as load() looks for the record file in it.
            return false;
        }
        stepDone(Step::MadeFolder);
        if (!rt::renameNoReplace(from, to)) {
            fail("could not move " + from.string() + " to " + to.string() + ": " + std::strerror(errno) +
                 "; the record stays where it is");
            return false;
        }
        stepDone(Step::MovedRecord);
        // Both folders are synced before the list is written, so the list does not reach the disk
        // ahead of the move it describes.
        syncDir(folder);
        syncDir(dir);
        stepDone(Step::SyncedFolders);
    }
    t->top = false;
    if (writeList()) return true;
    const std::string why = _error;
    t->top = true;
    // Undoes the move so that the file and the flag agree again. If this rename fails too, load()
    // finds the record in the folder and corrects the flag.
    if (hasRecord && rt::renameNoReplace(to, from)) syncDir(dir);
    fail("the list of children could not be written (" + why + "); the first child's record stays in " + dir.string());
    return false;
}

// Needs load() first, for _nextId. A picture out of range is replaced by a free one; one that
// another child has is accepted.
int Family::add(int picture, const std::string& name, const rt::Json& firstRecord) {
    _error.clear();
    if (_children.size() >= MOST) {
        fail("there are " + std::to_string(MOST) + " children already");
        return 0;
    }
    if (picture < 1 || picture > PICTURES) picture = freePicture();
    Child c;
    c.id = _nextId;
    c.picture = picture;
    c.name = cleanName(name);
    // Must come before folder() is used: for a top child it is empty, and the new record would go
    // to the data folder itself, where the first child's may be.
    c.top = false;
    // The new record first: a stop after it only leaves a child with no
    // picture chosen yet, found again at the next start.
    {
        auto s = rt::LocalStore::open(RECORD, c.folder());
        s.set("myObj", firstRecord);
        if (!s.flush()) {
            fail("the new child's record could not be made: " + s.lastError());
            return 0;
        }
    }
    stepDone(Step::WroteRecord);
    _children.push_back(c);
    // Not taken back if the list fails below; that number is then skipped.
    ++_nextId;
    // The new child is already in _children, so whichever call runs writes them into the list.
    if (std::any_of(_children.begin(), _children.end(), [](const Child& o) { return o.top; }) ? moveTopIntoFolder()
                                                                                              : writeList())
        return c.id;
    // Nothing the child made is in the new record yet: it goes again.
    _children.pop_back();
    const fs::path folder = rt::LocalStore::dataDir() / c.folder();
    std::error_code ec;
    fs::remove(folder / kRecordFile, ec);
    // Removes the folder only if it is empty, so other files in it would keep it.
    fs::remove(folder, ec);
    if (_error.empty()) _error = "the list of children could not be written";
    return 0;
}

// False means either that no child has this number or that the list could not be written.
bool Family::rename(int id, const std::string& name) {
    for (auto& c : _children)
        if (c.id == id) {
            c.name = cleanName(name);
            return writeList();
        }
    return false;
}

// A picture out of range is refused here, where add() would choose another.
bool Family::setPicture(int id, int picture) {
    if (picture < 1 || picture > PICTURES) return false;
    for (auto& c : _children)
        if (c.id == id) {
            c.picture = picture;
            return writeList();
        }
    return false;
}

bool Family::remove(int id) {
    _error.clear();
    auto it = std::find_if(_children.begin(), _children.end(), [&](const Child& c) { return c.id == id; });
    if (it == _children.end()) return false;
    if (!many()) {
        fail("the last child stays");
        return false;
    }
    // Copied because erase() ends the iterator, while the folder name, and the way back if the
    // list fails, still need the child.
    const Child gone = *it;
    const size_t at = size_t(it - _children.begin());
    _children.erase(it);
    // The list first: a stop before the folder moves aside lists it again.
    if (!writeList()) {
        _children.insert(_children.begin() + long(at), gone);
        return false;
    }
    const fs::path dir = rt::LocalStore::dataDir();
    // The suffix makes folderId() return leftover text, so load() does not list the folder but
    // still reserves its number.
    const std::string base = "child" + std::to_string(gone.id) + ".removed-" + rt::timestamp();
    fs::path aside = dir / base;
    for (int n = 2; fs::exists(aside) && n < 1000; ++n) aside = dir / (base + "-" + std::to_string(n));
    bool moved;
    // A top child can still be among several when an earlier move failed. folder() is then empty
    // and would name the whole data folder, so only the record file is moved.
    if (gone.top) {
        std::error_code ec;
        fs::create_directories(aside, ec);
        moved = !ec && rt::renameNoReplace(dir / kRecordFile, aside / kRecordFile);
    } else {
        moved = rt::renameNoReplace(dir / gone.folder(), aside);
    }
    // ENOENT means there was no record to move, which counts as done.
    if (!moved && errno != ENOENT) {
        fail("could not move the record of child " + std::to_string(gone.id) + " aside to " + aside.string() + ": " +
             std::strerror(errno) + "; it is listed again at the next start");
        // Unlike the failures above, the child is already off the list here, in memory and on
        // disk.
        return false;
    }
    syncDir(dir);
    stepDone(Step::MovedAside);
    return true;
}

} // namespace classes
