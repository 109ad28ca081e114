#pragma once
// Designers' aid: copies a land polygon's outline into a line (the land's drawn border).
#include "engine/Component.h"

namespace eng {
class MeshRenderer;
class OutlineRenderer;
}

class Ctrl_Poligono : public eng::Component {
public:
    eng::MeshRenderer* polygon = nullptr;
    eng::OutlineRenderer* polyline = nullptr;

    // Gives the line the polygon's outline points; the line rebuilds its mesh when drawn.
    void ActualizarBorde();
};

// Destroys its object a number of seconds after it first starts.
class DestroyInTime : public eng::Component {
public:
    float seconds = 2.0f;
    void Start() override;
};
