#pragma once

#include "PalvoSDK/Tool/Animation/Cue.h"
#include "PalvoSDK/Tool/Animation/ElementAutomationTarget.h"
#include "PalvoSDK/Tool/Animation/Footage.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

//==============================================================================
/**
    What the target transport of a footage cue will do: the cue's own look-ahead
    (`sourceLookAhead`, set by FootageCue::applyTransport) seen through the cue's footage, with the
    preload lead-in and the unload tail taken off the cue's time. The three pointers are bound by the
    cue at construction to its footage and to its transport's `position` and `length`; each answer
    degrades when one is missing (see the operations). Rendering thread.
*/
class FootageCueTransportLookAhead : public DecoratorCueTransportLookAhead
{
public:
    FootageCueTransportLookAhead();
    ~FootageCueTransportLookAhead() override;

    /** Not declared: the footage played, and the cue transport's position and length. */
    zek::WeakPointer<Footage> footage;
    zek::WeakPointer<zek::Seconds> transportPosition;
    zek::WeakPointer<zek::Seconds> transportLength;

    /** The source's speed (1 without a source) times the footage's directed speed at the cue
        transport's position and length; the source's speed alone when a pointer is missing. */
    double getSpeed() override;
    /** The target transport position for the cue position the source predicts after deltaTime (0
        without a source), clamped into the footage's span; 0 without the footage or the length. */
    double getPositionAt (double deltaTime) override;

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/**
    The cue that plays one footage on one target (a video element, a layer, another cue, or a cue
    transport directly). The cue's own transport is the footage's clock: each time the cue applies
    its transport, the cue time becomes the footage's local time, after a preload lead-in P and
    before an unload tail U (the footage activation's preload and unload times): the cue's time axis
    is [0, P) lead-in, [P, L - U] footage, (L - U, L] tail, for the cue length L.

    While the footage drives a target transport without looping, the cue's length follows
    P + D + U (D the footage's play duration) and the user cannot edit it; otherwise the user sets
    it. The cue's own play parameters are not shown: the footage's position part carries those that
    matter.

    Owns its target, its footage and its look-ahead. Used on the rendering service's thread; a cue
    without a target reports the error "Missing target" in its status and still applies its footage
    (whose parts then find no handle and do nothing).
*/
class FootageCue : public Cue
{
public:
    FootageCue();
    ~FootageCue() override;

    ElementAutomationTarget target;
    Footage footage;

    /** Undeclared: the look-ahead lent to the target transport. */
    FootageCueTransportLookAhead lookAhead;

    //==============================================================================
    /** Resolves the target, then points the footage at the target's transport. */
    void bindTarget();
    /** The verb of the default name: "Play", "Preload", "Activate", "Deactivate", "Unload",
        "Preload and Activate" or "Deactivate and Unload", from the footage's activation and the
        cue's length. */
    juce::String getActionName() const;

    //==============================================================================
    /** The length follows the footage (see the class comment); then the cue's handling. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** `parameters` never; the rest as for a cue. */
    bool isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;
    bool areChangesAtomic() const override                  { return true; }

    /** The target's activation, intensity and transport, as far as the footage drives them. */
    void collectReferencedElements (zek::ObjectSelection& selection) const override;
    /** What the default name reads, then the cue's own. */
    void declareVariableDependencies (zek::VariableDependenciesDeclarator& declarator) const override;
    /** bindTarget, then the cue's post-update. */
    void postUpdate (FrameInformation& frame) override;
    /** The error "Missing target" without a target; otherwise the element's check. */
    bool checkStatus (zek::SuccessStatus& status) override;
    /** The action name and the target's display name, else the element's default name. */
    juce::String getDefaultName() const override;
    /** bindTarget, then the cue's preload. */
    bool preload() override;
    /** Whether the target is element (or, with descendants, lies below it). */
    bool animatesElement (const Element& element, bool includeDescendants, zek::VariableDependenciesDeclarator& declarator) const override;

    /** Null: the cue animates through its footage, not through a function. */
    Element* getAnimationFunction (zek::Object& object, zek::VariableDependenciesDeclarator& declarator) override;
    /** Makes the footage one block (at P, of the cue's whole length) of timeline's element track for
        the target element, creating that track when the timeline has none. True when done, and when
        there is no target element (nothing to merge); false when the timeline could not take a new
        track. The context is not used. */
    bool mergeInto (zek::ExecutionContext& context, TimelineCue& timeline) override;
    /** False when the footage's length is not free and the target has a transport. */
    bool isLengthEditable (zek::VariableDependenciesDeclarator& declarator) const override;
    /** Applies the footage at local time position - P over the length L - P - U, with the state, the
        cue's look-ahead (whose source becomes the transport's look-ahead) and the target. */
    void applyTransport (int state, double position, juce::int64 frameNumber) override;

    static zek::Class* getStaticClass() noexcept;

private:
    double getPreloadTime() const;
    double getUnloadTime() const;
};

//==============================================================================
/** The meta-class "FootageCueTransportLookAhead": base "DecoratorCueTransportLookAhead". */
class FootageCueTransportLookAheadClass : public zek::CppClassOf<FootageCueTransportLookAhead, FootageCueTransportLookAheadClass>
{ public: FootageCueTransportLookAheadClass(); };

/** The meta-class "FootageCue": base "Cue", friendlyName "Footage Cue"; target, footage. */
class FootageCueClass : public zek::CppClassOf<FootageCue, FootageCueClass>
{ public: FootageCueClass(); };

} // namespace palvo
