#pragma once
#include <string>

namespace rt {
class Runtime;
}

namespace classes {

// Outward links, opened in the system browser or store app.
class NavigateToUrlWeb {
public:
    static void onOpenUrl(rt::Runtime& rt, const std::string& url);
    // The store's review page for this app, on the store's host.
    static void onEvaluateThisApp(rt::Runtime& rt, const std::string& host, const std::string& storeId);
    static std::string reviewLink(const std::string& host, const std::string& storeId);
};

} // namespace classes
