#pragma once
// One selectable avatar: a designers' record with its id, portrait and display name.
#include "engine/Records.h"

#include <string>

class Avatar {
public:
    enum class eAvatar { brastok = 1, ysmerai = 2, dorwent = 3, halvira = 4 };

    eng::Picture img;
    eAvatar avatar = eAvatar::brastok;
    std::string sNombre;
    int iPrecio = 0;
};
