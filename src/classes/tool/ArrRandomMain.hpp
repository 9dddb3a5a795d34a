#pragma once
#include <cmath>
#include <vector>

#include "runtime/Runtime.hpp"

namespace classes::tool {

// The app's one shuffle: n times, take a random element and move it to the
// end. Not a uniform permutation; every random order and pick comes from it.
class ArrRandomMain {
public:
    template <class T> static std::vector<T>& onRandomNum(std::vector<T>& list) {
        const size_t n = list.size();
        for (size_t i = 0; i < n; ++i) {
            size_t j = size_t(std::floor(rt::Runtime::current().random() * double(n)));
            if (j >= n) j = n - 1;
            T v = list[j];
            list.erase(list.begin() + long(j));
            list.push_back(v);
        }
        return list;
    }
};

} // namespace classes::tool
