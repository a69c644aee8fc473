/*
 * Makes the five values that travel with a video frame children of one object and declares them to
 * the object system. A new member has to be added both to the constructor's list and to the class
 * table.
 */
#include "PalvoSDK/Engine/Device/VideoFrameMetadata.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

VideoFrameMetadata::VideoFrameMetadata()
{
    // These are plain members, so the pointers stay valid as long as their parent does.
    for (auto* variable : std::initializer_list<zek::Object*> { &frameNumber, &cameraId, &projectionMatrix, &viewMatrix, &frameTime })
        variable->setParent (this);
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (VideoFrameMetadata)

VideoFrameMetadataClass::VideoFrameMetadataClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (VideoFrameMetadata, frameNumber, "PositiveInteger", false),
                      ZEK_VARIABLE (VideoFrameMetadata, cameraId, "PositiveInteger", false, { { "oneBased", "true" } }),
                      ZEK_VARIABLE (VideoFrameMetadata, projectionMatrix, "Matrix4d", false),
                      ZEK_VARIABLE (VideoFrameMetadata, viewMatrix, "Matrix4d", false),
                      ZEK_VARIABLE (VideoFrameMetadata, frameTime, "Time", false) } })
{
}

} // namespace palvo
