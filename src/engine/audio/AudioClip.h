#pragma once
// A sound clip handle: a named piece of audio loaded from the asset folder, with its length.
// Copies share the same clip; two handles are equal when they name the same loaded clip.
// A default handle is "no clip"; a clip whose file was missing is set but silent (duration 0).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace eng {

// Whatever a device keeps with a clip (decoded samples, a music stream...). Devices own the type.
struct ClipPayload {
    virtual ~ClipPayload() = default;
};

class AudioClip {
public:
    AudioClip() = default;

    // A clip with no sound and no length (what a missing file becomes).
    static AudioClip Silent(std::string name);
    // A clip of a known length; path may be empty (then no device can make it audible).
    static AudioClip WithDuration(std::string name, double seconds, std::filesystem::path path = {});

    bool IsSet() const { return data_ != nullptr; }
    explicit operator bool() const { return IsSet(); }
    // Set, has a file and a length above zero.
    bool IsAudible() const;

    const std::string& Name() const;
    const std::filesystem::path& Path() const;
    double DurationSeconds() const;
    std::int64_t DurationMicroseconds() const;

    // Device cache attached to the clip, shared by every copy of the handle.
    ClipPayload* Payload() const;
    void SetPayload(std::shared_ptr<ClipPayload> payload) const;

    friend bool operator==(const AudioClip& a, const AudioClip& b) { return a.data_ == b.data_; }

private:
    struct Data;
    std::shared_ptr<Data> data_;
};

}  // namespace eng
