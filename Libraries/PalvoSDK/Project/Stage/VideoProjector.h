#pragma once

#include "PalvoSDK/Layer/Geometry/FieldOfViewPerspectiveFrustum.h"
#include "PalvoSDK/Project/Stage/StageElement.h"

namespace palvo
{

//==============================================================================
/** A video projector of the stage: its `optics` are the frustum through which it throws its image.
    A composition may look through it, with its world matrix and its optics. */
class VideoProjector : public StageElement
{
public:
    VideoProjector();
    ~VideoProjector() override;

    FieldOfViewPerspectiveFrustum optics;

    /** Its world matrix and its optics. */
    Frustum* getMapping (glm::mat4& matrix) override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "VideoProjector": base "StageElement"; optics (FieldOfViewPerspectiveFrustum). */
class VideoProjectorClass : public zek::CppClassOf<VideoProjector, VideoProjectorClass>
{ public: VideoProjectorClass(); };

} // namespace palvo
