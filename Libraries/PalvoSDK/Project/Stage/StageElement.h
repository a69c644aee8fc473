#pragma once

#include "Graphics/Type/Matrix4d.h"
#include "PalvoSDK/Layer/Geometry/Placed3dElement.h"

#include <memory>
#include <vector>

namespace palvo
{

class ContentArea;
class DefaultLightShader;
class GraphicsRenderer;
class HelpersHost;
class LightShader;
class PipelineRenderer;
class StageRenderingContext;

//==============================================================================
/**
    The base of the elements of a pipeline's stage (groups, surfaces, screens, projectors...): a
    placed 3D element whose `placement` is a new PositionOrientation3dPlacement by default, and whose
    `worldMatrix` (read-only, not shown in the parameters) is the product of the placements from the
    stage root down to it, written by the stage when placements change; a new world matrix counts as
    a change of the element. Older documents' "displayInVideoTargets", "displayInVideoRasterizers" and
    "renderables" are dropped. Abstract. Rendering thread, except editing.
*/
class StageElement : public Placed3dElement
{
public:
    StageElement();
    ~StageElement() override;

    graphics::Matrix4d worldMatrix;

    /** The light a drawing of the stage from this element uses when the stage gives none: made on
        first need, kept for the later drawings, released with the element. Not saved. */
    std::unique_ptr<DefaultLightShader> cachedDefaultLight;

    bool isRenderable() const override              { return true; }
    /** The world matrix's change count plus the element's. */
    juce::int64 computeChangeCount() override;
    /** Its world matrix, and no frustum (the kinds with one answer it). */
    Frustum* getMapping (glm::mat4& matrix) override;
    /** The older entries above are accepted and dropped; the rest as an annotated element. */
    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;

    /** Draws the element in the stage view: here, when the renderer shows helpers, the helpers of
        its active tools. Kinds that show more extend it. Answers what was drawn (0 here). */
    virtual int renderOnStage (GraphicsRenderer& renderer, StageRenderingContext& context);
    /** Adds the stage's helpers for one content area to host: nothing here; groups pass it on. */
    virtual void collectAreaHelpers (HelpersHost& host, ContentArea& area);

    /** Pushes the lights of a drawing of the stage below this element on renderer and answers how
        many: none in preview; in simulation the LED screens' and projectors' lights that the
        options' flags allow (projectors only in illumination), or, when there is none and a flag is
        on, the cached default directional light. */
    int collectLights (GraphicsRenderer& renderer, StageRenderingContext& context);
    /** The lights of the active LED screens (when ledLights and not illuminationMode), then those
        of the active projectors (when projectorLights), below this element, in visiting order. */
    std::vector<LightShader*> enumerateLights (GraphicsRenderer& renderer, bool ledLights, bool projectorLights,
                                               double maximumIllumination, bool illuminationMode,
                                               PipelineRenderer* pipelineRenderer);

    /** Recomputes `worldMatrix` of this element and of every active stage element below it, from
        the world matrix of the nearest stage element above (the identity without one). A matrix
        within the float epsilon of the stored one is not written, so unmoved elements keep their
        change counts. */
    void updateWorldMatrices();

    /** The nearest stage element above object (its parent first), or null. */
    static StageElement* findParentStageElement (const zek::Object& object);

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "StageElement": abstract, base "Placed3dElement" (its `placement` defaults to a new
    PositionOrientation3dPlacement); worldMatrix (Matrix4d, read-only, displayInParameters false). */
class StageElementClass : public zek::CppClassOf<StageElement, StageElementClass>
{
public:
    StageElementClass();
    void declareVariables (zek::ExecutionContext& context) override;
};

} // namespace palvo
