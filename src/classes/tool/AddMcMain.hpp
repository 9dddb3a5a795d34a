#pragma once
#include <memory>
#include <string>

#include "runtime/MovieClip.hpp"

namespace classes::tool {

// As AddClipMain, at whole coordinates (fractions cut toward zero).
class AddMcMain {
public:
    static std::shared_ptr<rt::MovieClip> onAddMc(rt::Container& parent, const std::string& name, double x = 0,
                                                  double y = 0);
};

} // namespace classes::tool
