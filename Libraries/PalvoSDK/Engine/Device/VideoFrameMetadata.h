#pragma once

#include "Graphics/Type/Matrix4d.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Standard/Time.h"

namespace palvo
{

//==============================================================================
/**
    What accompanies one video frame: `frameNumber`, `cameraId` (PositiveInteger, shown counting from
    1), `projectionMatrix` and `viewMatrix` (Matrix4d, the identity by default) and `frameTime`
    (Time). A video output that wants them declares a variable of this class; the engine's window
    callbacks fill it before each output. Every member starts at its own default.
*/
class VideoFrameMetadata : public zek::Object
{
public:
    VideoFrameMetadata();

    zek::PositiveInteger frameNumber;
    zek::PositiveInteger cameraId;
    graphics::Matrix4d projectionMatrix;
    graphics::Matrix4d viewMatrix;
    zek::Time frameTime;

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/** The meta-class "VideoFrameMetadata" (base "Object"; `cameraId` carries "oneBased"). */
class VideoFrameMetadataClass : public zek::CppClassOf<VideoFrameMetadata, VideoFrameMetadataClass>
{ public: VideoFrameMetadataClass(); };

} // namespace palvo
