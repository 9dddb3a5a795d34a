/*
 * Draws question numbers by weight while the record's switch is on, and keeps the spacing state
 * those weights need. countInto() loads that state, moves the answer clock on, updates one number
 * and the day's tally, and saves; shuffle() loads it and hands over to draw(). A weight joins the
 * right, wrong and confusion counts of ProgressLog, which are only read here, with the streak and
 * clock kept in this code's own field. The record carries all state from one static call to the
 * next.
 */
#include "classes/tool/Practice.hpp"

#include <algorithm>
#include <cmath>

#include "classes/tool/ArrRandomMain.hpp"
#include "classes/tool/RecordField.hpp"
#include "runtime/Runtime.hpp"

namespace classes::tool {
namespace {

constexpr long long MAX = RecordField::MAX_WHOLE;
constexpr int LOW = ProgressLog::LOW;

// Stops at MAX instead of growing past what whole() accepts, which would make the saved count read
// back as its default.
long long plusOne(long long a) { return a >= MAX ? MAX : a + 1; }

const rt::Json* field(const rt::Json& record) {
    if (!record.is_object()) return nullptr;
    auto f = record.find(Practice::FIELD);
    return f != record.end() && f->is_object() ? &*f : nullptr;
}

// The day the shell wrote at this start: the last entry of dateArr.
std::string today(const rt::Json& record) {
    auto d = record.find("dateArr");
    if (d == record.end() || !d->is_array() || d->empty() || !d->back().is_string()) return "";
    return d->back().get<std::string>();
}

} // namespace

bool Practice::isOn(const rt::Json& record) {
    const rt::Json* f = field(record);
    if (!f) return false;
    auto on = f->find("on");
    return on != f->end() && on->is_boolean() && on->get<bool>();
}

void Practice::setOn(rt::Json& record, bool on) {
    if (!record.is_object()) return;
    // A field that is missing or not an object becomes an empty object first, so the switch has
    // somewhere to go.
    if (!field(record)) record[FIELD] = rt::Json::object();
    record[FIELD]["on"] = on;
}

Practice Practice::read(const rt::Json& record) {
    Practice p;
    p.log_ = ProgressLog::read(record);
    const rt::Json* f = field(record);
    if (!f) return p;
    p.on_ = isOn(record);
    p.clock_ = RecordField::whole(*f, "answers", 0);
    auto nums = f->find("numbers");
    if (nums != f->end() && nums->is_object())
        for (auto it = nums->begin(); it != nums->end(); ++it) {
            const int n = ProgressLog::keyNumber(it.key());
            if (!n || !it->is_object()) continue;
            Spacing& s = p.spacing_[n - LOW];
            s.streak = RecordField::whole(*it, "streak", 0);
            s.last = RecordField::whole(*it, "last", -1);
            if (s.last > p.clock_) s.last = -1; // from a clock that was never reached
        }
    auto days = f->find("days");
    if (days != f->end() && days->is_array())
        for (const auto& d : *days) {
            if (!d.is_object()) continue;
            auto name = d.find("day"), counts = d.find("numbers");
            if (name == d.end() || !name->is_string() || counts == d.end() || !counts->is_object()) continue;
            Day day;
            day.day = name->get<std::string>();
            for (auto it = counts->begin(); it != counts->end(); ++it) {
                const int n = ProgressLog::keyNumber(it.key());
                if (!n || !it->is_object()) continue;
                day.right[n - LOW] = RecordField::whole(*it, "right", 0);
                day.wrong[n - LOW] = RecordField::whole(*it, "wrong", 0);
            }
            p.days_.push_back(std::move(day));
        }
    // New days are appended, so the surplus is cut from the front: of 9 saved days the first 2 go.
    if (p.days_.size() > DAYS) p.days_.erase(p.days_.begin(), p.days_.end() - long(DAYS));
    return p;
}

void Practice::write(rt::Json& record) const {
    rt::Json numbers = rt::Json::object();
    for (int n = LOW; n <= ProgressLog::HIGH; ++n) {
        const Spacing& s = spacing_[n - LOW];
        // Spacing still at its defaults is left out, since read() gives a missing key the same
        // values.
        if (s.last < 0 && s.streak == 0) continue;
        numbers[std::to_string(n)] = {{"streak", s.streak}, {"last", s.last}};
    }
    rt::Json days = rt::Json::array();
    for (const Day& d : days_) {
        rt::Json counts = rt::Json::object();
        for (int n = LOW; n <= ProgressLog::HIGH; ++n)
            if (d.right[n - LOW] || d.wrong[n - LOW])
                counts[std::to_string(n)] = {{"right", d.right[n - LOW]}, {"wrong", d.wrong[n - LOW]}};
        days.push_back({{"day", d.day}, {"numbers", std::move(counts)}});
    }
    rt::Json out = {{"on", on_}, {"answers", clock_}, {"numbers", std::move(numbers)}, {"days", std::move(days)}};
    // What a later build adds to the field survives this one's saves.
    if (const rt::Json* old = field(record))
        for (auto it = old->begin(); it != old->end(); ++it)
            if (!out.contains(it.key())) out[it.key()] = it.value();
    // The field is replaced last because old points into it during the loop above.
    record[FIELD] = std::move(out);
}

const Practice::Spacing& Practice::spacing(int n) const {
    static const Spacing none;
    return ProgressLog::inRange(n) ? spacing_[n - LOW] : none;
}

long long Practice::gap(long long streak) {
    if (streak <= 0) return 2;
    // Returning early also keeps a huge saved streak out of the shift below. Streak 1 gives 2 << 1
    // = 4, and streak 5 gives 64, already the cap.
    if (streak >= 6) return LONGEST_GAP;
    return std::min(LONGEST_GAP, 2LL << streak);
}

bool Practice::due(int n) const {
    const Spacing& s = spacing(n);
    // A number not yet answered under the clock has last = -1 and is not due. With streak 1 and
    // last 6, it falls due when the clock reaches 10.
    return s.last >= 0 && clock_ - s.last >= gap(s.streak);
}

bool Practice::confused(int a, int b) const {
    if (a == b || !ProgressLog::inRange(a) || !ProgressLog::inRange(b)) return false;
    return log_.number(a).chosen.count(b) || log_.number(b).chosen.count(a);
}

// Example: 3 right, 1 wrong and given once for another number makes 1 + 6 * (1 + 1) / (4 + 1) =
// 3.4. A streak of 3 halves that to 1.7, and being due triples it to 5.1.
double Practice::weight(int n) const {
    if (!ProgressLog::inRange(n)) return 1;
    const NumberTally& t = log_.number(n);
    const double asked = double(t.right) + double(t.wrong);
    if (asked <= 0) return UNASKED;
    // Wrong when asked, and given when another number was asked.
    double taken = 0;
    for (int m = LOW; m <= ProgressLog::HIGH; ++m) {
        auto it = log_.number(m).chosen.find(n);
        if (it != log_.number(m).chosen.end()) taken += double(it->second);
    }
    double w = 1 + TROUBLE * (double(t.wrong) + taken) / (asked + taken);
    const Spacing& s = spacing(n);
    // The floor is applied before the due factor, so a mastered number that is due weighs at least
    // 0.75.
    if (s.streak >= EASING_FROM)
        w = std::max(FLOOR, w * std::pow(0.5, double(std::min<long long>(s.streak, 64) - EASING_FROM + 1)));
    if (due(n)) w *= DUE;
    return w;
}

void Practice::draw(std::vector<int>& list, size_t k, From from) const {
    const size_t n = list.size();
    k = std::min(k, n);
    std::vector<double> w(n);
    bool plain = true;
    for (size_t i = 0; i < n; ++i) {
        w[i] = weight(list[i]);
        // One differing weight or one confused pair is enough to leave the plain shuffle.
        if (w[i] != w[0]) plain = false;
        for (size_t j = 0; j < i; ++j)
            if (confused(list[i], list[j])) plain = false;
    }
    if (plain || k == 0) {
        ArrRandomMain::onRandomNum(list);
        return;
    }
    std::vector<int> picks, rest = list;
    for (size_t p = 0; p < k; ++p) {
        double total = 0;
        for (double x : w) total += x;
        // r walks along the weights laid end to end: with weights 1, 3, 2 and r = 4.5, taking off
        // 1 and 3 leaves 0.5, which falls in the third.
        double r = rt::Runtime::current().random() * total;
        size_t at = rest.size() - 1; // rounding past the end takes the last
        for (size_t i = 0; i < rest.size(); ++i) {
            if (r < w[i]) {
                at = i;
                break;
            }
            r -= w[i];
        }
        const int v = rest[at];
        picks.push_back(v);
        rest.erase(rest.begin() + long(at));
        // rest and w shrink together so that one index keeps naming a number and its weight.
        w.erase(w.begin() + long(at));
        // The factor builds up: a number confused with two earlier picks weighs 9 times its own
        // weight.
        for (size_t i = 0; i < rest.size(); ++i)
            if (confused(v, rest[i])) w[i] *= PAIR;
    }
    ArrRandomMain::onRandomNum(picks);
    list.clear();
    // The numbers not drawn keep their order and fill the end the stage does not take from.
    if (from == From::Back) list.insert(list.end(), rest.begin(), rest.end());
    list.insert(list.end(), picks.begin(), picks.end());
    if (from == From::Front) list.insert(list.end(), rest.begin(), rest.end());
}

void Practice::shuffle(const rt::Json& record, std::vector<int>& list, size_t k, From from) {
    if (!isOn(record)) {
        ArrRandomMain::onRandomNum(list);
        return;
    }
    read(record).draw(list, k, from);
}

void Practice::countInto(rt::Json& record, int asked, int chosen) {
    if (!ProgressLog::inRange(asked) || !isOn(record)) return;
    Practice p = read(record);
    const bool right = chosen == asked;
    // The clock moves before last takes its value, so the gap counts only answers that come after
    // this one.
    p.clock_ = plusOne(p.clock_);
    Spacing& s = p.spacing_[asked - LOW];
    s.streak = right ? plusOne(s.streak) : 0;
    s.last = p.clock_;
    const std::string day = today(record);
    // Only the newest day is compared. A record without a readable date counts under an empty day
    // name.
    if (p.days_.empty() || p.days_.back().day != day) {
        p.days_.push_back(Day{});
        p.days_.back().day = day;
        // read() left at most DAYS entries, so dropping one is enough after adding one.
        if (p.days_.size() > DAYS) p.days_.erase(p.days_.begin());
    }
    // The reference is taken after the push and erase above, since both can move the days in
    // memory.
    long long& c = right ? p.days_.back().right[asked - LOW] : p.days_.back().wrong[asked - LOW];
    c = plusOne(c);
    p.write(record);
}

std::vector<int> Practice::practised(size_t most) const {
    std::vector<std::pair<double, int>> heavy;
    for (int n = LOW; n <= ProgressLog::HIGH; ++n) {
        const NumberTally& t = log_.number(n);
        if (t.right + t.wrong <= 0) continue;
        const double w = weight(n);
        if (w >= 2) heavy.push_back({-w, n});
    }
    // Weights are stored negated, so ascending order puts the heaviest first and settles ties by
    // the smaller number.
    std::sort(heavy.begin(), heavy.end());
    std::vector<int> out;
    for (size_t i = 0; i < heavy.size() && i < most; ++i) out.push_back(heavy[i].second);
    return out;
}

std::vector<Practice::DayTally> Practice::days(int n) const {
    std::vector<DayTally> out;
    if (!ProgressLog::inRange(n)) return out;
    for (const Day& d : days_)
        if (d.right[n - LOW] || d.wrong[n - LOW]) out.push_back({d.day, d.right[n - LOW], d.wrong[n - LOW]});
    return out;
}

} // namespace classes::tool
