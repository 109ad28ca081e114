#pragma once
// One animated avatar figure: three short reactions that fall back into a looping pose.
#include "engine/Component.h"
#include "engine/Sequence.h"
#include "shell/Avatar.h"
#include "engine/anim/SkeletonFigure.h"

#include <string>

class Ctrl_AvatarSpine : public eng::Component {
public:
    Avatar::eAvatar idAvatar = Avatar::eAvatar::brastok;
    eng::Ref<eng::SkeletonFigure> skeleton;

    explicit Ctrl_AvatarSpine(Avatar::eAvatar id = Avatar::eAvatar::brastok) : idAvatar(id) {}

    eng::Sequence AnimSorprendido();
    eng::Sequence AnimGanar();
    eng::Sequence AnimPerder();

private:
    eng::Sequence React(std::string first, int waitMs, std::string loop);
};
