#pragma once
// The rating popup's buttons: rate now, later and never.
#include "engine/Component.h"

class Ctrl_Rate : public eng::Component {
public:
    void ClickRate(bool rate);
    void ClickRateNever();
};
