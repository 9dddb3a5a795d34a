#pragma once
#include <string>

namespace classes {

// Outward links, opened in the system browser or store app.
class NavigateToUrlWeb {
public:
    static void onOpenUrl(const std::string& url);
    // The store's review page for this app.
    static void onEvaluateThisApp(const std::string& storeId);
    static std::string reviewLink(const std::string& host, const std::string& storeId);
};

} // namespace classes
