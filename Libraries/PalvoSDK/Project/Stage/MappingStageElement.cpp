/*
 * Projects the picture of a content map onto the surfaces of a stage, as a virtual projector
 * would. renderOnStage finds the map above the source, gets its texture from the pipeline renderer
 * and hands it to projectOnSurfaces, which points the one shared `shader` at the mapping and draws
 * each receiving surface with it. `elements` and `exclude` together decide which surfaces receive.
 * The mapping also serves as a helper and, when it is a frustum, as a view to look through.
 */
#include "PalvoSDK/Project/Stage/MappingStageElement.h"

#include "PalvoSDK/Graphics/GraphicsRenderer.h"
#include "PalvoSDK/Graphics/Texture/Texture.h"
#include "PalvoSDK/Layer/Geometry/Frustum.h"
#include "PalvoSDK/Project/Pipeline/ContentMap.h"
#include "PalvoSDK/Project/Pipeline/Pipeline.h"
#include "PalvoSDK/Project/Pipeline/PipelineRenderer.h"
#include "PalvoSDK/Project/Stage/EnumerateActiveElementsVisitor.h"
#include "PalvoSDK/Project/Stage/StageRenderingContext.h"
#include "PalvoSDK/Project/Stage/StageRenderingOptions.h"
#include "PalvoSDK/Project/Stage/Surface.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/Accessor.h"
#include "Zek/Core/ObjectCast.h"

#include <vector>

