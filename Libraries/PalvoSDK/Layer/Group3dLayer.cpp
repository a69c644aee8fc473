/*
 * Draws a group of 3D layers by delegation: the content layer made in the constructor collects the
 * targets, and the base class draws the content between a push and a pop of the group's effects. A
 * second stage of the same render call then registers editing helpers, inside the camera and under
 * the placement's matrix. Once per frame, postUpdate drives the content's pipeline renderer ahead
 * of the element's own update. The class description at the end lists the owned parts as
 * variables.
 */
#include "PalvoSDK/Layer/Group3dLayer.h"

#include "PalvoSDK/Graphics/GraphicsRenderer.h"
#include "PalvoSDK/Layer/LayerInterpreter.h"
#include "PalvoSDK/Project/Pipeline/PipelineRenderer.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

Group3dLayer::Group3dLayer() : contentLayer (std::make_unique<LayerVectorScene>())
{
    // These are the owned members this class declares itself; mainAnimation is inherited and is
    // not parented here. A new owned member needs an entry in this list as well as in the class
    // description.
    for (auto* variable : std::initializer_list<zek::Object*> { &placement, &fields, &cameras, &layers, &modifiers3d, &effects })
        variable->setParent (this);

    contentLayer->setParent (this);
}

Group3dLayer::~Group3dLayer()
{
    // Destroyed ahead of all other members, so the light list and both transform geometries still
    // exist while the content layer goes. Left to the implicit order, those three would be gone
    // first, as they are declared after it.
    contentLayer.reset();
}

namespace
{
    // Accepts null, so the loops in render can pass list entries straight in.
    bool isActiveGroupPart (const Element* element)
    {
        return element != nullptr && element->activation.getValue() == zek::ActivationState::active;
    }
}

void Group3dLayer::collectTargets (SceneTargetSet& targets, bool activeOnly)
{
    contentLayer->collectTargets (targets, activeOnly);
}

void Group3dLayer::render (GraphicsRenderer& graphicsRenderer, LayerInterpreter& interpreter)
{
    {
        // The effects come off again also when the content's draw throws.
        struct PushedEffects
        {
            GraphicsRenderer& renderer;
            int count;
            ~PushedEffects()    { FragmentModifier::popFragmentModifiers (renderer, count); }
        };

        // The count is kept so that the destructor takes off as many effects as went on. It runs
        // at the end of this block, so the helpers below are registered without the group's
        // effects in place.
        const PushedEffects pushed { graphicsRenderer, FragmentModifier::pushFragmentModifiers (graphicsRenderer, effects, nullptr) };
        MainAnimationElement<LayerBasedLayer>::render (graphicsRenderer, interpreter);
    }

    if (! interpreter.renders3d() || interpreter.isDepthOnly() || ! graphicsRenderer.areHelpersEnabled())
        return;

    // Entering and leaving form a pair here: a camera that the caller had already entered stays
    // entered on return.
    const auto wasInsideCamera = graphicsRenderer.isInsideCamera();

    if (! wasInsideCamera)
        graphicsRenderer.enterCamera();

    // The group itself is registered before its placement's matrix is pushed; its parts follow
    // under that matrix.
    graphicsRenderer.addHelper (*this);

    // Read once, so that the push and the pop below depend on the same pointer.
    auto* placed = placement.get();

    if (placed != nullptr)
        graphicsRenderer.pushModelMatrix (placed->getMatrix());

    for (int i = 0; i < fields.getNumElements(); ++i)
        if (auto* field = fields.getTypedElement (i); isActiveGroupPart (field))
            field->collectHelpers (graphicsRenderer);

    for (int i = 0; i < cameras.getNumElements(); ++i)
        if (auto* camera = cameras.getTypedElement (i); isActiveGroupPart (camera))
            graphicsRenderer.addHelper (*camera);

    for (int i = 0; i < modifiers3d.getNumElements(); ++i)
        if (auto* modifier = modifiers3d.getTypedElement (i); isActiveGroupPart (modifier))
            modifier->collectHelpers (graphicsRenderer);

    for (int i = 0; i < effects.getNumElements(); ++i)
        if (auto* effect = effects.getTypedElement (i); isActiveGroupPart (effect))
            effect->addHelpers (graphicsRenderer);

    if (placed != nullptr)
        graphicsRenderer.popModelMatrix();

    if (! wasInsideCamera)
        graphicsRenderer.leaveCamera();
}

zek::Object* Group3dLayer::findVariable (const juce::String& name) const
{
    if (name == "renderables")
        return const_cast<zek::OwnedVector<Layer>*> (&layers);

    return MainAnimationElement<LayerBasedLayer>::findVariable (name);
}

bool Group3dLayer::isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    // Compared by address, so only this group's own three variables are hidden, not others of the
    // same name.
    if (&variable == &modifiers || &variable == &opacity || &variable == &blendingMode)
        return false;

    return MainAnimationElement<LayerBasedLayer>::isVariableVisible (variable, declarator);
}

juce::Colour Group3dLayer::getDisplayColour() const
{
    return juce::Colour (241, 195, 85);
}

void Group3dLayer::postUpdate (FrameInformation& frame)
{
    // Without a pipeline renderer only the inherited update runs.
    if (auto* content = getContentPipelineRenderer())
        content->processFrame (getFrameNumber(), isEngineOnAir());

    MainAnimationElement<LayerBasedLayer>::postUpdate (frame);
}

PALVO_DEFINE_STATIC_CLASS (Group3dLayer)

Group3dLayerClass::Group3dLayerClass()
    : CppClassOf ({ "LayerBasedLayer", false, { { "friendlyName", "\"3D Group\"" } },
                    { ZEK_VARIABLE (Group3dLayer, mainAnimation, "MainAnimationOwnedPointer", false),
                      ZEK_VARIABLE (Group3dLayer, placement, "OwnedPointer(Placement3d)", false,
                                    { { "default", "=> 'PositionOrientationSize3dPlacement void" } }),
                      ZEK_VARIABLE (Group3dLayer, fields, "OwnedVector(Field)", false),
                      ZEK_VARIABLE (Group3dLayer, cameras, "OwnedVector(Camera)", false),
                      ZEK_VARIABLE (Group3dLayer, layers, "OwnedVector(Layer)", false),
                      ZEK_VARIABLE (Group3dLayer, modifiers3d, "OwnedVector(GeometryModifier)", false),
                      ZEK_VARIABLE (Group3dLayer, effects, "OwnedVector(FragmentModifier)", false) } })
{
}

} // namespace palvo
