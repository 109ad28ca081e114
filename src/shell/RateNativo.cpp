/*
 * Runs the review flow as a coroutine: request, wait, launch, wait, then decide whether the store
 * page is needed. abrirUrl carries that decision: the flow sets it, and OnApplicationFocus clears
 * it when the game loses focus, taken as the sign that the card appeared. Update ticks the review
 * service each frame while the routine waits on isDone. An error in either step opens the store
 * page without consulting abrirUrl.
 */
#include "shell/RateNativo.h"

#include "engine/Log.h"
#include "engine/OpenUrl.h"
#include "shell/ShellConfig.h"

void RateNativo::Awake() { androidRateUrl = ShellConfig().storePageWebPrefix; }

void RateNativo::Start() {
    if (Instance) {
        // Removes just this component; its OnDestroy leaves Instance alone because that belongs to
        // the first one.
        eng::Destroy(this);
        return;
    }
    Instance = this;
    _reviewManager = std::make_unique<platform::StoreReview>();
}

void RateNativo::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void RateNativo::Update() {
    if (_reviewManager) _reviewManager->Tick();
}

void RateNativo::OnApplicationFocus(bool focused) {
    if (!focused) abrirUrl = false;
}

void RateNativo::Rate() {
    eng::LogInfo(">>>>Rate Android");
    // Covers a call that comes before Start has created the service.
    if (!_reviewManager) _reviewManager = std::make_unique<platform::StoreReview>();
    StartCoroutine(InitAndroidRateFlow());
}

eng::Routine RateNativo::InitAndroidRateFlow() {
    eng::LogInfo(">>>>InitAndroidRateFlowRequestOperation");
    abrirUrl = true;
    std::shared_ptr<platform::ReviewOperation> request = _reviewManager->RequestReviewFlow();
    auto requestDone = [&request] { return request->isDone; };
    co_await eng::WaitUntil(requestDone);
    if (request->error != platform::ReviewErrorCode::NoError) {
        eng::LogInfo("Android Request flow operation error: " + platform::ReviewErrorName(request->error));
        OpenStorePage();
        co_return;
    }
    const platform::ReviewInfo info = _reviewManager->GetResult();
    co_await eng::NextFrame();
    auto onCompleted = [](platform::ReviewErrorCode error) {
        eng::LogInfo(">>OnCOmpleted " + platform::ReviewErrorName(error));
    };
    std::shared_ptr<platform::ReviewOperation> launch = _reviewManager->LaunchReviewFlow(info, onCompleted);
    auto launchDone = [&launch] { return launch->isDone; };
    co_await eng::WaitUntil(launchDone);
    if (launch->error != platform::ReviewErrorCode::NoError) {
        eng::LogInfo("Android Request launch operation error: " + platform::ReviewErrorName(launch->error));
        OpenStorePage();
        co_return;
    }
    // Gives the loss of focus time to arrive; a launch without error does not tell whether a card
    // was shown.
    co_await eng::WaitSeconds(0.25f);
    if (abrirUrl) OpenStorePage();
    eng::LogInfo(">>>>InitAndroidRateFlowRequestOperation");
}

std::string RateNativo::StorePageLink() const {
    const std::string& id = ShellConfig().appIdentifier;
    return androidRateUrl.empty() && id.empty() ? std::string() : androidRateUrl + id;
}

void RateNativo::OpenStorePage() const {
    const std::string link = StorePageLink();
    if (!link.empty()) eng::OpenURL(link);
}
