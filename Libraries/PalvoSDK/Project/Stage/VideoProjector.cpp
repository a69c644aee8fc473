#include "PalvoSDK/Project/Stage/VideoProjector.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

VideoProjector::VideoProjector()
{
    optics.setParent (this);
}

VideoProjector::~VideoProjector() = default;

Frustum* VideoProjector::getMapping (glm::mat4& matrix)
{
    StageElement::getMapping (matrix);
    return &optics;
}

PALVO_DEFINE_STATIC_CLASS (VideoProjector)

VideoProjectorClass::VideoProjectorClass()
    : CppClassOf ({ "StageElement", false, {}, { ZEK_VARIABLE (VideoProjector, optics, "FieldOfViewPerspectiveFrustum", false) } })
{
}

} // namespace palvo
