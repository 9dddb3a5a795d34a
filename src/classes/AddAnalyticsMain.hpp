#pragma once
#include <string>

namespace rt {
class Runtime;
}

namespace classes {

// Starts the platform's analytics extension where there is one.
class AddAnalyticsMain {
public:
    static void onStartAddAnalytics(rt::Runtime& rt, const std::string& key);
};

} // namespace classes
