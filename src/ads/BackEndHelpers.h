#pragma once
// Small pieces both ads back ends share: raising a class-wide event only when something
// listens, trimming an id, and the log context and tag name of an ad format.
#include "ads/IAdsSystem.h"

#include <string>
#include <utility>

namespace Vandrel::backend {

template <class E, class... A>
void Raise(E& event, A&&... args) {
    if (event.HasListeners()) event.Invoke(std::forward<A>(args)...);
}

// The text without white space at either end.
inline std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n\f\v");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n\f\v");
    return text.substr(first, last - first + 1);
}

inline AdLogContext ContextOf(AdFormat format) {
    switch (format) {
        case AdFormat::BANNER: return AdLogContext::BANNER;
        case AdFormat::INTERSTITIAL: return AdLogContext::INTERSTITIAL;
        case AdFormat::REWARDED: return AdLogContext::REWARDED;
        case AdFormat::REWARDED_INTERSTITIAL: return AdLogContext::REWARDED_INTERSTITIAL;
        case AdFormat::APP_OPEN_AD: return AdLogContext::APP_OPEN_AD;
    }
    return AdLogContext::GENERAL;
}

// The name a format's log tags start with ("Interstitial" in "[Interstitial.OnLoadedEvent]").
inline const char* TagName(AdFormat format) {
    switch (format) {
        case AdFormat::BANNER: return "Banner";
        case AdFormat::INTERSTITIAL: return "Interstitial";
        case AdFormat::REWARDED: return "Rewarded";
        case AdFormat::REWARDED_INTERSTITIAL: return "RewardedInterstitial";
        case AdFormat::APP_OPEN_AD: return "AppOpenAd";
    }
    return "?";
}

}  // namespace Vandrel::backend
