/*
 * Gives a 3D channel its camera matrices and renders its data. Channels nest, and the outermost
 * one decides the camera: the current camera, oversize, view matrix and deprojection matrix are
 * each requested from the enclosing channel until none is left, so a nested channel's own camera
 * settings are not used by these methods. Rendering runs the other way, from a channel down into
 * its active sub-channels, with the pipeline renderer's channel stack naming the channel being
 * rendered.
 */
#include "PalvoSDK/Project/Pipeline/Channel3d.h"

#include "PalvoSDK/Project/Pipeline/ChannelData.h"
#include "PalvoSDK/Project/Pipeline/PipelineRenderer.h"
#include "PalvoSDK/Project/Pipeline/TrackedCameraView.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/ObjectCast.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

namespace palvo
{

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

    // Hidden because the methods below take these four settings from the outer channel, so editing
    // them here would change nothing.
    if (cameraSetting && getOuterChannel() != nullptr)
        return false;

    return Channel::isVariableVisible (variable, declarator);
}

Channel3d* Channel3d::getOuterChannel() const
{
    // This is the nearest enclosing channel, not the outermost; the callers reach the outermost by
    // recursion.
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

    // An enabled option may still hold no value, which counts as no oversize. An amount of 0.1
    // gives a factor of 1.1.
    auto* amount = additionalOversize.getTypedValue();
    return amount != nullptr ? 1.0f + (float) amount->getValue() : 1.0f;
}

glm::mat4 Channel3d::applyOversize (const glm::mat4& projection) const
{
    if (auto* outer = getOuterChannel())
        return outer->applyOversize (projection);

    return applyOversizeFactor (projection, getOversizeFactor());
}

glm::mat4 Channel3d::computeViewMatrix (Camera& camera) const
{
    if (auto* outer = getOuterChannel())
        return outer->computeViewMatrix (camera);

    // The tracker's pose places the camera in the world, so its inverse is the view matrix. A
    // camera without a linked tracker falls through to its own view matrix.
    if (discardCameraDataDelay.getValue())
        if (auto* tracker = findLinkedTracker (camera))
            return glm::inverse (computeTrackerPose (*tracker));

    return camera.getViewMatrix();
}

glm::mat4 Channel3d::computeDeprojectionMatrix (const glm::mat4& projection, const glm::mat4& view) const
{
    if (auto* outer = getOuterChannel())
        return outer->computeDeprojectionMatrix (projection, view);

    // Projects a point lying deprojectionDistance in front of the camera, which looks along
    // negative z, to find that plane's normalised depth. With an OpenGL-style perspective, near 1
    // and far 100, the default 10 gives z of about 8.18 and w of 10, hence a depth of about 0.82.
    // A zero w skips the division.
    const auto onPlane = projection * glm::vec4 (0.0f, 0.0f, -(float) deprojectionDistance.getValue(), 1.0f);
    const auto depth = onPlane.w != 0.0f ? onPlane.z / onPlane.w : onPlane.z;
    // The translation applies first: an input z of 0 moves to the plane's depth before the inverse
    // takes it back to world space. The result is homogeneous, so users of the matrix still divide
    // by w.
    return glm::inverse (projection * view) * glm::translate (glm::mat4 (1.0f), glm::vec3 (0.0f, 0.0f, depth));
}

ChannelData* Channel3d::renderChannelData (GraphicsRenderer& renderer, PipelineRenderer& pipelineRenderer, bool recursive)
{
    // Pushed before rendering so that code run by render finds this channel on top of the stack.
    pipelineRenderer.channelStack.push_back (this);
    auto* data = pipelineRenderer.findChannelData (*this);

    if (data != nullptr)
        data->render (renderer, pipelineRenderer);

    // Popped before the sub-channels are visited, so each is rendered without its parent on the
    // stack.
    pipelineRenderer.channelStack.pop_back();

    // Sub-channels are visited even when this channel has no data. An inactive one is skipped
    // together with everything below it.
    if (recursive)
        for (int i = 0; i < channels.getNumElements(); ++i)
            if (auto* sub = channels.getTypedElement (i))
                if (sub->activation.getValue() == zek::ActivationState::active)
                    sub->renderChannelData (renderer, pipelineRenderer, true);

    // Null when the pipeline renderer has no data for this channel; what the sub-channels return
    // is not passed on.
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
