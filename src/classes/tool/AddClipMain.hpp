#pragma once
#include <memory>
#include <string>

#include "runtime/MovieClip.hpp"

namespace classes::tool {

// Creates a registered asset as the top child of a parent, at real coordinates.
class AddClipMain {
public:
    static std::shared_ptr<rt::MovieClip> sceneLoadHandler(rt::Container& parent, const std::string& name,
                                                           double x = 0, double y = 0);
};

} // namespace classes::tool
