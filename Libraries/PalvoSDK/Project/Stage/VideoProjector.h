#pragma once

#include "PalvoSDK/Graphics/GeometryBasedHitTestable.h"
#include "PalvoSDK/Layer/Geometry/PositionOrientation3dPlacement.h"
#include "PalvoSDK/Project/Pipeline/ProcessorCompo.h"
#include "PalvoSDK/Project/Stage/StageElement.h"
#include "PalvoSDK/Project/Stage/VideoProjectorDepthRenderer.h"
#include "PalvoSDK/Project/Stage/VideoProjectorFrustum.h"
#include "PalvoSDK/Project/Stage/VideoProjectorLuminance.h"
#include "PalvoSDK/Type/Canvas.h"
#include "Zek/Container/ObjectOption.h"

#include <memory>

namespace palvo
{

class DepthMap;
class LightShader;
class Texture;

//==============================================================================
/**
    A video projector of the stage: it throws the image of its own `processor` compo through its
    `optics`, with its `luminance`, optionally folded by a `mirror` (off by default; 0.1 m ahead,
    turned -30° about x; never shown in the editors). It stands at a position-orientation placement
    in Euler order zxy. A composition may look through it, with its world matrix and its optics. Its
    changes are atomic. Older States' "focalDistance" goes to the optics, "videoTarget" to the
    processor, and a "processor" that referred to a compo of the pipeline takes that compo's content
    (the compo leaves the pipeline). Its processor compo looks through it, and its children (the
    optics first) take the compo's canvas. In the stage view it draws its helper mesh, and its
    frustum when highlighted; it is hit through that mesh. Rendering thread, except editing.

    As a light of the stage simulation it gives a shader of the plug-in class
    "VideoProjectorLightShader" (pluginClassNames::videoProjectorLightShader), which projects the
    compo's picture through the optics, and the depth of the stage seen from the lens; without
    that class it gives no light, and its status warns about it.
*/
class VideoProjector : public StageElement,
                       public CanvasProvider,
                       public GeometryBasedHitTestable
{
public:
    VideoProjector();
    ~VideoProjector() override;

    VideoProjectorFrustum optics;
    VideoProjectorLuminance luminance;
    ProcessorCompo processor;
    zek::Option<PositionOrientation3dPlacement> mirror;

    /** The light shader (made on the first getLightShader, kept until the projector goes; none
        without its class) and the attenuation function it is given (likewise). Not saved. */
    std::unique_ptr<zek::Object> lightShader, attenuationFunction;
    VideoProjectorDepthRenderer depthRenderer;

    /** Its world matrix and its optics. */
    Frustum* getMapping (glm::mat4& matrix) override;

    //==============================================================================
    /** The projection of `optics` (projector space to texture space). */
    glm::mat4 getProjectionMatrix();
    /** How the enabled mirror folds the view: the transform, in the mirror's space, that takes the
        reflected image's frame to the lens (see reflectOnMirror); the identity when the mirror is
        disabled. */
    glm::mat4 getMirrorTransform();
    /** The world-to-projector matrix: inverse (worldMatrix × M), M the mirror placement's matrix
        times getMirrorTransform when the mirror is enabled, else the identity; M alone without a
        placement. */
    glm::mat4 getViewMatrix();
    /** direction (projector space, from the lens) reflected on the plane of the mirror placed by
        mirrorMatrix (its y axis, turned toward the lens, is the normal); hit becomes the point where
        the ray from the lens meets the mirror. */
    static glm::vec3 reflectOnMirror (const glm::mat4& mirrorMatrix, const glm::vec3& direction, glm::vec3& hit);

    /** The depth of the stage seen from the projector at the processor's resolution, drawn at most
        once a frame; none before preload or while no pass has succeeded. */
    virtual DepthMap* getDepthMap();
    /** The light the projector casts with colorTexture and depthMap at maximumIllumination (lux
        for full white): the shader kept by the projector, set up from the optics, the luminance and
        the world matrix; none without placement or without the light shader class. */
    virtual LightShader* getLightShader (Texture& colorTexture, DepthMap& depthMap, double maximumIllumination);

    //==============================================================================
    /** Points the processor's `currentCamera` at the projector, then the element's step. */
    void postUpdate (FrameInformation& frame) override;
    /** The stage element's count without what the processor adds to it: edits inside the
        processor are not changes of the projector. */
    juce::int64 computeChangeCount() override;
    /** A new world matrix makes the automatic focal distance due again. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** Names and binds the depth pass (" Depth" after the short path) to the graphics context. */
    bool preload() override;
    /** Gives the depth pass's frame buffer back. */
    void unload() override;
    /** The light shader class's absence is a warning, after the element's check. */
    bool checkStatus (zek::SuccessStatus& status) override;

    /** The stage element's step, then the optics (and the enabled mirror's placement) registered
        as helpers under the world matrix. */
    int renderOnStage (GraphicsRenderer& renderer, StageRenderingContext& context) override;
    /** The helper mesh under the placement, and when highlighted the frustum of the optics (folded
        by the enabled mirror, which is drawn as a small white plane). */
    void renderBuiltinHelpers (GraphicsRenderer& renderer, bool highlighted) override;
    /** The helper mesh of the class, placed by the placement. */
    Geometry* getGeometry (glm::mat4& placement) override;

    /** The processor compo, for every child. */
    Canvas* getCanvasOfChild (zek::Object& child) override;
    Canvas* getSecondCanvasOfChild (zek::Object& child) override;

    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;
    bool isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;
    bool areChangesAtomic() const override                  { return true; }

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "VideoProjector": base "StageElement"; `placement` defaults to a
    PositionOrientation3dPlacement in order zxy; optics (VideoProjectorFrustum), luminance
    (VideoProjectorLuminance), processor (ProcessorCompo, excludeFromPresets, displayInElementTree),
    mirror (Option(PositionOrientation3dPlacement), disabled). */
class VideoProjectorClass : public zek::CppClassOf<VideoProjector, VideoProjectorClass>
{
public:
    VideoProjectorClass();
    void declareVariables (zek::ExecutionContext& context) override;
};

} // namespace palvo
