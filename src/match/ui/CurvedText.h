#pragma once
// A text label whose glyphs run along a circular arc: the baseline lies on a circle whose
// top point is the label's origin, the text running clockwise over the top.
#include "engine/ui/Text.h"

class CurvedText : public eng::Text {
public:
    float radius = 0.5f;
    float wrapAngle = 360.0f;   // degrees
    float scaleFactor = 100.0f;

    // 2 pi radius scaleFactor, recomputed when radius or scaleFactor changed.
    float circumference();

    void Update() override;
    void ModifyGlyphs(std::vector<eng::GlyphQuad>& glyphs) override;

private:
    float _radius = -1.0f;
    float _scaleFactor = -1.0f;
    float _circumference = -1.0f;
};
