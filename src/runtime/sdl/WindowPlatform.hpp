#pragma once
// The device as a desktop window sees it: links open in the system's
// browser, the screen saver stays off while the app keeps awake.
#include <string>

#include "runtime/Platform.hpp"

namespace rt::sdl {

class WindowPlatform : public Platform {
public:
    // opener: the program handed the link as its one argument.
    explicit WindowPlatform(std::string opener = "xdg-open") : opener_(std::move(opener)) {}

    void openLink(const std::string& url) override;
    void setKeepAwake(bool on) override;
    void requestOrientation(const std::string& o) override;
    std::string name() const override { return "window"; }

    // Carries over what was asked before the window existed.
    void adopt(const Platform& before);
    // Applies keep-awake to the video system (once it runs).
    void apply();
    // The family's choice over the app's: the screen saver may start.
    void allowScreensaver(bool on) {
        allowScreensaver_ = on;
        apply();
    }

    // Whether the screen saver may start now, as the system has it.
    static bool screensaverEnabled();

private:
    bool allowScreensaver_ = false;
    std::string opener_;
};

} // namespace rt::sdl
