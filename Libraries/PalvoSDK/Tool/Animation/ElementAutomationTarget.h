#pragma once

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Tool/Animation/CueTransport.h"
#include "Zek/Atomic/Percentage.h"
#include "Zek/Container/ObjectSelection.h"
#include "Zek/Pointer/ObjectWeakPointer.h"
#include "Zek/Standard/StandardEnumerations.h"

namespace palvo
{

//==============================================================================
/** Which of the driven variables collectAutomatedVariables reports; combine with |. */
enum class AutomatedVariables : int
{
    none       = 0,
    activation = 1,
    intensity  = 2,
    transport  = 4,
    all        = 7
};

constexpr AutomatedVariables operator| (AutomatedVariables a, AutomatedVariables b) noexcept
{
    return static_cast<AutomatedVariables> (static_cast<int> (a) | static_cast<int> (b));
}

constexpr bool hasAutomatedVariable (AutomatedVariables set, AutomatedVariables which) noexcept
{
    return (static_cast<int> (set) & static_cast<int> (which)) != 0;
}

//==============================================================================
/**
    What a footage or an element track drives: the user points `target` at an element (a layer, a
    generator, a cue...) or straight at a cue transport, and the target works out the handles the
    driving goes through: the driven `element`, its `loading` and `activation` states, its
    `intensity` variable and its cue `transport`.

    The five derived pointers are read-only (never saved, never edited) and only as fresh as the
    last resolve: the target resolves itself when `target` changes and when it is attached to a
    space, and its owners resolve it again once a frame. Each derived pointer is weak and clears
    by itself when its object dies. Used on the thread that owns the tree; reports no errors: an
    unusable target leaves the derived pointers empty.
*/
class ElementAutomationTarget : public zek::Object
{
public:
    ElementAutomationTarget();
    ~ElementAutomationTarget() override;

    /** The object the user points at, of any class. */
    zek::ObjectWeakPointer target;
    /** Read-only: the element that is driven. */
    zek::WeakPointer<Element> element;
    /** Read-only: the element's loading state. */
    zek::WeakPointer<zek::ActivationState> loading;
    /** Read-only: the element's activation state. */
    zek::WeakPointer<zek::ActivationState> activation;
    /** Read-only: the element's intensity variable. */
    zek::WeakPointer<zek::Percentage> intensity;
    /** Read-only: the cue transport that is positioned. */
    zek::WeakPointer<CueTransport> transport;

    //==============================================================================
    /** A change of `target` resolves again; nothing else reacts. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** The object model's attachment, then resolve. */
    void attachVariables() override;

    //==============================================================================
    /** Recomputes the five derived pointers from `target`, each assignment with notification:
        for an element, the element, its two states, its intensity variable and its cue transport
        (either of the last two may be none); for a cue transport, the transport and its owner
        (findTransportOwner), the three states none; for anything else, or nothing, all none. */
    void resolve();

    /** The element a transport belongs to, for display and automation: the nearest element above
        it, or the next element above that one when it wraps it (a shared element; a texture layer
        around a texture generator; a geometry layer around a geometry generator). One level up,
        never more. Null when no element is above the transport. */
    static Element* findTransportOwner (CueTransport& transport);

    /** The text shown for the target: "<element> <transport>" (just "<element>" when the transport
        is named "Transport"), the element's or the transport's name when only one is set, else
        the empty text. Reads the derived pointers as the last resolve left them. */
    juce::String getDisplayName() const;

    /** Appends to selection, in this order and each only when asked for, set and not already
        selected (with a change notification): the activation state, the intensity variable, the
        cue transport. How a footage cue reports what it drives. */
    void collectAutomatedVariables (zek::ObjectSelection& selection, AutomatedVariables which) const;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "ElementAutomationTarget": base "Object"; target ("ObjectWeakPointer"), then the
    read-only, advanced element, loading, activation, intensity and transport. */
class ElementAutomationTargetClass : public zek::CppClassOf<ElementAutomationTarget, ElementAutomationTargetClass>
{ public: ElementAutomationTargetClass(); };

} // namespace palvo
