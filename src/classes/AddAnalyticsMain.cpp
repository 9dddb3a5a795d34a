/*
 * Starts analytics with the given key, doing nothing without platform support or a key.
 */
#include "classes/AddAnalyticsMain.hpp"

#include "runtime/Runtime.hpp"

namespace classes {

void AddAnalyticsMain::onStartAddAnalytics(rt::Runtime& rt, const std::string& key) {
    auto& p = rt.platform();
    if (!p.analyticsSupported() || key.empty()) return;
    p.startAnalytics(key);
}

} // namespace classes
