/*
 * Draws a geometry handed in by the caller, with this element's own modifiers, placement and
 * effects around it. render checks the geometry against the class's requirement, applies the
 * modifiers, opens the placement, pushes the effects and calls renderGeometry, which is empty here
 * and left to subclasses. Helpers are registered after that, once the placement's scope has
 * closed. The requirement is read from the element's class, either in setClass or on the first
 * check.
 */
#include "PalvoSDK/Layer/Geometry/GeometryLayerUser.h"

#include "PalvoSDK/Element/ElementGpuTimerScope.h"
#include "PalvoSDK/Graphics/GraphicsRenderer.h"
#include "PalvoSDK/Layer/Geometry/GroupGeometryLayerUser.h"
#include "PalvoSDK/Layer/Geometry/Placement3dDrawScope.h"
#include "PalvoSDK/Layer/GeometryLayer.h"
#include "PalvoSDK/Layer/LayerWalkDepth.h"
#include "PalvoSDK/Layer/MaterialBank.h"
#include "PalvoSDK/Project/Stage/Surface.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

namespace
{
    /** Registers helpers inside the camera for the scope's lifetime, also when a registration throws. */
    class GeometryLayerUserHelpersScope
    {
    public:
        explicit GeometryLayerUserHelpersScope (HelpersHost& helpersHost) : host (helpersHost)  { host.enterCamera(); }
        ~GeometryLayerUserHelpersScope()                                                        { host.leaveCamera(); }

        // A copy would call leaveCamera a second time for a single enterCamera.
        GeometryLayerUserHelpersScope (const GeometryLayerUserHelpersScope&) = delete;
        GeometryLayerUserHelpersScope& operator= (const GeometryLayerUserHelpersScope&) = delete;

    private:
        HelpersHost& host;
    };

    // Null counts as inactive, so the loops over modifiers and effects can pass empty slots
    // straight in.
    bool isActiveElement (const Element* element)
    {
        return element != nullptr && element->activation.getValue() == zek::ActivationState::active;
    }
}

GeometryLayerUser::GeometryLayerUser()
    : opacity (1.0)
{
    for (auto* variable : std::initializer_list<zek::Object*> { &opacity, &placement, &modifiers, &effects })
        variable->setParent (this);
}

GeometryLayerUser::~GeometryLayerUser() = default;

void GeometryLayerUser::render (GraphicsRenderer& graphicsRenderer, LayerInterpreter& interpreter, Geometry& geometry, double opacityFactor)
{
    // A tree of users built deeper than a document holds is not walked further down.
    const LayerWalkDepth depth;

    // Either refusal ends the call before the timer starts, and neither the geometry nor any
    // helper is drawn.
    if (depth.isRefused() || ! checkGeometryRequirement (geometry))
        return;

    const ElementGpuTimerScope profiling (*this);
    // The modifiers get the geometry before this element's placement, which is opened only for
    // drawing. In a generator it is the other way round: there the placement is already in the
    // geometry the modifiers receive.
    auto* modified = applyGeometryModifiers (modifiers, graphicsRenderer, geometry);

    // A modifier refused the geometry. The helpers are left out too, since they are registered
    // further down.
    if (modified == nullptr)
        return;

    {
        // The inner block ends this scope before any helper is registered. The placement pointer
        // may be null.
        const Placement3dDrawScope placed (graphicsRenderer, placement.get());
        const auto pushedEffects = FragmentModifier::pushFragmentModifiers (graphicsRenderer, effects, modified);
        // opacityFactor is passed on as received; it isn't multiplied by `opacity` at this point.
        renderGeometry (graphicsRenderer, interpreter, *modified, opacityFactor);
        // Takes back what the push returned, and runs before the placement's scope ends, so the
        // two are undone in reverse order.
        FragmentModifier::popFragmentModifiers (graphicsRenderer, pushedEffects);
    }

    // When the renderer is already inside the camera, nothing is registered from here.
    if (! graphicsRenderer.areHelpersEnabled() || graphicsRenderer.isInsideCamera())
        return;

    const GeometryLayerUserHelpersScope insideCamera (graphicsRenderer);

    // The nearest kind of owner decides what is shown: a layer's generator brings its modifiers
    // and nested placement along through collectHelpers, while a surface adds just the generator
    // itself. With neither as an ancestor, only this element's own helpers follow.
    if (auto* layer = zek::findAncestorOfType<GeometryLayer> (*this, -1))
    {
        if (auto* generator = layer->generator.get())
            generator->collectHelpers (graphicsRenderer);
    }
    else if (auto* surface = zek::findAncestorOfType<Surface> (*this, -1))
    {
        if (auto* generator = surface->geometry.get())
            graphicsRenderer.addHelper (*generator);
    }

    collectHelpers (graphicsRenderer);
}

