#pragma once

#include "PalvoSDK/Layer/Geometry/Mapping3d.h"
#include "PalvoSDK/Project/Stage/StageDisplay.h"
#include "PalvoSDK/Project/Stage/Surface3dMappingFragmentColorShader.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Container/ObjectSelection.h"

namespace palvo
{

class ContentMap;
class Surface;
class Texture;

//==============================================================================
/**
    A stage display without geometry of its own that maps content onto the stage through its
    `mapping` (a perspective frustum by default): a virtual projector. In preview it projects the
    whole texture of its source's content map onto the active surfaces of its pipeline's stage that
    receive it: all but those covered by `elements` while `exclude` is on (the default), only those
    covered by it otherwise; a surface is covered when it or an ancestor is selected. Its `shader`
    (owned, not saved) is pointed at the mapping, the inverse world matrix and the texture before
    each projection. A composition may look through it, with its world matrix and its mapping when
    that is a frustum. Rendering thread, except editing.
*/
class MappingStageElement : public StageDisplay
{
public:
    MappingStageElement();
    ~MappingStageElement() override;

    zek::OwnedPointer<Mapping3d> mapping;
    zek::Selection<StageElement> elements;
    zek::Boolean exclude;

    Surface3dMappingFragmentColorShader shader;

    /** `mapping` first, so that the name follows a new mapping, then the element's own. */
    void declareVariableDependencies (zek::VariableDependenciesDeclarator& declarator) const override;
    /** The element's default name, then a space and the mapping's name when there is a mapping. */
    juce::String getDefaultName() const override;

    /** The stage element's step (the display's locators are neither drawn nor registered); in
        preview with a pipeline renderer, the texture of the source's content map projected onto the
        receiving surfaces in normal blending; then, when helpers are shown and there is a mapping,
        the mapping registered under the world matrix, in every mode. Answers what the stage
        element's step drew. */
    int renderOnStage (GraphicsRenderer& renderer, StageRenderingContext& context) override;

    /** Draws through the shader, pointed at texture, each active surface of the pipeline's stage
        that receives the mapping and whose being covered by selection (it or an ancestor selected)
        differs from flag, under its world matrix times matrix, on its side. False without mapping
        or without a pipeline above the element; true otherwise, drawn or not. */
    bool projectOnSurfaces (GraphicsRenderer& renderer, Texture* texture, const zek::ObjectSelection& selection,
                            bool flag, const glm::mat4& matrix);
    /** Whether surface receives the mapping: `exclude` differs from surface (or an ancestor) being
        in `elements`. */
    bool receivesMapping (const Surface& surface) const;

    /** The content map the source belongs to: the source's owner when that is a map, else the
        nearest map above it; null without source or outside any map. */
    ContentMap* findSourceContentMap() const;

    /** Only highlighted: the mapping's helpers under the placement matrix. */
    void drawHelpers (GraphicsRenderer& renderer, bool highlighted);
    void renderBuiltinHelpers (GraphicsRenderer& renderer, bool highlighted) override;

    /** Its world matrix and its mapping when that is a frustum. */
    Frustum* getMapping (glm::mat4& matrix) override;

    /** None: it shows on the surfaces of others. */
    Geometry* getGeometry() override                        { return nullptr; }
    /** Both faces. */
    int getSide() override                                  { return 2; }
    juce::int64 getGeometryVersion() override               { return 0; }

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "MappingStageElement": base "StageDisplay", secondValue "mapping"; mapping
    (OwnedPointer(Mapping3d), "=> 'FieldOfViewPerspectiveFrustum void"), elements
    (Selection(StageElement), advanced), exclude (Boolean, true, advanced). */
class MappingStageElementClass : public zek::CppClassOf<MappingStageElement, MappingStageElementClass>
{ public: MappingStageElementClass(); };

} // namespace palvo
