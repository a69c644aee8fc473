#pragma once

#include "PalvoSDK/Tool/Animation/Animation.h"
#include "PalvoSDK/Tool/Animation/CueTransport.h"
#include "PalvoSDK/Tool/Animation/CueTransportPlayer.h"

namespace palvo
{

class TimelineCue;

//==============================================================================
/**
    An animation that plays something in time on a clock of its own, `transport`. Its player part
    holds the declared `parameters` and the read-only `playState` and advances the transport once
    per frame; what the content is, and how the transport drives it, the concrete cues say through
    applyTransport and getAnimationFunction. Abstract.

    Every frame (postUpdate) the content first catches up with the transport's last change
    (applyTransportIfNeeded), then the player advances the transport. The cue owns the transport,
    the parameters, the play state and the player's master look-ahead; its preload binds the
    player to its own transport.

    As a zek::TimeBaseProvider it gives the value of the transport's `timeBase` option, as the
    transport last filled it in.

    Used on the rendering service's thread; the reactions that move the transport (an edit of the
    in or out point) run there only. Reports no errors.
*/
class Cue : public Animation,
            public CueTransportPlayer,
            public zek::TimeBaseProvider
{
public:
    Cue();
    ~Cue() override;

    CueTransport transport;

    //==============================================================================
    // Object operations.
    /** Older documents: "position" and "length" load into the transport's variables, and a stored
        "transport" that still carries "speed" or "looping" has them loaded into the parameters
        first (and left out of what the transport reads); other names as the animation. */
    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;
    /** "speed" and "looping" find the parameters' variables; other names as the object model. */
    zek::Object* findVariable (const juce::String& name) const override;
    /** The transport's length becomes the parameters' target length; in the rendering service an
        edit of the in point of a ready transport, or of the out point of a finalized one, rewinds
        the transport onto the new start or end; then the animation's reactions. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** The object model's attachment, then in the rendering service an out point left disabled or
        zero takes the target length. */
    void attachVariables() override;

    //==============================================================================
    // Element operations.
    /** The element's own post-update, then applyTransportIfNeeded, then one step of the player. */
    void postUpdate (FrameInformation& frame) override;
    /** Binds the player to the cue's own transport, then the animation's preload. */
    bool preload() override;
    /** The animation's deactivate; a cue that restarts with its activation and resets at some
        event then applies its transport to its content at once, not in the next frame. */
    void deactivate() override;

    //==============================================================================
    // Animation operations.
    AnimationTransport& getTransport() override             { return transport; }
    AnimationPlayParameters& getPlayParameters() override   { return parameters; }

    //==============================================================================
    // Cue operations.
    /** The function element through which this cue animates object (one of its referenced
        elements), or null; owned by the cue. The dependencies of the answer go to declarator. */
    virtual Element* getAnimationFunction (zek::Object& object, zek::VariableDependenciesDeclarator& declarator) = 0;
    /** Copies this cue's animations into timeline: for each referenced element that the cue
        animates through a function, a copy of the function (without parent) is handed to the
        timeline cue as the function of its parameter track for that element. The context is for
        the overrides that ask or report; this one ignores it. Answers true. */
    virtual bool mergeInto (zek::ExecutionContext& context, TimelineCue& timeline);
    /** Whether the user may edit the transport's length: false here. */
    virtual bool isLengthEditable (zek::VariableDependenciesDeclarator& declarator) const;
    /** Whether the cue plays for a finite time, which looping needs: the transport's length is
        neither 0 nor unbounded. The length is declared as a dependency. */
    virtual bool hasFiniteLength (zek::VariableDependenciesDeclarator& declarator) const;
    /** Drives the content from the transport: its state, its position in seconds and the element's
        current frame number. Called by applyTransportIfNeeded. */
    virtual void applyTransport (int state, double position, juce::int64 frameNumber) = 0;

    /** The value of the transport's `timeBase` option. */
    zek::Object* getTimeBase (zek::Object& object) override;

    /** When a change asked for it (needsApply()), applyTransport with the transport's state and
        position and the current frame number, then needsApply() is false. A call made from inside
        applyTransport of the same cue does nothing. */
    void applyTransportIfNeeded();

    static zek::Class* getStaticClass() noexcept;

private:
    bool applyingTransport = false;
};

/** The meta-class "Cue": base "Animation", abstract; `mainValue` "transport",
    `keepNameInFriendlyNames` true; transport, parameters, playState (read-only, advanced). */
class CueClass : public zek::CppClassOf<Cue, CueClass>
{ public: CueClass(); };

} // namespace palvo
