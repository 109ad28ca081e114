/*
 * Draws the scene on an offscreen target, whose renderer must exist before the drawer is built.
 */
#include "engine/headless/FrameCapture.h"

namespace eng {

FrameCapture::FrameCapture(int width, int height) : target_(width, height), drawer_(target_.Renderer()) {}

bool FrameCapture::Draw() {
    if (!target_.Valid()) return false;
    drawer_.DrawFrame(target_.Renderer());
    target_.Flush();
    return true;
}

}  // namespace eng
