#pragma once
#include <string>

namespace classes {

// Starts the platform's analytics extension where there is one.
class AddAnalyticsMain {
public:
    static void onStartAddAnalytics(const std::string& key);
};

} // namespace classes
