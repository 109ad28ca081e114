#pragma once
// A shared library opened when the game first needs it rather than at start-up (the sound mixer,
// the picture codecs, HTTP): the first of its file names that opens, its symbols kept out of
// everyone else's way, its functions looked up by name. It stays open for the process's life.
#include <initializer_list>
#include <string>

namespace eng {

class LibraryOnDemand {
public:
    // Opens the first of `names` that loads; only `onlyName` instead when one is given (tests).
    explicit LibraryOnDemand(std::initializer_list<const char*> names, const char* onlyName = nullptr);

    bool Opened() const { return handle_ != nullptr; }
    // Why it did not open, or which function it lacks ("" while all is well).
    const std::string& Problem() const { return problem_; }

    // Looks a function up into `slot` (none when missing or not opened, which Problem() names).
    template <class F>
    void Bind(const char* name, F& slot) {
        slot = reinterpret_cast<F>(Find(name));
        if (!slot && problem_.empty()) problem_ = openedName_ + " lacks " + name;
    }

private:
    void* Find(const char* name) const;

    void* handle_ = nullptr;
    std::string openedName_;
    std::string problem_;
};

}  // namespace eng
