/*
 * Starts analytics on the current platform, unless that lacks support or the key is empty.
 */
#include "classes/AddAnalyticsMain.hpp"

#include "runtime/Runtime.hpp"

namespace classes {

void AddAnalyticsMain::onStartAddAnalytics(const std::string& key) {
    auto& p = rt::Runtime::current().platform();
    if (!p.analyticsSupported() || key.empty()) return;
    p.startAnalytics(key);
}

} // namespace classes
