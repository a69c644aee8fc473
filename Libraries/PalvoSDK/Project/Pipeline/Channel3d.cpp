#include "PalvoSDK/Project/Pipeline/Channel3d.h"

#include "PalvoSDK/PluginClassNames.h"
#include "PalvoSDK/Project/Pipeline/ChannelData.h"
#include "PalvoSDK/Project/Pipeline/PipelineRenderer.h"
#include "PalvoSDK/Project/Stage/Tracker.h"
#include "PalvoSDK/Project/Stage/TrackingSystem.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/ObjectCast.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

#include <cmath>

namespace palvo
{

namespace
{
    /** Texture coordinates (origin top left, v downwards) to normalised device coordinates. */
    const glm::mat4 textureToDeviceMatrix { 2.0f, 0.0f, 0.0f, 0.0f,
                                            0.0f, -2.0f, 0.0f, 0.0f,
                                            0.0f, 0.0f, 1.0f, 0.0f,
                                            -1.0f, 1.0f, 0.0f, 1.0f };
    /** Its inverse: normalised device coordinates to texture coordinates. */
    const glm::mat4 deviceToTextureMatrix { 0.5f, 0.0f, 0.0f, 0.0f,
                                            0.0f, -0.5f, 0.0f, 0.0f,
                                            0.0f, 0.0f, 1.0f, 0.0f,
                                            0.5f, 0.5f, 0.0f, 1.0f };

    /** The tracker that a camera's placement follows with a delay, or null. */
    Tracker* findDelayedTracker (Camera& camera)
    {
        auto* placement = camera.placement.get();

        if (placement == nullptr || placement->getClassName() != pluginClassNames::linkToTracker3dPlacement)
            return nullptr;

        auto* link = dynamic_cast<zek::ObjectWeakPointer*> (placement->findVariable ("tracker"));
        return link != nullptr ? dynamic_cast<Tracker*> (link->get()) : nullptr;
    }

    /** Where the tracker is now: its tracking system's world matrix, its placement, then its correction. */
    glm::mat4 computeTrackerPose (Tracker& tracker)
    {
        glm::mat4 world (1.0f);

        if (auto* system = zek::findAncestorOfType<TrackingSystem> (tracker, -1))
            world = system->worldMatrix.getMatrix();

        const auto correction = Placement3d::makeTranslation (tracker.correctionPosition)
                              * Placement3d::makeRotation (tracker.correctionOrientation);
        return world * tracker.getPlacementMatrix() * correction;
    }
}

Channel3d::Channel3d()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &currentCamera, &additionalOversize, &discardCameraDataDelay,
                                                                &deprojectionDistance, &channels })
        variable->setParent (this);
}

Channel3d::~Channel3d() = default;

bool Channel3d::isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    const bool cameraSetting = &variable == &currentCamera || &variable == &additionalOversize
                            || &variable == &discardCameraDataDelay || &variable == &deprojectionDistance;

    if (cameraSetting && getOuterChannel() != nullptr)
        return false;

    return Channel::isVariableVisible (variable, declarator);
}

Channel3d* Channel3d::getOuterChannel() const
{
    return zek::findAncestorOfType<Channel3d> (*this, -1);
}

Camera* Channel3d::getCurrentCamera() const
{
    if (auto* outer = getOuterChannel())
        return outer->getCurrentCamera();

    return const_cast<zek::WeakPointer<Camera>&> (currentCamera).get();
}

float Channel3d::getOversizeFactor() const
{
    if (! additionalOversize.isEnabled())
        return 1.0f;

    auto* amount = additionalOversize.getTypedValue();
    return amount != nullptr ? 1.0f + (float) amount->getValue() : 1.0f;
}

glm::mat4 Channel3d::applyOversize (const glm::mat4& projection) const
{
    if (auto* outer = getOuterChannel())
        return outer->applyOversize (projection);

    const auto factor = getOversizeFactor();

    // A percentage set below -100 % by code would shrink the image to nothing or mirror it: such a
    // factor leaves the projection as it is, like no oversize.
    if (factor == 1.0f || ! (factor > 0.0f) || ! std::isfinite (factor))
        return projection;

    auto device = textureToDeviceMatrix * projection;
    device[0][0] /= factor;
    device[1][1] /= factor;
    return deviceToTextureMatrix * device;
}

glm::mat4 Channel3d::computeViewMatrix (Camera& camera) const
{
    if (auto* outer = getOuterChannel())
        return outer->computeViewMatrix (camera);

    if (discardCameraDataDelay.getValue())
        if (auto* tracker = findDelayedTracker (camera))
            return glm::inverse (computeTrackerPose (*tracker));

    return camera.getViewMatrix();
}

glm::mat4 Channel3d::computeDeprojectionMatrix (const glm::mat4& projection, const glm::mat4& view) const
{
    if (auto* outer = getOuterChannel())
        return outer->computeDeprojectionMatrix (projection, view);

    const auto onPlane = projection * glm::vec4 (0.0f, 0.0f, -(float) deprojectionDistance.getValue(), 1.0f);
    const auto depth = onPlane.w != 0.0f ? onPlane.z / onPlane.w : onPlane.z;
    return glm::inverse (projection * view) * glm::translate (glm::mat4 (1.0f), glm::vec3 (0.0f, 0.0f, depth));
}

ChannelData* Channel3d::renderChannelData (GraphicsRenderer& renderer, PipelineRenderer& pipelineRenderer, bool recursive)
{
    pipelineRenderer.channelStack.push_back (this);
    auto* data = pipelineRenderer.findChannelData (*this);

    if (data != nullptr)
        data->render (renderer, pipelineRenderer);

    pipelineRenderer.channelStack.pop_back();

    if (recursive)
        for (int i = 0; i < channels.getNumElements(); ++i)
            if (auto* sub = channels.getTypedElement (i))
                if (sub->activation.getValue() == zek::ActivationState::active)
                    sub->renderChannelData (renderer, pipelineRenderer, true);

    return data;
}

PALVO_DEFINE_STATIC_CLASS (Channel3d)

Channel3dClass::Channel3dClass()
    : CppClassOf ({ "Channel", false, { { "friendlyName", "\"3D Channel\"" }, { "data", "Channel3dData" } },
                    { ZEK_VARIABLE (Channel3d, currentCamera, "WeakPointer(Camera)", false),
                      ZEK_VARIABLE (Channel3d, additionalOversize, "Option(Percentage)", false),
                      ZEK_VARIABLE (Channel3d, discardCameraDataDelay, "Boolean", false, { { "default", "true" }, { "advanced", "true" } }),
                      ZEK_VARIABLE (Channel3d, deprojectionDistance, "PositiveMeters", false, { { "default", "10" } }),
                      ZEK_VARIABLE (Channel3d, channels, "OwnedVector(Channel3d)", false) } })
{
}

} // namespace palvo
