/*
 * Keeps the world matrices of a stage subtree up to date and gathers the lights for drawing it. A
 * matrix update starts from the nearest stage element above and walks down with a stack of
 * placements, so the matrix above has to be current first. Light gathering runs separately for
 * each drawing: it reads the rendering options, asks the active screens and projectors for their
 * shaders, and falls back to a cached directional light. The remaining methods are defaults that
 * other kinds of stage element extend.
 */
#include "PalvoSDK/Project/Stage/StageElement.h"

#include "PalvoSDK/Element/ElementVisitor.h"
#include "PalvoSDK/Element/Tool.h"
#include "PalvoSDK/Graphics/GraphicsRenderer.h"
#include "PalvoSDK/Graphics/GraphicsStandardResources.h"
#include "PalvoSDK/Graphics/Texture/Sampler2dTexture.h"
#include "PalvoSDK/Layer/Geometry/DefaultLightShader.h"
#include "PalvoSDK/Project/Pipeline/PipelineRenderer.h"
#include "PalvoSDK/Project/Stage/EnumerateActiveElementsVisitor.h"
#include "PalvoSDK/Project/Stage/LedScreen.h"
#include "PalvoSDK/Project/Stage/StageRenderingContext.h"
#include "PalvoSDK/Project/Stage/StageRenderingOptions.h"
#include "PalvoSDK/Project/Stage/VideoProjector.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/ObjectCast.h"

namespace palvo
{

namespace
{
    /**
        Writes the world matrices of a stage subtree: each stage element visited pushes its
        placement's matrix on the stack (top on the left), takes the new top as its world matrix,
        runs its kind's traversal and pops. Elements that are not stage elements, tools, cameras,
        layers or locators are not descended into. Built on the stack for one run.
    */
    class UpdateStageWorldMatricesElementVisitor : public PlacementAwareElementVisitor
    {
    public:
        using PlacementAwareElementVisitor::PlacementAwareElementVisitor;

        void visitElement (Element&) override                       {}
        void visitStageElement (Element& e) override                { visitStage (ElementKind::StageElement, e); }
        void visitGroupStageElement (Element& e) override           { visitStage (ElementKind::GroupStageElement, e); }
        void visitTrackingSystem (Element& e) override              { visitStage (ElementKind::TrackingSystem, e); }
        void visitMappingStageElement (Element& e) override         { visitStage (ElementKind::MappingStageElement, e); }
        void visitFixtureStageElement (Element& e) override         { visitStage (ElementKind::FixtureStageElement, e); }
        void visitVideoProjector (Element& e) override              { visitStage (ElementKind::VideoProjector, e); }
        void visitSurface (Element& e) override                     { visitStage (ElementKind::Surface, e); }

        // Handles the screen in two passes: the usual traversal first, then its `elements` list if
        // it has one. The list is looked up by name because not every screen has that variable.
        void visitLedScreen (Element& e) override
        {
            visitStage (ElementKind::LedScreen, e);

            // The screen's own items (an extension's tiles) stand under its placement too.
            if (e.findVariable ("elements") != nullptr)
            {
                // visitStage has already popped the screen's placement, so it is pushed again
                // here. Without it the items would get matrices relative to the screen's parent.
                pushPlacementOf (e);
                runSteps (e, { { Step::Mode::children, "elements" } });
                popPlacement();
            }
        }

    private:
        // The order matters: the push comes before getTop so the matrix includes this element, and
        // the pop comes after traverse so the children inherit it. With P on top of the stack and
        // a local placement L, the element gets P * L, its children start from P * L, and its next
        // sibling starts from P again.
        void visitStage (ElementKind kind, Element& element)
        {
            pushPlacementOf (element);

            if (auto* stageElement = dynamic_cast<StageElement*> (&element))
                stageElement->worldMatrix.setMatrix (getTop());

            traverse (kind, element);
            popPlacement();
        }
    };
}

StageElement::StageElement()
{
    worldMatrix.setParent (this);
}

StageElement::~StageElement() = default;

// Adding the two counts makes a move of any ancestor visible as a change of this element, even
// when its own variables stay the same.
juce::int64 StageElement::computeChangeCount()
{
    return worldMatrix.getNumChanges() + Placed3dElement::computeChangeCount();
}

namespace
{
    bool isActiveElement (const Element& element)
    {
        return element.activation.getValue() == zek::ActivationState::active;
    }

