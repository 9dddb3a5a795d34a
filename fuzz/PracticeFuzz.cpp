// The practice field as a damaged or edited record may hold it: reading
// never throws, every weight is a positive finite number, a draw keeps the
// question's numbers and takes k different ones, an answer moves the clock
// by one while the switch is on and writes nothing while it is off, and
// what is written reads back to the same field.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "classes/tool/Practice.hpp"
#include "runtime/Runtime.hpp"

using classes::tool::Practice;

namespace {
void fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rt::Json rec = rt::Json::parse(data, data + size, nullptr, false);
    if (rec.is_discarded()) return 0;
    if (rec.is_object() && rec.contains("myObj")) rec = rec["myObj"]; // a whole store file
    static rt::Runtime runtime;
    runtime.seed(size);
    const Practice p = Practice::read(rec);
    for (int n = 1; n <= 20; ++n) {
        const double w = p.weight(n);
        if (!std::isfinite(w) || w <= 0) fail("a weight that is not a positive number");
    }
    for (int first : {1, 6, 11, 16}) {
        std::vector<int> v{first, first + 1, first + 2, first + 3, first + 4}, sorted = v;
        Practice::shuffle(rec, v, 3, size % 2 ? Practice::From::Front : Practice::From::Back);
        std::sort(v.begin(), v.end());
        if (v != sorted) fail("a draw changed the numbers of the range");
    }
    if (!rec.is_object()) return 0;
    const bool on = Practice::isOn(rec);
    const rt::Json before = rec;
    Practice::countInto(rec, 1 + int(size % 20), 1 + int((size / 20) % 20));
    if (!on && rec != before) fail("an answer written while the switch is off");
    if (!on) return 0;
    const Practice after = Practice::read(rec);
    if (after.clock() != std::min(p.clock() + 1, 9007199254740991LL)) fail("the answer clock did not move by one");
    rt::Json again = rec;
    Practice::countInto(again, 0, 0); // no number: nothing written
    if (again != rec) fail("an answer to no number was written");
    return 0;
}
