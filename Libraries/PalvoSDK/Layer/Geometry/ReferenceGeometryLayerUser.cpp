/*
 * Stands in for another geometry layer user by acquiring it, passing the call on and releasing it.
 * The three forwarding methods share that pattern: a null acquisition returns at once with nothing
 * to release, and a successful one reaches exactly one release. Apart from drawing, the geometry
 * requirement follows the class of the referencer's target, read at preload and again when that
 * target changes. A factory at the end builds such a reference around a given target.
 */
#include "PalvoSDK/Layer/Geometry/ReferenceGeometryLayerUser.h"

#include "PalvoSDK/Element/ElementGpuTimerScope.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

ReferenceGeometryLayerUser::ReferenceGeometryLayerUser() = default;
ReferenceGeometryLayerUser::~ReferenceGeometryLayerUser() = default;

bool ReferenceGeometryLayerUser::writesDepth()
{
    // The constant true asks for the shared user whatever the `shared` flag says; only drawing
    // passes the flag itself.
    auto* user = acquireReferenced (true);

    if (user == nullptr)
        return false;

    // The answer is kept in a local so that the user is no longer touched once it is released.
    const auto writes = user->writesDepth();
    releaseReferenced();
    return writes;
}

bool ReferenceGeometryLayerUser::acceptsGeometryType (juce::int64 geometryType)
{
    auto* user = acquireReferenced (true);

    if (user == nullptr)
        return false;

    const auto accepts = user->acceptsGeometryType (geometryType);
    releaseReferenced();
    return accepts;
}

void ReferenceGeometryLayerUser::renderGeometry (GraphicsRenderer& graphicsRenderer, LayerInterpreter& interpreter, Geometry& geometry,
                                                 double opacityFactor)
{
    auto* user = acquireReferenced (referencer.shared.getValue());

    if (user == nullptr)
        return;

    // An inactive user skips only the draw; the release below still has to run, so this is no
    // early return.
    if (user->activation.getValue() == zek::ActivationState::active)
    {
        const ElementGpuTimerScope profiling (*user);
        // The two opacities multiply: a factor of 0.5 with an own opacity of 0.4 reaches the user
        // as 0.2.
        user->render (graphicsRenderer, interpreter, geometry, opacityFactor * opacity.getValue());
    }

    releaseReferenced();
}

bool ReferenceGeometryLayerUser::preload()
{
    const auto loaded = ReferenceElement::preload();
    // Runs after the base preload and whatever its result, which alone is returned.
    readReferencedRequirement();
    return loaded;
}

void ReferenceGeometryLayerUser::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    // Only a change of the address's target counts here, not one of the shared flag; the base
    // class hears of every change either way.
    if (&changedObject == &referencer.address.target && isRunningInRenderingService())
        readReferencedRequirement();

    ReferenceElement::variableChanged (variable, changedObject);
}

void ReferenceGeometryLayerUser::readReferencedRequirement()
{
    auto* target = const_cast<ElementReferencer&> (referencer).address.getTarget();
    // A reference to itself is treated like an empty one: both hand over a null class.
    readGeometryRequirement (target != nullptr && target != this ? target->getClass() : nullptr);
}

void ReferenceGeometryLayerUser::declareVariableDependencies (zek::VariableDependenciesDeclarator& declarator) const
{
    auto* target = const_cast<ElementReferencer&> (referencer).address.getTarget();

    // An absent target, a self-reference or a target with no enclosing element adds nothing,
    // leaving just the base's dependencies.
    if (target != nullptr && target != this)
        if (auto* enclosing = target->findAncestorOfClass (Element::getStaticClass()))
            declarator.declareDependency (*enclosing);

    ReferenceElement::declareVariableDependencies (declarator);
}

ReferenceGeometryLayerUser* createReferenceGeometryLayerUser (GeometryLayerUser& target, bool shared)
{
    auto* cls = ReferenceGeometryLayerUser::getStaticClass();
    auto* reference = cls != nullptr ? dynamic_cast<ReferenceGeometryLayerUser*> (cls->createObject()) : nullptr;

    if (reference == nullptr)
        return nullptr;

    // The pointer is set before the resolve, which works from what the address designates by then.
    reference->referencer.address.setDirectPointer (&target);
    reference->referencer.address.resolveTarget();
    reference->referencer.shared.setValue (shared);
    return reference;
}

PALVO_DEFINE_STATIC_CLASS (ReferenceGeometryLayerUser)

ReferenceGeometryLayerUserClass::ReferenceGeometryLayerUserClass()
    : CppClassOf ({ "GeometryLayerUser", false,
                    { { "creatableInteractively", "false" }, { "canShareReferences", "false" }, { "canHavePresets", "false" },
                      { "secondValue", "\"referencer\"" } },
                    { ZEK_VARIABLE (ReferenceGeometryLayerUser, referencer, "Referencer(GeometryLayerUser)", false) } })
{
}

} // namespace palvo
