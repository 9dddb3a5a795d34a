/*
 * Keeps the answer tallies and play time as one field of the saved record. The static countInto()
 * and addSecondsInto() each read the whole field into a ProgressLog, change it and write it back,
 * so the record holds the only lasting copy. Reading skips damaged entries one at a time, while
 * writing merges the counts with members this code does not know. Counts and seconds grow through
 * plus(), which stops at a fixed ceiling.
 */
#include "classes/tool/ProgressLog.hpp"

#include <algorithm>
#include <string>

#include "classes/tool/RecordField.hpp"

namespace classes::tool {
namespace {

constexpr long long MAX = RecordField::MAX_WHOLE;

// Counts stop at the largest whole a JSON real holds, so a saved count
// always reads back as itself.
long long plus(long long a, long long b) { return b > MAX - a ? MAX : a + b; }

long long count(const rt::Json& obj, const char* key) { return RecordField::whole(obj, key, 0, 0, MAX); }

} // namespace

// "1" to "20" written plainly; anything else (" 9", "09", "9.0", "x") is no number.
int ProgressLog::keyNumber(const std::string& k) {
    // With the length limited to two, n cannot overflow; the leading-zero test gives each number a
    // single spelling, so two keys cannot claim one tally.
    if (k.empty() || k.size() > 2 || k[0] == '0') return 0;
    int n = 0;
    for (char c : k) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    return inRange(n) ? n : 0;
}

ProgressLog ProgressLog::read(const rt::Json& record) {
    ProgressLog log;
    if (!record.is_object()) return log;
    auto f = record.find(FIELD);
    if (f == record.end() || !f->is_object()) return log;
    log.seconds_ = count(*f, "secondsPlayed");
    auto nums = f->find("numbers");
    if (nums == f->end() || !nums->is_object()) return log;
    for (auto it = nums->begin(); it != nums->end(); ++it) {
        const int n = keyNumber(it.key());
        if (!n || !it->is_object()) continue;
        NumberTally& t = log.tallies_[n - LOW];
        t.right = count(*it, "right");
        t.wrong = count(*it, "wrong");
        auto ch = it->find("chosen");
        if (ch == it->end() || !ch->is_object()) continue;
        for (auto c = ch->begin(); c != ch->end(); ++c) {
            const int m = keyNumber(c.key());
            const long long times = RecordField::whole(*c, 0, 0, MAX);
            // Drops a zero count or a number chosen for itself, neither of which countWrong()
            // would store.
            if (m && m != n && times > 0) t.chosen[m] = times;
        }
    }
    return log;
}

namespace {

// The members of `from` that this build does not write, in their order: a
// later build's additions survive every save of this one.
void keepOthers(rt::Json& into, const rt::Json* from, bool (*ours)(const std::string&)) {
    if (!from || !from->is_object()) return;
    // Members already in into win, so an old value cannot overwrite a fresh one.
    for (auto it = from->begin(); it != from->end(); ++it)
        if (!ours(it.key()) && !into.contains(it.key())) into[it.key()] = it.value();
}

const rt::Json* member(const rt::Json* obj, const std::string& key) {
    if (!obj || !obj->is_object()) return nullptr;
    auto it = obj->find(key);
    return it == obj->end() ? nullptr : &*it;
}

bool isNumberKey(const std::string& k) { return ProgressLog::keyNumber(k) != 0; }
bool isTallyMember(const std::string& k) { return k == "right" || k == "wrong" || k == "chosen"; }

} // namespace

void ProgressLog::write(rt::Json& record) const {
    if (!record.is_object()) return;
    // These pointers look into record itself, so record must stay unchanged until the last line of
    // this method.
    const rt::Json* oldField = member(&record, FIELD);
    const rt::Json* oldNumbers = member(oldField, "numbers");
    rt::Json numbers = rt::Json::object();
    for (int n = LOW; n <= HIGH; ++n) {
        const NumberTally& t = tallies_[n - LOW];
        const std::string key = std::to_string(n);
        const rt::Json* oldEntry = member(oldNumbers, key);
        // A number with nothing counted gets no tally members, but whatever else its old entry
        // held is kept; if nothing is left, the key disappears.
        if (!t.right && !t.wrong && t.chosen.empty()) {
            rt::Json others = rt::Json::object();
            keepOthers(others, oldEntry, isTallyMember);
            if (!others.empty()) numbers[key] = std::move(others);
            continue;
        }
        rt::Json chosen = rt::Json::object();
        for (const auto& [m, times] : t.chosen) chosen[std::to_string(m)] = times;
        keepOthers(chosen, member(oldEntry, "chosen"), isNumberKey);
        rt::Json entry = {{"right", t.right}, {"wrong", t.wrong}, {"chosen", std::move(chosen)}};
        keepOthers(entry, oldEntry, isTallyMember);
        numbers[key] = std::move(entry);
    }
    // Carries over keys that are not plain 1 to 20, such as "21" or "09". Number keys are left out
    // because the loop above has already decided them.
    keepOthers(numbers, oldNumbers, isNumberKey);
    // Starts from a copy of the old field, so its unknown members stay while the two known ones
    // are replaced.
    rt::Json field = oldField && oldField->is_object() ? *oldField : rt::Json::object();
    field["numbers"] = std::move(numbers);
    field["secondsPlayed"] = seconds_;
    record[FIELD] = std::move(field);
}

void ProgressLog::countRight(int asked) {
    if (!inRange(asked)) return;
    NumberTally& t = tallies_[asked - LOW];
    t.right = plus(t.right, 1);
}

void ProgressLog::countWrong(int asked, int chosen) {
    if (!inRange(asked)) return;
    // The wrong answer counts whatever was chosen; only the confusion entry depends on the choice.
    NumberTally& t = tallies_[asked - LOW];
    t.wrong = plus(t.wrong, 1);
    // A number outside 1..20, or the asked one itself, names no confusion.
    if (inRange(chosen) && chosen != asked) t.chosen[chosen] = plus(t.chosen[chosen], 1);
}

const NumberTally& ProgressLog::number(int n) const {
    // One shared empty tally lets the method return a reference for an out-of-range number too.
    static const NumberTally none;
    return inRange(n) ? tallies_[n - LOW] : none;
}

// Direction matters: 6 given for 9 and 9 given for 6 are two pairs, each with its own count.
std::vector<ProgressLog::Pair> ProgressLog::confusedPairs(std::size_t most) const {
    std::vector<Pair> pairs;
    for (int n = LOW; n <= HIGH; ++n)
        for (const auto& [m, times] : tallies_[n - LOW].chosen)
            if (times > 0) pairs.push_back({n, m, times});
    std::stable_sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) {
        if (a.times != b.times) return a.times > b.times;
        if (a.asked != b.asked) return a.asked < b.asked;
        return a.chosen < b.chosen;
    });
    // Cutting after the sort makes sure that the rarest pairs are the ones dropped.
    if (pairs.size() > most) pairs.resize(most);
    return pairs;
}

void ProgressLog::addSeconds(long long s) {
    // Zero or negative seconds are ignored, so the total cannot fall.
    if (s > 0) seconds_ = plus(seconds_, s);
}

void ProgressLog::countInto(rt::Json& record, int asked, int chosen) {
    // Returning before the write leaves a record without the field as it was, instead of adding an
    // empty one.
    if (!inRange(asked) || !record.is_object()) return;
    ProgressLog log = read(record);
    if (chosen == asked) log.countRight(asked);
    else log.countWrong(asked, chosen);
    log.write(record);
}

void ProgressLog::addSecondsInto(rt::Json& record, long long s) {
    if (s <= 0 || !record.is_object()) return;
    ProgressLog log = read(record);
    log.addSeconds(s);
    log.write(record);
}

bool ProgressLog::empty() const {
    if (seconds_) return false;
    for (const NumberTally& t : tallies_)
        if (t.right || t.wrong || !t.chosen.empty()) return false;
    return true;
}

} // namespace classes::tool
