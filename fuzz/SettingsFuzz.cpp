// The deployment settings: any file is read or reported, and the settings
// that come out are of their forms.
#include <cstdlib>

#include "classes/DeploySettings.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    classes::DeploySettings s;
    std::string error;
    bool ok = classes::DeploySettings::loadText(text, "deploy.json", s, &error);
    if (ok != error.empty()) std::abort();
    if (s.analyticsKey.size() != 0 && s.analyticsKey.size() != 20) std::abort();
    if (s.shareId.empty() || s.shareId.size() > 20) std::abort();
    if (s.stageScale != "stretch" && s.stageScale != "fit") std::abort();
    if (s.focusMarker != "always" && s.focusMarker != "after-key") std::abort();
    return 0;
}
