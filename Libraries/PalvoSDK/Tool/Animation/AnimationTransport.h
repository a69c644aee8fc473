#pragma once

#include "PalvoSDK/Tool/Animation/AnimationEnumerations.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Trigger.h"

namespace palvo
{

//==============================================================================
/**
    The play state of an animation (ready, playing, paused, finalized) and the triggers that move it.
    Abstract: a cue's transport adds a position and a length.

    Edits of `reset`, `play`, `pause`, `finalize`, `playing` and `state` (from the user interface, a
    link or the network) become state changes through variableChanged. Code changes the state only
    through setState, which also fires the trigger of the new state, so that an observer of the
    triggers sees every transition. `state` is never editable. Used on the thread that owns the tree
    (the rendering service's for running animations).
*/
class AnimationTransport : public zek::Object
{
public:
    AnimationTransport();
    ~AnimationTransport() override;

    zek::Trigger reset;
    zek::Trigger play;
    zek::Trigger pause;
    zek::Trigger finalize;
    /** Mean something only where hasPreviousAndNext() says so. */
    zek::Trigger previous;
    zek::Trigger next;
    /** True exactly while playing; setting it plays, clearing it pauses. */
    zek::Boolean playing;
    AnimationState state;

    /** The number of variables every transport declares (those above). */
    static constexpr int numTransportVariables = 8;

    bool isPlaying() const noexcept                 { return state.getValue() == AnimationState::playing; }
    int getState() const noexcept                   { return (int) state.getValue(); }

    //==============================================================================
    /** Every variable but the triggers, while the target is in a silent update (its reactions stay still). */
    bool copyTo (zek::Object& target) const override;
    /** The normal load, then `playing` follows `state` (notified). */
    bool load (zek::ObjectImporter& importer) override;
    /** Omitting defaults leaves out the triggers and `playing`; `state` is always written. */
    void exportVariable (zek::ObjectExporter& exporter, int index) const override;
    /** A stored `state` text of an older document: "animationReset", "animationUpdated" and
        "animationFinalized" give ready, playing and finalized. */
    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;
    /** The older names "stop", "backward" and "forward" find `pause`, `reset` and `finalize`. */
    zek::Object* findVariable (const juce::String& name) const override;
    /** Turns an edit of a trigger, of `playing` or of `state` into a state change; nothing while the
        transport is in a silent update (which setState puts it in). */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** `state` is never editable. */
    bool isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;
    /** `previous` and `next` only where hasPreviousAndNext() holds. */
    bool isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;
    bool areChangesAtomic() const override          { return true; }

    //==============================================================================
    /** The one way code changes the state: `playing` follows (always), and when the state differs it
        is set without entering the undo history and, with notify, the trigger of the new state fires
        (ready: reset, playing: play, paused: pause, finalized: finalize). Never fails. */
    virtual void setState (int newState, bool notify);
    /** Whether `previous` and `next` mean something for this transport. */
    virtual bool hasPreviousAndNext() const = 0;
    /** Whether object changes by playback rather than by an edit: `state` here. */
    virtual bool isStateVariable (const zek::Object& object) const;

    static zek::Class* getStaticClass() noexcept;

private:
    zek::Trigger* getTriggerOfState (int s) noexcept;
};

/** The meta-class "AnimationTransport": base "Object", abstract, "animatable" false. */
class AnimationTransportClass : public zek::CppClassOf<AnimationTransport, AnimationTransportClass>
{ public: AnimationTransportClass(); };

} // namespace palvo
