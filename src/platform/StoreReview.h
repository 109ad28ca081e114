#pragma once
// Our local in-app store-review flow: request the review information, then launch the
// review card with it. Each step is an operation that finishes on a later frame with an
// error code. The desktop has no store, so its request reports that in-app review is
// unavailable; tests script every outcome (errors at either step, a card that is shown
// and takes the focus, or a flow that ends silently).
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {

enum class ReviewErrorCode { NoError, PlayStoreNotFound, InvalidRequest, ErrorRequestingFlow, ErrorLaunchingFlow };

std::string ReviewErrorName(ReviewErrorCode code);

// One step of the flow in progress; polled by its caller every frame.
struct ReviewOperation {
    bool isDone = false;
    ReviewErrorCode error = ReviewErrorCode::NoError;
    std::function<void(ReviewErrorCode)> completed;   // called once when done
    int framesLeft = 0;
};

struct ReviewInfo {
    bool valid = false;
};

// The script the local flow follows.
struct ReviewScript {
    ReviewErrorCode requestError = ReviewErrorCode::PlayStoreNotFound;
    ReviewErrorCode launchError = ReviewErrorCode::NoError;
    int requestFrames = 1;       // frames until the request is done
    int launchFrames = 1;        // frames until the launch is done
    bool cardTakesFocus = false; // the card covers the game while it is shown
};

class StoreReview {
public:
    explicit StoreReview(ReviewScript script = {}) : script_(script) {}

    std::shared_ptr<ReviewOperation> RequestReviewFlow();
    // `completed` is attached before the launch starts, so a launch that ends at once still
    // reports to it.
    std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info,
                                                      std::function<void(ReviewErrorCode)> completed = {});
    ReviewInfo GetResult() const { return info_; }

    // Moves pending operations along; call once a frame.
    void Tick();

    // The script of flows started from now on (tests).
    static void SetScriptForTests(std::optional<ReviewScript> script);
    static ReviewScript CurrentScript();

private:
    void Finish(ReviewOperation& op);

    ReviewScript script_;
    ReviewInfo info_;
    std::shared_ptr<ReviewOperation> request_;
    std::shared_ptr<ReviewOperation> launch_;
    bool launchTakesFocus_ = false;
};

}  // namespace platform
