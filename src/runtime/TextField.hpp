#pragma once
#include "runtime/ClipDef.hpp"
#include "runtime/DisplayObject.hpp"

namespace rt {

// A text box: its picture is redrawn only when the text or format changes.
class TextField : public DisplayObject {
public:
    TextField() = default;
    explicit TextField(const TextDef& d) : format_(d), text_(d.text) {}

    const std::string& text() const { return text_; }
    void setText(const std::string& t) {
        if (t == text_) return;
        text_ = t;
        touchContent();
    }
    const TextDef& format() const { return format_; }
    void setFormat(const TextDef& f) { format_ = f; touchContent(); }

    Rect localBounds() const override { return {0, 0, format_.width, format_.height}; }

private:
    TextDef format_;
    std::string text_;
};

} // namespace rt
