#pragma once
// The launch screen of the scene that opens the app. Every N-th launch (N: the manager's
// app-open frequency) it holds the app's start behind a loading overlay, gives an app-open
// advertisement a short chance to load, shows it and lets the app start when it closes;
// the other launches show the same overlay for the same time without one. It talks to the
// scene through two events: hold your start (first of all) and begin (at the end).
#include "ads/IAdsSystem.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/ui/HandlerList.h"

#include <string>

namespace Vandrel {

class AppOpenAdLoading : public eng::Component {
public:
    static constexpr const char* PP_TIMES_OPENED = "IxAB^by6wjtM1iIZ5tP$b$E";

    eng::Ref<eng::GameObject> m_loadingOverlay;
    float m_maxTimeInSeconds = 2;   // 1 to 10
    eng::HandlerList<> m_StopApp;
    eng::HandlerList<> m_InitApp;
    // An app-open advertisement that was asked for but neither opened (the app went to the
    // background) nor was refused within this time, or that left the foreground to the
    // app again without a close, releases the app all the same (real seconds).
    float m_showTimeoutSeconds = 5;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    void Show();
    void Hide();
    void StopApp() { m_StopApp.Invoke(); }
    void InitApp() { m_InitApp.Invoke(); }

    bool released() const { return m_released; }

private:
    void LaunchCheck();
    eng::Routine WaitRoutine(bool ordinaryLaunch, bool alreadyLoaded);
    void OnAppOpenAdLoaded();
    void OnAppOpenAdClosed();
    // Asks the manager for the advertisement and starts watching for its refusal or failure.
    void ShowTheAd();
    void OnAdsLogLine(const std::string& text, AdLogContext context);
    eng::Routine ReleaseUnlessOpened();
    eng::Routine ReleaseUnlessClosed();
    void StopListening();

    eng::RoutineHandle m_waitRoutine;
    bool m_released = false;
    bool m_adAskedFor = false;
    bool m_adOpened = false;
};

}  // namespace Vandrel
