#pragma once
// Every registered asset by name: clips, class-linked clips and pictures.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/ClipDef.hpp"
#include "runtime/MovieClip.hpp"
#include "runtime/Picture.hpp"

namespace rt {

class Library {
public:
    using ClassFactory = std::function<std::shared_ptr<MovieClip>(ClipDefPtr)>;

    void addClip(ClipDefPtr def);
    void addPicture(PictureDefPtr def);
    // A game class linked to the clip of the same name.
    void addClass(const std::string& name, ClassFactory f);
    template <class T> void addClass(const std::string& name) {
        addClass(name, [](ClipDefPtr d) { return std::make_shared<T>(std::move(d)); });
    }

    // A new instance; an unknown name is a fault of the caller and throws
    // with the name in the message.
    ObjPtr create(const std::string& name) const;
    template <class T> std::shared_ptr<T> createAs(const std::string& name) const {
        auto o = std::dynamic_pointer_cast<T>(create(name));
        if (!o) throw std::runtime_error("asset \"" + name + "\" is not of the expected kind");
        return o;
    }

    bool has(const std::string& name) const { return clips_.count(name) || pictures_.count(name); }
    ClipDefPtr clip(const std::string& name) const;
    PictureDefPtr picture(const std::string& name) const;
    bool hasClass(const std::string& name) const { return classes_.count(name) > 0; }
    std::vector<std::string> clipNames() const;
    std::vector<std::string> pictureNames() const;
    void clear();

private:
    std::map<std::string, ClipDefPtr> clips_;
    std::map<std::string, PictureDefPtr> pictures_;
    std::map<std::string, ClassFactory> classes_;
};

} // namespace rt
