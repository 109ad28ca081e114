#pragma once
// The on-screen ads log for developers. The manager creates it at start-up when its
// debugger switch is on; from then on every log line of the ads framework, the back ends'
// included, is shown with the time since launch and a colour per ad format.
#include "ads/IAdsSystem.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/ui/Text.h"

#include <deque>
#include <string>

namespace Vandrel {

class AdsDebugger : public eng::Component {
public:
    // The oldest lines are dropped beyond this many, so the log cannot grow without bound.
    static constexpr std::size_t kMaxLines = 300;

    eng::Ref<eng::Text> m_debugTexts;   // the label whose whole text is the log

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void DebugPrint(const std::string& text, bool eraseFirst);
    void ClearDebug();
    void EnableUsedAdsInfo() {}

    // One entry of the log: white time stamp, then the text in its context's colour. Markup
    // inside the text (an ad network's error message, say) is shown, not obeyed.
    static std::string FormatEntry(const std::string& text, AdLogContext context, eng::Micros sinceLaunch);
    // "hh:mm:ss" of the time since launch, rounded to the millisecond; whole days are dropped.
    static std::string FormatTimeStamp(eng::Micros sinceLaunch);
    static const char* ColorTag(AdLogContext context);

private:
    void OnLogSent(const std::string& text, AdLogContext context);
    void Refresh();

    std::deque<std::string> m_lines;
};

}  // namespace Vandrel

// The consent hook for the network mediated by the primary ad SDK; the scene binds it to
// the manager's consent event with a fixed argument.
class MediatedNetworksUserConsent : public eng::Component {
public:
    void CanCollectUserData(bool canCollectUserData);
};
