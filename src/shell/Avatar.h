#pragma once
// One selectable avatar: its id, portrait and display name (designer data).
#include "engine/Records.h"

#include <string>

struct Avatar {
    // The avatar ids; there is no avatar 0.
    enum class eAvatar : int { brastok = 1, ysmerai = 2, dorwent = 3, halvira = 4 };

    eng::Picture img;
    eAvatar avatar = eAvatar::brastok;
    std::string sNombre;
    int iPrecio = 0;

    int id() const { return static_cast<int>(avatar); }
    bool operator==(const Avatar&) const = default;
};
