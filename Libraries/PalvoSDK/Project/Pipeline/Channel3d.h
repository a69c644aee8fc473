#pragma once

#include "PalvoSDK/Layer/Geometry/Camera.h"
#include "PalvoSDK/Project/Pipeline/Channel.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Container/ObjectOption.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

//==============================================================================
/** A channel of 3D content seen through a camera (`currentCamera`), rendered `additionalOversize`
    wider than the camera's field when that is enabled, deprojected at `deprojectionDistance`. Its
    `channels` are sub-channels that share its camera settings. Rendering thread. */
class Channel3d : public Channel
{
public:
    Channel3d();
    ~Channel3d() override;

    zek::WeakPointer<Camera> currentCamera;
    zek::Option<zek::Percentage> additionalOversize;
    zek::Boolean discardCameraDataDelay;
    zek::PositiveMeters deprojectionDistance;
    zek::OwnedVector<Channel3d> channels;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "Channel3d": base "Channel", friendlyName "3D Channel", its data of the class
    "Channel3dData"; currentCamera (WeakPointer(Camera)), additionalOversize (Option(Percentage),
    disabled), discardCameraDataDelay (Boolean, true, advanced), deprojectionDistance
    (PositiveMeters, 10), channels (OwnedVector(Channel3d)). */
class Channel3dClass : public zek::CppClassOf<Channel3d, Channel3dClass>
{ public: Channel3dClass(); };

} // namespace palvo
