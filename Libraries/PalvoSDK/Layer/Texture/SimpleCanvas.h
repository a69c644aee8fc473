#pragma once

#include "PalvoSDK/Type/Canvas.h"

namespace palvo
{

//==============================================================================
/**
    A canvas whose resolution (pixels) and size (meters) are two members that its owner writes
    directly; both start at (0, 0), not set. Every other answer is the canvas interface's. Not a
    reflected class. Used on the thread of its owner.
*/
class SimpleCanvas : public zek::Object,
                     public Canvas
{
public:
    SimpleCanvas() = default;

    glm::vec2 resolution { 0.0f, 0.0f };
    glm::vec2 size { 0.0f, 0.0f };

    glm::vec2 getSize() const override          { return size; }
    glm::vec2 getResolution() const override    { return resolution; }
    zek::Object& asObject() override            { return *this; }
};

} // namespace palvo
