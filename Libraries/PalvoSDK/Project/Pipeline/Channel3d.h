#pragma once

#include "PalvoSDK/Layer/Geometry/Camera.h"
#include "PalvoSDK/Project/Pipeline/Channel.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Container/ObjectOption.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

class ChannelData;
class GraphicsRenderer;
class PipelineRenderer;

//==============================================================================
/** A channel of 3D content seen through a camera (`currentCamera`), rendered `additionalOversize`
    wider than the camera's field when that is enabled, deprojected at `deprojectionDistance`. Its
    `channels` are sub-channels that share its camera settings: every question about the camera and
    its matrices is answered by the outermost 3D channel, and a sub-channel hides those settings.
    Rendering thread. */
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

    /** The settings of the camera are hidden in a sub-channel: its outermost channel's apply. */
    bool isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;

    /** The 3D channel this one is nested in (the nearest above), or null for a top-level channel. */
    Channel3d* getOuterChannel() const;

    /** The camera of `currentCamera`, or null. */
    Camera* getCurrentCamera() const;
    /** 1 + `additionalOversize` when it is enabled, else exactly 1: the channel's own setting, even in a
        sub-channel. */
    float getOversizeFactor() const;
    /** projection widened by the oversize factor on both axes about the image centre; projection
        itself when the factor is 1. */
    glm::mat4 applyOversize (const glm::mat4& projection) const;
    /** The view through camera: when the camera's placement follows a tracker with a delay and
        `discardCameraDataDelay` is on, the inverse of the tracker's own pose (its tracking system's
        world matrix, its placement, its correction); otherwise the camera's view matrix. */
    glm::mat4 computeViewMatrix (Camera& camera) const;
    /** The matrix taking a point (x, y, 0) of normalised device coordinates to the world point seen
        at (x, y) on the plane `deprojectionDistance` in front of the camera. */
    glm::mat4 computeDeprojectionMatrix (const glm::mat4& projection, const glm::mat4& view) const;

    /** Renders the data pipelineRenderer holds for this channel (none is made here), with the channel
        on the renderer's channel stack; when recursive, then that of every active sub-channel and
        theirs. Returns this channel's data, or null. */
    ChannelData* renderChannelData (GraphicsRenderer& renderer, PipelineRenderer& pipelineRenderer, bool recursive);

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "Channel3d": base "Channel", friendlyName "3D Channel", its data of the class
    "Channel3dData"; currentCamera (WeakPointer(Camera)), additionalOversize (Option(Percentage),
    disabled), discardCameraDataDelay (Boolean, true, advanced), deprojectionDistance
    (PositiveMeters, 10), channels (OwnedVector(Channel3d)). */
class Channel3dClass : public zek::CppClassOf<Channel3d, Channel3dClass>
{ public: Channel3dClass(); };

} // namespace palvo
