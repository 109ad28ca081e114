#pragma once
// Holds the one SDK ad object (or banner view) of a format for a back end. The SDK's objects
// must be destroyed through the SDK: replacing the held object, dropping it, or the holder
// going away destroys the one held, so no object is ever let go of without that.
#include <memory>

namespace Vandrel {

template <class Ad>
class OwnedAd {
public:
    OwnedAd() = default;
    ~OwnedAd() { Destroy(); }
    OwnedAd(const OwnedAd&) = delete;
    OwnedAd& operator=(const OwnedAd&) = delete;

    Ad* get() const { return ad_.get(); }
    Ad* operator->() const { return ad_.get(); }
    explicit operator bool() const { return ad_ != nullptr; }

    // Takes a new object; the one held before is destroyed first.
    void Replace(std::shared_ptr<Ad> ad) {
        if (ad_ && ad_ != ad) ad_->Destroy();
        ad_ = std::move(ad);
    }
    // Destroys the held object but keeps it (it answers that it cannot be shown).
    void Destroy() {
        if (ad_) ad_->Destroy();
    }
    // Destroys the held object and lets it go.
    void Drop() {
        Destroy();
        ad_.reset();
    }

private:
    std::shared_ptr<Ad> ad_;
};

}  // namespace Vandrel
