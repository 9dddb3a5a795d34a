#pragma once
// What the runtime asks of the device. The window backend does it for
// real; the default records it, which is what headless runs and tests see.
#include <string>
#include <vector>

namespace rt {

class Platform {
public:
    virtual ~Platform() = default;
    virtual void openLink(const std::string& url) { links.push_back(url); }
    virtual void setKeepAwake(bool on) { keepAwake = on; }
    virtual void requestOrientation(const std::string& o) { orientation = o; }
    virtual void exitApp() { exited = true; }
    virtual std::string name() const { return "headless"; }

    // Analytics extension: not on this device unless a platform says so.
    virtual bool analyticsSupported() const { return false; }
    virtual void startAnalytics(const std::string& /*key*/) { analyticsStarted = true; }

    std::vector<std::string> links;
    bool keepAwake = false;
    std::string orientation;
    bool exited = false;
    bool analyticsStarted = false;
};

} // namespace rt
