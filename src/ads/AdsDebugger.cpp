/*
 * Shows the log lines of the ads framework in one text label. While enabled, the component listens
 * to the manager's log event, formats each line with a time stamp and a colour, and adds it to a
 * bounded list. Each change rebuilds the label's whole text from that list. A small consent
 * component for a mediated network follows at the end.
 */
#include "ads/AdsDebugger.h"

#include "ads/AdsManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "platform/AppInfo.h"
#include "platform/MediatedNetwork.h"

#include <cstdio>

namespace Vandrel {

namespace {

// Every tag opens with '<': it becomes a look-alike quotation mark, so no tag inside the
// text is obeyed ("->" stays as it is).
std::string NeutraliseMarkup(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // The replacement takes three bytes in UTF-8, so the result can outgrow the reserved size;
        // the string then simply grows.
        if (c == '<') out += "\u2039";
        else if (c == '\n' || c == '\r') out += ' ';   // one entry, one line
        else out += c;
    }
    return out;
}

}  // namespace

void AdsDebugger::Start() {
    eng::DontDestroyOnLoad(gameObject());
    // The first line is the product name and version, and any entries collected before it are
    // erased.
    DebugPrint(platform::App().productName + " " + platform::App().version, true);
}

void AdsDebugger::OnEnable() {
    AdsManager::OnLogSent.Subscribe(this, [this](const std::string& text, AdLogContext context) { OnLogSent(text, context); });
}

// Lines sent while the component is disabled are not collected, so they are absent from the log
// afterwards.
void AdsDebugger::OnDisable() { AdsManager::OnLogSent.Unsubscribe(this); }

void AdsDebugger::DebugPrint(const std::string& text, bool eraseFirst) {
    if (eraseFirst) m_lines.clear();
    m_lines.push_back(text);
    while (m_lines.size() > kMaxLines) m_lines.pop_front();
    Refresh();
}

void AdsDebugger::ClearDebug() {
    m_lines.clear();
    Refresh();
}

void AdsDebugger::OnLogSent(const std::string& text, AdLogContext context) {
    DebugPrint(FormatEntry(text, context, eng::Engine::Get().clock().realTime()), false);
}

void AdsDebugger::Refresh() {
    // Without a label the lines are still kept, and they appear at the first refresh after one is
    // set.
    if (!m_debugTexts) return;
    std::string all;
    for (const std::string& line : m_lines) {
        all += line;
        all += '\n';
    }
    m_debugTexts->SetText(all);
}

const char* AdsDebugger::ColorTag(AdLogContext context) {
    switch (context) {
        case AdLogContext::BANNER: return "<color=#00FFFF>";
        case AdLogContext::INTERSTITIAL: return "<color=#00FF00>";
        case AdLogContext::REWARDED: return "<color=yellow>";
        case AdLogContext::REWARDED_INTERSTITIAL: return "<color=#FF7F00>";
        case AdLogContext::APP_OPEN_AD: return "<color=#FF80FF>";
        case AdLogContext::GENERAL: break;
    }
    return "<color=white>";
}

std::string AdsDebugger::FormatTimeStamp(eng::Micros sinceLaunch) {
    // Adding 500 rounds to the nearest millisecond: 59,999,600 microseconds become 60,000 ms and
    // read 00:01:00, not 00:00:59.
    const std::int64_t ms = (sinceLaunch + 500) / 1000;
    const std::int64_t totalSeconds = ms / 1000;
    // The hours wrap at a day, so 25 hours read as 01.
    const int hours = static_cast<int>((totalSeconds / 3600) % 24);
    const int minutes = static_cast<int>((totalSeconds / 60) % 60);
    const int seconds = static_cast<int>(totalSeconds % 60);
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", hours, minutes, seconds);
    return buffer;
}

std::string AdsDebugger::FormatEntry(const std::string& text, AdLogContext context, eng::Micros sinceLaunch) {
    // Only the text is neutralised; the colour tags around it have to stay working markup.
    return std::string("<color=white>[") + FormatTimeStamp(sinceLaunch) + "] </color>" + ColorTag(context) +
           NeutraliseMarkup(text) + "</color>";
}

}  // namespace Vandrel

void MediatedNetworksUserConsent::CanCollectUserData(bool canCollectUserData) {
    // Consent passes an empty option list to the network; a refusal makes no call at all.
    if (canCollectUserData) platform::MediatedNetwork::SetDataProcessingOptions({});
}
