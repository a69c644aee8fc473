/*
 * Turns one user-chosen object into the handles that automation drives. resolve runs on attachment
 * and whenever target changes: it casts the pointed object to an element first and to a cue
 * transport second, then fills or empties five derived weak pointers. The display name and the
 * selection of automated variables read only those derived pointers, so they reflect the last
 * resolve and not necessarily the current target. For a bare transport, the owning element is
 * found by walking up the parents, with at most one further step to a wrapper.
 */
#include "PalvoSDK/Tool/Animation/ElementAutomationTarget.h"

#include "PalvoSDK/Layer/Geometry/GeometryGenerator.h"
#include "PalvoSDK/Layer/GeometryLayer.h"
#include "PalvoSDK/Layer/Texture/TextureLayer.h"
#include "PalvoSDK/Layer/TextureGenerator.h"
#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Tool/SharedElement.h"
#include "Zek/Core/ObjectCast.h"

namespace palvo
{

namespace
{
    /** The nearest element above object (its parent first), without a depth limit, or null. */
    Element* findElementAbove (const zek::Object& object)
    {
        for (auto* ancestor = object.getParent(); ancestor != nullptr; ancestor = ancestor->getParent())
            if (auto* element = dynamic_cast<Element*> (ancestor))
                return element;

        return nullptr;
    }

    // T is deduced from both arguments, so a literal nullptr needs it spelled out at the call, as
    // resolve does when it empties the pointers.
    template <class T>
    void setDerived (zek::WeakPointer<T>& pointer, T* object)
    {
        pointer.set (object, true);
    }
}

ElementAutomationTarget::ElementAutomationTarget()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &target, &element, &loading, &activation, &intensity, &transport })
        variable->setParent (this);
}

ElementAutomationTarget::~ElementAutomationTarget() = default;

//==============================================================================
void ElementAutomationTarget::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    // Only target starts a resolve. The derived pointers are set with notification by resolve
    // itself, so answering their changes here would enter it again.
    if (&variable == &target)
        resolve();

    zek::Object::variableChanged (variable, changedObject);
}

void ElementAutomationTarget::attachVariables()
{
    zek::Object::attachVariables();
    resolve();
}

//==============================================================================
void ElementAutomationTarget::resolve()
{
    auto* pointed = target.get();

    // The element test comes first, so an element contributes its own transport through
    // getCueTransport and skips the owner search below.
    if (auto* targetElement = dynamic_cast<Element*> (pointed))
    {
        setDerived (element, targetElement);
        setDerived (loading, &targetElement->loading);
        setDerived (activation, &targetElement->activation);
        setDerived (intensity, dynamic_cast<zek::Percentage*> (targetElement->getIntensityVariable()));
        setDerived (transport, targetElement->getCueTransport());
        return;
    }

    // These three come only from an element, so values left by an earlier element target are
    // cleared for a transport and for an unusable target alike.
    setDerived<zek::ActivationState> (loading, nullptr);
    setDerived<zek::ActivationState> (activation, nullptr);
    setDerived<zek::Percentage> (intensity, nullptr);

    auto* targetTransport = dynamic_cast<CueTransport*> (pointed);
    setDerived (transport, targetTransport);
    // With neither an element nor a transport, both casts gave null, and this line empties the
    // last of the five pointers.
    setDerived (element, targetTransport != nullptr ? findTransportOwner (*targetTransport) : nullptr);
}

Element* ElementAutomationTarget::findTransportOwner (CueTransport& cueTransport)
{
    auto* owner = findElementAbove (cueTransport);

    if (owner == nullptr)
        return nullptr;

    // The search goes on from the owner, not from the transport, so it yields the next element up,
    // passing over parents that are not elements. With none there, the owner itself is the answer.
    auto* wrapper = findElementAbove (*owner);

    if (wrapper == nullptr)
        return owner;

    // A generator that a layer wraps, or any element that a shared element shares, is shown and
    // automated as its wrapper.
    const auto wraps = dynamic_cast<SharedElement*> (wrapper) != nullptr
        || (dynamic_cast<TextureGenerator*> (owner) != nullptr && dynamic_cast<TextureLayer*> (wrapper) != nullptr)
        || (dynamic_cast<GeometryGenerator*> (owner) != nullptr
            && dynamic_cast<GeometryLayer*> (wrapper) != nullptr);

    return wraps ? wrapper : owner;
}

juce::String ElementAutomationTarget::getDisplayName() const
{
    auto& self = const_cast<ElementAutomationTarget&> (*this);
    auto* driven = self.element.get();
    auto* cueTransport = self.transport.get();

    if (driven != nullptr && cueTransport != nullptr)
    {
        // An element "Clip" with a transport "Fade" shows as "Clip Fade"; with the transport name
        // "Transport" it is just "Clip".
        const auto transportName = cueTransport->getName();
        return transportName == "Transport" ? driven->getName() : driven->getName() + " " + transportName;
    }

    if (driven != nullptr)
        return driven->getName();

    if (cueTransport != nullptr)
        return cueTransport->getName();

    return {};
}

void ElementAutomationTarget::collectAutomatedVariables (zek::ObjectSelection& selection, AutomatedVariables which) const
{
    auto& self = const_cast<ElementAutomationTarget&> (*this);

    const auto addIfSet = [&selection] (zek::Object* object)
    {
        if (object != nullptr)
            selection.add (object, true, true);
    };

    // The mask is tested bit by bit: activation and transport together make 5, and 5 & 2 is 0, so
    // the intensity is passed over.
    if (hasAutomatedVariable (which, AutomatedVariables::activation))
        addIfSet (self.activation.get());

    if (hasAutomatedVariable (which, AutomatedVariables::intensity))
        addIfSet (self.intensity.get());

    if (hasAutomatedVariable (which, AutomatedVariables::transport))
        addIfSet (self.transport.get());
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (ElementAutomationTarget)

ElementAutomationTargetClass::ElementAutomationTargetClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (ElementAutomationTarget, target, "ObjectWeakPointer", false),
                      ZEK_VARIABLE (ElementAutomationTarget, element, "WeakPointer(Element)", true, { { "advanced", "true" } }),
                      ZEK_VARIABLE (ElementAutomationTarget, loading, "WeakPointer(ActivationState)", true, { { "advanced", "true" } }),
                      ZEK_VARIABLE (ElementAutomationTarget, activation, "WeakPointer(ActivationState)", true, { { "advanced", "true" } }),
                      ZEK_VARIABLE (ElementAutomationTarget, intensity, "WeakPointer(Percentage)", true, { { "advanced", "true" } }),
                      ZEK_VARIABLE (ElementAutomationTarget, transport, "WeakPointer(CueTransport)", true, { { "advanced", "true" } }) } })
{
}

} // namespace palvo