namespace palvo
{

MappingStageElement::MappingStageElement()
{
    mapping.setParent (this);
    // Lets changes inside the held mapping travel up through the pointer, not just the replacement
    // of the mapping.
    mapping.setFlag (zek::Object::propagateChildrenChanges, true);
    elements.setParent (this);
    exclude.setParent (this);
    // Matches the default declared in the meta-class; set without notification, since this is only
    // the initial state.
    exclude.setValue (true, zek::Notify::no);
    shader.setParent (this);
}

MappingStageElement::~MappingStageElement() = default;

void MappingStageElement::declareVariableDependencies (zek::VariableDependenciesDeclarator& declarator) const
{
    declarator.declareDependency (const_cast<zek::OwnedPointer<Mapping3d>&> (mapping));
    StageDisplay::declareVariableDependencies (declarator);
}

juce::String MappingStageElement::getDefaultName() const
{
    auto name = StageDisplay::getDefaultName();

    if (auto* held = mapping.get())
        name << " " << held->getName();

    return name;
}

// The search starts at the source's target, so an empty source must be answered with null first.
ContentMap* MappingStageElement::findSourceContentMap() const
{
    auto* target = const_cast<PipelineSourceWeakPointer&> (source).get();
    return target != nullptr ? zek::findAncestorOfType<ContentMap> (*target, -1) : nullptr;
}

int MappingStageElement::renderOnStage (GraphicsRenderer& renderer, StageRenderingContext& context)
{
    // The display's locators stay out of this element's stage view.
    const auto drawn = StageElement::renderOnStage (renderer, context);

    if (context.options.renderingMode.getValue() == StageRenderingMode::preview && context.pipelineRenderer != nullptr)
    {
        if (auto* map = findSourceContentMap())
        {
            // The whole picture of the map, whatever part of it the source covers.
            if (auto* texture = context.pipelineRenderer->getRasterizerTexture (map->rasterizer, true, false))
            {
                renderer.pushBlendingMode (GraphicsRenderer::normalBlending);
                // An empty selection covers no surface, so with the flag true none is filtered out
                // here and only receivesMapping and missing geometry can skip one. The identity
                // matrix leaves each surface at its own place.
                projectOnSurfaces (renderer, texture, zek::ObjectSelection(), true, glm::mat4 (1.0f));
                renderer.popBlendingMode();
            }
        }
    }

    if (auto* held = mapping.get(); held != nullptr && renderer.areHelpersEnabled())
    {
        renderer.pushModelMatrix (worldMatrix.getMatrix());
        renderer.addHelper (*held);
        renderer.popModelMatrix();
    }

    return drawn;
}

// With `exclude` on, a listed surface gives true != true and is left out, and an unlisted one
// gives true != false and receives. With it off the two answers swap, so an empty `elements` then
// means no surface at all.
bool MappingStageElement::receivesMapping (const Surface& surface) const
{
    return exclude.getValue() != elements.containsAncestorOf (surface, false);
}

bool MappingStageElement::projectOnSurfaces (GraphicsRenderer& renderer, Texture* texture, const zek::ObjectSelection& selection,
                                             bool flag, const glm::mat4& matrix)
{
    auto* held = mapping.get();

    if (held == nullptr)
        return false;

    {
        // Derived at every projection from the element: not an edit of it.
        const zek::VolatileTransactionScope scope (shader);
        shader.mapping.set (held, false);
        // The inverse takes world positions into the space of this element, where the mapping is
        // defined. It is taken afresh at each projection, so a moved projector is followed.
        shader.mappingInverseModelMatrix.setMatrix (glm::inverse (worldMatrix.getMatrix()));
        shader.texture.set (texture, false);
    }

    auto* pipeline = findPipeline (*this);

    if (pipeline == nullptr)
        return false;

    // Collected from the whole stage of the pipeline, not just from what lies below this element,
    // and only active surfaces are gathered.
    std::vector<Surface*> surfaces;
    EnumerateActiveElementsVisitor<Surface> visitor (surfaces);
    acceptElement (pipeline->stage, visitor);

    for (auto* surface : surfaces)
    {
        // The flag picks the side of the selection to draw: true draws the surfaces outside it,
        // false those inside it. Skipping happens before the matrix is pushed, so pushes and pops
        // stay paired.
        if (! receivesMapping (*surface) || flag == selection.containsAncestorOf (*surface, false)
             || surface->getGeometry() == nullptr)
            continue;

        // The extra matrix stands on the right, so it acts in the surface's own space before the
        // surface is placed in the world.
        renderer.pushModelMatrix (surface->worldMatrix.getMatrix() * matrix);
        surface->drawGeometry (renderer, shader);
        renderer.popModelMatrix();
    }

    return true;
}

void MappingStageElement::drawHelpers (GraphicsRenderer& renderer, bool highlighted)
{
    auto* held = mapping.get();

    if (! highlighted || held == nullptr)
        return;

    // Tested once and kept, so that the pop below always matches the push.
    const bool placed = placement.get() != nullptr;

    if (placed)
        renderer.pushModelMatrix (getPlacementMatrix());

    held->drawHelpers (renderer);

    if (placed)
        renderer.popModelMatrix();
}

void MappingStageElement::renderBuiltinHelpers (GraphicsRenderer& renderer, bool highlighted)
{
    drawHelpers (renderer, highlighted);
}

// The base call is made for the matrix it fills in; its own result is dropped. Without a mapping,
// or with one that is no frustum, the matrix is still set and null is returned.
Frustum* MappingStageElement::getMapping (glm::mat4& matrix)
{
    StageElement::getMapping (matrix);
    return dynamic_cast<Frustum*> (mapping.get());
}

PALVO_DEFINE_STATIC_CLASS (MappingStageElement)

MappingStageElementClass::MappingStageElementClass()
    : CppClassOf ({ "StageDisplay", false, { { "secondValue", "\"mapping\"" } },
                    { ZEK_VARIABLE (MappingStageElement, mapping, "OwnedPointer(Mapping3d)", false,
                                    { { "default", "=> 'FieldOfViewPerspectiveFrustum void" } }),
                      ZEK_VARIABLE (MappingStageElement, elements, "Selection(StageElement)", false, { { "advanced", "true" } }),
                      ZEK_VARIABLE (MappingStageElement, exclude, "Boolean", false, { { "default", "true" }, { "advanced", "true" } }) } })
{
}

} // namespace palvo
