/*
 * Plays a two-step review flow from a script: a request, then a launch, each an operation that
 * Tick counts down and Finish closes. The request copies the current script into the object, and a
 * later launch follows that same copy. The mutex guards the shared script override, not the
 * operations.
 */
#include "platform/StoreReview.h"

#include "engine/Engine.h"

#include <mutex>

namespace platform {

namespace {
// Function-local statics are built on first use, so a script can be set even while other statics
// are still being initialised.
std::mutex& ScriptMutex() {
    static std::mutex m;
    return m;
}
std::optional<ReviewScript>& ScriptOverride() {
    static std::optional<ReviewScript> script;
    return script;
}

// The card of the store covers the game: the game loses the focus, and gets it back
// when the card closes.
void PostFocus(bool focused) {
    eng::InputEvent e;
    e.type = eng::InputEvent::Type::Focus;
    e.flag = focused;
    eng::Engine::Get().PostInput(e);
}
}  // namespace

std::string ReviewErrorName(ReviewErrorCode code) {
    switch (code) {
        case ReviewErrorCode::NoError: return "NoError";
        case ReviewErrorCode::PlayStoreNotFound: return "PlayStoreNotFound";
        case ReviewErrorCode::InvalidRequest: return "InvalidRequest";
        case ReviewErrorCode::ErrorRequestingFlow: return "ErrorRequestingFlow";
        case ReviewErrorCode::ErrorLaunchingFlow: return "ErrorLaunchingFlow";
    }
    return "Unknown";
}

void StoreReview::SetScriptForTests(std::optional<ReviewScript> script) {
    std::lock_guard lock(ScriptMutex());
    ScriptOverride() = script;
}

ReviewScript StoreReview::CurrentScript() {
    std::lock_guard lock(ScriptMutex());
    return ScriptOverride().value_or(ReviewScript{});
}

std::shared_ptr<ReviewOperation> StoreReview::RequestReviewFlow() {
    script_ = CurrentScript();
    request_ = std::make_shared<ReviewOperation>();
    request_->error = script_.requestError;
    request_->framesLeft = script_.requestFrames;
    info_.valid = script_.requestError == ReviewErrorCode::NoError;
    // A frame count of zero or less finishes right here; a count of 1 finishes on the next Tick.
    if (request_->framesLeft <= 0) Finish(*request_);
    return request_;
}

std::shared_ptr<ReviewOperation> StoreReview::LaunchReviewFlow(const ReviewInfo& info,
                                                               std::function<void(ReviewErrorCode)> completed) {
    launch_ = std::make_shared<ReviewOperation>();
    launch_->completed = std::move(completed);
    // With invalid info the launch still waits out launchFrames, then reports InvalidRequest.
    launch_->error = info.valid ? script_.launchError : ReviewErrorCode::InvalidRequest;
    launch_->framesLeft = script_.launchFrames;
    // Focus moves only for a launch that will succeed; the flag makes Finish give back exactly
    // what was taken here.
    launchTakesFocus_ = info.valid && script_.cardTakesFocus && launch_->error == ReviewErrorCode::NoError;
    if (launchTakesFocus_) PostFocus(false);
    if (launch_->framesLeft <= 0) Finish(*launch_);
    return launch_;
}

void StoreReview::Finish(ReviewOperation& op) {
    if (op.isDone) return;
    // Set before the callback, so a nested Finish on this operation returns at once.
    op.isDone = true;
    if (&op == launch_.get() && launchTakesFocus_) PostFocus(true);
    if (op.completed) op.completed(op.error);
}

void StoreReview::Tick() {
    for (auto* op : {request_.get(), launch_.get()}) {
        if (!op || op->isDone) continue;
        if (--op->framesLeft <= 0) Finish(*op);
    }
}

}  // namespace platform