bool GeometryLayerUser::checkGeometryRequirement (Geometry& geometry)
{
    // A user made by its C++ type rather than by its class never had its class set: its class is
    // the one found by name, read on first use.
    if (requirement.getClass() == nullptr)
        readGeometryRequirement (nullptr);

    return requirement.check (geometry);
}

void GeometryLayerUser::readGeometryRequirement (zek::Class* cls)
{
    // A null cls means the element's own class, looked up at this moment.
    requirement.initialize (cls != nullptr ? cls : getKnownClass());
}

void GeometryLayerUser::setClass (zek::Class* newClass)
{
    // The base call comes first, so that getKnownClass is asked only after the new class has been
    // handed on. The requirement is then read again, because the earlier one may belong to another
    // class.
    AnnotatedElement::setClass (newClass);
    readGeometryRequirement (nullptr);
}

bool GeometryLayerUser::isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    if (&variable == &placement || &variable == &modifiers)
    {
        // Only the direct parent counts, and a null parent simply fails both casts.
        auto* parent = getParentElement();
        const auto underGroupOrBank = dynamic_cast<GroupGeometryLayerUser*> (parent) != nullptr
                                       || dynamic_cast<MaterialBank*> (parent) != nullptr;

        // Outside a group or bank the placement is hidden, but modifiers are hidden only while the
        // list is empty. A list that already holds some stays visible, so they can still be seen
        // and edited.
        if (! underGroupOrBank && (&variable == &placement || modifiers.isEmpty()))
            return false;
    }

    return AnnotatedElement::isVariableVisible (variable, declarator);
}

bool GeometryLayerUser::checkStatus (zek::SuccessStatus& status)
{
    // The requirement is checked first, and when it fails the base check doesn't run, so its
    // status isn't followed by the base's.
    return requirement.checkStatus (status) && AnnotatedElement::checkStatus (status);
}

juce::Colour GeometryLayerUser::getDisplayColour() const
{
    return juce::Colour (241, 195, 85);
}

// Draws nothing by default; a subclass overrides it to draw the modified geometry.
void GeometryLayerUser::renderGeometry (GraphicsRenderer&, LayerInterpreter&, Geometry&, double)
{
}

void GeometryLayerUser::collectHelpers (HelpersHost& host)
{
    host.addHelper (*this);

    // Inactive modifiers and effects register no helpers. Modifiers come before effects, the order
    // in which render applies them.
    for (int i = 0; i < modifiers.getNumElements(); ++i)
        if (auto* modifier = modifiers.getTypedElement (i); isActiveElement (modifier))
            modifier->collectHelpers (host);

    for (int i = 0; i < effects.getNumElements(); ++i)
        if (auto* effect = effects.getTypedElement (i); isActiveElement (effect))
            effect->addHelpers (host);
}

PALVO_DEFINE_STATIC_CLASS (GeometryLayerUser)

GeometryLayerUserClass::GeometryLayerUserClass()
    : CppClassOf ({ "AnnotatedElement", true, { { "documentExtension", "\"3dr\"" }, { "mainValue", "\"opacity\"" } },
                    { ZEK_VARIABLE (GeometryLayerUser, opacity, "Percentage", false, { { "default", "1.0" }, { "oftenAnimated", "true" } }),
                      ZEK_VARIABLE (GeometryLayerUser, placement, "OwnedPointer(Placement3d)", false,
                                    { { "default", "=> 'PositionOrientationSize3dPlacement void" }, { "advanced", "true" } }),
                      ZEK_VARIABLE (GeometryLayerUser, modifiers, "OwnedVector(GeometryModifier)", false),
                      ZEK_VARIABLE (GeometryLayerUser, effects, "OwnedVector(FragmentModifier)", false, { { "showAtBottom", "true" } }) } })
{
}

} // namespace palvo
