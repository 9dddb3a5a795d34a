/*
 * Keeps clips, pictures and class factories in three maps keyed by name, and builds objects from
 * them. Adding a name again replaces its entry. create() tries the clip first, building it through
 * the factory of the same name if there is one, and turns to the pictures last.
 */
#include "runtime/Library.hpp"

#include <stdexcept>

namespace rt {

// std::move is only a cast here, so def->name is still readable; the pointer is given up in the
// assignment itself.
void Library::addClip(ClipDefPtr def) { clips_[def->name] = std::move(def); }
void Library::addPicture(PictureDefPtr def) { pictures_[def->name] = std::move(def); }
void Library::addClass(const std::string& name, ClassFactory f) { classes_[name] = std::move(f); }

ClipDefPtr Library::clip(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

PictureDefPtr Library::picture(const std::string& name) const {
    auto it = pictures_.find(name);
    return it == pictures_.end() ? nullptr : it->second;
}

ObjPtr Library::create(const std::string& name) const {
    auto c = clips_.find(name);
    auto k = classes_.find(name);
    if (c != clips_.end()) {
        std::shared_ptr<MovieClip> mc = k != classes_.end() ? k->second(c->second) : std::make_shared<MovieClip>(c->second);
        mc->assetName = name;
        mc->enterFirstFrame();
        return mc;
    }
    // A factory takes a clip definition, so a class without a clip throws even if a picture has
    // this name.
    if (k != classes_.end())
        throw std::runtime_error("asset \"" + name + "\": the class is registered but the library has no clip for it");
    auto p = pictures_.find(name);
    if (p != pictures_.end()) return std::make_shared<Picture>(p->second);
    throw std::runtime_error("asset \"" + name + "\" is not in the library");
}

std::vector<std::string> Library::clipNames() const {
    std::vector<std::string> v;
    for (auto& [n, d] : clips_) v.push_back(n);
    return v;
}

std::vector<std::string> Library::pictureNames() const {
    std::vector<std::string> v;
    for (auto& [n, d] : pictures_) v.push_back(n);
    return v;
}

void Library::clear() {
    clips_.clear();
    pictures_.clear();
    classes_.clear();
}

} // namespace rt