    // The visitor fills the vector through a reference, in visiting order. The pointers are not
    // owned and are meant for immediate use, while the tree is unchanged.
    template <class ElementType>
    std::vector<ElementType*> findActiveElements (StageElement& stage)
    {
        std::vector<ElementType*> found;
        EnumerateActiveElementsVisitor<ElementType> visitor (found);
        acceptElement (stage, visitor);
        return found;
    }
}

// The returned number equals the number of lights pushed on the renderer, including the single
// default light, so a caller can balance the push.
int StageElement::collectLights (GraphicsRenderer& renderer, StageRenderingContext& context)
{
    const auto& options = context.options;
    const auto mode = options.renderingMode.getValue();
    const bool lit = mode == StageRenderingMode::simulation || mode == StageRenderingMode::illumination;
    const bool ledWanted = options.ledLights.getValue();
    const bool projectorsWanted = options.videoProjectorLights.getValue();

    // In preview `lit` is false, which turns both light flags off and leaves the list empty.
    auto lights = enumerateLights (renderer, lit && ledWanted, lit && projectorsWanted, options.maxIllumination.getValue(),
                                   mode == StageRenderingMode::illumination, context.pipelineRenderer);

    if (! lights.empty())
    {
        renderer.pushLights (lights);
        return (int) lights.size();
    }

    // Only an empty list gets here. Preview, or both flags off, pushes nothing at all; otherwise
    // the default light stands in, for example when no screen or projector is active.
    if (! lit || ! (ledWanted || projectorsWanted))
        return 0;

    // The renderer receives a raw pointer, so the light is held by the element rather than by this
    // function and stays valid after the return.
    if (cachedDefaultLight == nullptr)
        cachedDefaultLight = std::make_unique<DefaultLightShader>();

    // The squares 0.04 + 0.09 + 0.16 add up to 0.29, so dividing by its root gives a direction of
    // length 1.
    const auto direction = glm::vec3 (-0.2f, -0.3f, -0.4f) * (1.0f / std::sqrt (0.29f));
    cachedDefaultLight->direction.setVector (direction);
    renderer.pushLights ({ cachedDefaultLight.get() });
    return 1;
}

std::vector<LightShader*> StageElement::enumerateLights (GraphicsRenderer& renderer, bool ledLights, bool projectorLights,
                                                         double maximumIllumination, bool illuminationMode,
                                                         PipelineRenderer* pipelineRenderer)
{
    std::vector<LightShader*> lights;

    // A screen without a light texture, or whose shader cannot be made, is left out and does not
    // stop the others.
    if (ledLights && ! illuminationMode)
        for (auto* screen : findActiveElements<LedScreen> (*this))
            if (isActiveElement (*screen))
                if (auto* texture = screen->getLightTexture (renderer, pipelineRenderer))
                    if (auto* light = screen->createLightShader (*texture))
                        lights.push_back (light);

    if (projectorLights)
    {
        for (auto* projector : findActiveElements<VideoProjector> (*this))
        {
            if (! isActiveElement (*projector))
                continue;

            Texture* content = nullptr;

            // With a pipeline renderer the projector casts its own rasterizer's texture, and a
            // null result is not replaced by white. Only a drawing without a pipeline renderer
            // uses the white texture, which makes the projector light its area evenly.
            if (pipelineRenderer != nullptr)
                content = pipelineRenderer->getRasterizerTexture (projector->processor.rasterizer, false, false);
            else if (auto* resources = renderer.getStandardResources())
                content = &resources->getWhiteTexture();

            auto* depthMap = projector->getDepthMap();

            // The light shader takes both textures by reference, so a projector lacking either one
            // gives no light.
            if (content == nullptr || depthMap == nullptr)
                continue;

            if (auto* sampled = dynamic_cast<Sampler2dTexture*> (content))
            {
                auto& sampling = sampled->sampler.samplingParameters;
                sampling.minificationFilter.setValue (true);
                sampling.magnificationFilter.setValue (false);
                sampling.bindFilters.setValue (false);
            }

            if (auto* light = projector->getLightShader (*content, *depthMap, maximumIllumination))
                lights.push_back (light);
        }
    }

    return lights;
}

// Returning true reports the entry as handled without reading its value, so the base class never
// meets these names.
bool StageElement::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    if (name == "displayInVideoTargets" || name == "displayInVideoRasterizers" || name == "renderables")
        return true;

    return Placed3dElement::loadVariable (importer, name);
}

// Entries that are not tools, or are inactive, are skipped. Helpers do not count as drawn content,
// so the answer stays 0 even when some were shown.
int StageElement::renderOnStage (GraphicsRenderer& renderer, StageRenderingContext&)
{
    if (renderer.areHelpersEnabled())
        for (int i = 0; i < tools.getNumElements(); ++i)
            if (auto* tool = dynamic_cast<Tool*> (tools.getElement (i)))
                if (tool->activation.getValue() == zek::ActivationState::active)
                    tool->renderToolHelpers (renderer);

    return 0;
}

void StageElement::collectAreaHelpers (HelpersHost&, ContentArea&)
{
}

StageElement* StageElement::findParentStageElement (const zek::Object& object)
{
    return zek::findAncestorOfType<StageElement> (object, -1);
}

// Without a stage element above, the stack starts at the identity, so a root's world matrix is
// simply its own placement. Calling this on a moved element is enough for its subtree; its
// siblings are not touched.
void StageElement::updateWorldMatrices()
{
    auto* parent = findParentStageElement (*this);
    UpdateStageWorldMatricesElementVisitor visitor (parent != nullptr ? parent->worldMatrix.getMatrix() : glm::mat4 (1.0f));
    acceptElement (*this, visitor);
}

// The matrix is written even though the result is null, so a caller can use it without a frustum.
Frustum* StageElement::getMapping (glm::mat4& matrix)
{
    matrix = worldMatrix.getMatrix();
    return nullptr;
}

PALVO_DEFINE_STATIC_CLASS (StageElement)

StageElementClass::StageElementClass()
    : CppClassOf ({ "Placed3dElement", true, {},
                    { ZEK_VARIABLE (StageElement, worldMatrix, "Matrix4d", true, { { "displayInParameters", "false" } }) } })
{
}

// `placement` is inherited, so the base declarations run first and only its default is replaced
// afterwards.
void StageElementClass::declareVariables (zek::ExecutionContext& context)
{
    CppClassOf::declareVariables (context);

    // Stage elements stand by position and orientation; sizes belong to what they show.
    setVariableAttribute ("placement", "default",
                          zek::State::readFromText (context, "=> 'PositionOrientation3dPlacement void",
                                                    "Declaration of StageElement::placement::default"));
}

} // namespace palvo
