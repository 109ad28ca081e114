#pragma once
// The store-review service: runs the store's in-app review flow and, when the flow ends
// without the review card ever covering the game, opens the store page instead.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "platform/StoreReview.h"

#include <memory>
#include <string>

class RateNativo : public eng::Component {
public:
    static inline eng::Ref<RateNativo> Instance;

    std::unique_ptr<platform::StoreReview> _reviewManager;
    std::string androidRateUrl;
    bool abrirUrl = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;

    void Rate();
    // The link the store page opens at (empty when none is configured).
    std::string StorePageLink() const;

private:
    eng::Routine InitAndroidRateFlow();
    void OpenStorePage() const;
};
