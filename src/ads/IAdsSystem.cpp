/*
 * Gives the shared enumerations their log names and keeps the counters of one ad format
 * consistent. Each ToString returns a view of a string literal, so the result stays valid for the
 * whole run, and answers "?" for a number outside its enumeration.
 */
#include "ads/IAdsSystem.h"

namespace Vandrel {

std::string_view ToString(AdNetwork value) {
    switch (value) {
        case AdNetwork::ADMOB: return "ADMOB";
        case AdNetwork::LEVELPLAY: return "LEVELPLAY";
    }
    return "?";
}

std::string_view ToString(Region value) {
    switch (value) {
        case Region::REST_OF_WORLD: return "REST_OF_WORLD";
        case Region::RUSSIA: return "RUSSIA";
    }
    return "?";
}

std::string_view ToString(AdPhase value) {
    switch (value) {
        case AdPhase::NO_ADS: return "NO_ADS";
        case AdPhase::HIGH_CPM: return "HIGH_CPM";
        case AdPhase::NORMAL_CPM: return "NORMAL_CPM";
    }
    return "?";
}

std::string_view ToString(BannerType value) {
    switch (value) {
        case BannerType::NONE: return "NONE";
        case BannerType::NORMAL: return "NORMAL";
        case BannerType::COLLAPSIBLE: return "COLLAPSIBLE";
    }
    return "?";
}

std::string_view ToString(AdFormat value) {
    switch (value) {
        case AdFormat::BANNER: return "BANNER";
        case AdFormat::INTERSTITIAL: return "INTERSTITIAL";
        case AdFormat::REWARDED: return "REWARDED";
        case AdFormat::REWARDED_INTERSTITIAL: return "REWARDED_INTERSTITIAL";
        case AdFormat::APP_OPEN_AD: return "APP_OPEN_AD";
    }
    return "?";
}

std::string_view ToString(AdLogContext value) {
    switch (value) {
        case AdLogContext::GENERAL: return "GENERAL";
        case AdLogContext::BANNER: return "BANNER";
        case AdLogContext::INTERSTITIAL: return "INTERSTITIAL";
        case AdLogContext::REWARDED: return "REWARDED";
        case AdLogContext::REWARDED_INTERSTITIAL: return "REWARDED_INTERSTITIAL";
        case AdLogContext::APP_OPEN_AD: return "APP_OPEN_AD";
    }
    return "?";
}

void Metrics::AddMetric(AdMetric metric) {
    const auto index = static_cast<std::size_t>(metric);
    // A cast can put any int into AdMetric. One past the array, or a negative one, which turns
    // into a huge size_t, counts nothing.
    if (index < m_values.size()) ++m_values[index];
    BalanceRequests();
}

// Answers are fills plus no-fills, added in 64 bits so that the sum cannot overflow. With counters
// {1, 1, 0}, a further no-fill makes two answers to one request, so the request count is raised to
// 2; it is never lowered here.
void Metrics::BalanceRequests() {
    const std::int64_t answered = std::int64_t{m_values[1]} + m_values[2];
    if (m_values[0] < answered) m_values[0] = static_cast<std::int32_t>(answered);
}

}  // namespace Vandrel
