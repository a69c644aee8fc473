#pragma once

#include "PalvoSDK/Layer/Geometry/PositionOrientation3dPlacement.h"
#include "PalvoSDK/Project/Pipeline/ProcessorCompo.h"
#include "PalvoSDK/Project/Stage/StageElement.h"
#include "PalvoSDK/Project/Stage/VideoProjectorFrustum.h"
#include "PalvoSDK/Project/Stage/VideoProjectorLuminance.h"
#include "Zek/Container/ObjectOption.h"

namespace palvo
{

class LightShader;
class Texture;

//==============================================================================
/**
    A video projector of the stage: it throws the image of its own `processor` compo through its
    `optics`, with its `luminance`, optionally folded by a `mirror` (off by default; 0.1 m ahead,
    turned -30° about x; never shown in the editors). It stands at a position-orientation placement
    in Euler order zxy. A composition may look through it, with its world matrix and its optics. Its
    changes are atomic. Older States' "focalDistance" goes to the optics, "videoTarget" to the
    processor. Rendering thread, except editing.
*/
class VideoProjector : public StageElement
{
public:
    VideoProjector();
    ~VideoProjector() override;

    VideoProjectorFrustum optics;
    VideoProjectorLuminance luminance;
    ProcessorCompo processor;
    zek::Option<PositionOrientation3dPlacement> mirror;

    /** Its world matrix and its optics. */
    Frustum* getMapping (glm::mat4& matrix) override;

    /** The depth of the stage seen from the projector, or none; none until projectors draw it. */
    virtual Texture* getDepthMap()                                  { return nullptr; }
    /** The light the projector casts with colorTexture and depthMap at maximumIllumination (lux
        for full white), kept by the projector, or none; none until projectors make it. */
    virtual LightShader* getLightShader (Texture& /*colorTexture*/, Texture& /*depthMap*/, double /*maximumIllumination*/)
    {
        return nullptr;
    }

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
