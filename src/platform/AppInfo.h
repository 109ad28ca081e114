#pragma once
// What the game knows about itself: product name, version and store identifier.
#include <string>

namespace platform {

struct AppInfo {
    std::string productName = "Ostrane";
    std::string version = "0.1.0";
    std::string identifier = "com.ostrane.conquest";
};

// The application's own info (tests may replace it).
AppInfo& App();

}  // namespace platform
