#pragma once

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Tool/Animation/CueTransportPlayer.h"
#include "Zek/Atomic/Duration.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

class CueTransport;

//==============================================================================
/**
    The player of a transport that is not owned by an animation (a StandalonePlayableCueTransport,
    which owns the player in its `player` pointer). It drives its `target` the way an animation drives
    its own transport: the launch mode and the reset event at preload, activation and deactivation,
    the intensity of the element above it while active, and one advance per frame in postUpdate,
    handed over to the transport at once (the transport is not the player's own).

    Declared variables, after the element's: `parameters` and the read-only `playState`. `target` is
    no declared variable: the transport that owns the player points it at itself. Without a target
    the player does nothing: its preload fails and its status is the error "No target transport".

    As a zek::TimeBaseProvider it gives its target's time base. The hooks, the advance and the
    intensity reaction run on the rendering service's thread.
*/
class StandalonePlayer : public Element,
                         public zek::TimeBaseProvider,
                         public CueTransportPlayer
{
public:
    StandalonePlayer();
    ~StandalonePlayer() override;

    /** The transport played; set by the transport that owns the player. */
    zek::WeakPointer<CueTransport> target;

    /** The transport played, or null. */
    CueTransport* getTarget() const;

    //==============================================================================
    /** Older documents stored the player as a footage cue: "target", "automateTransport", "shape",
        "transport" and "footageLookAhead" are ignored; the entry "position" of "footage" loads into
        the player itself; "in", "out", "playMode", "looping", "deactivateAtEnd", "launchMode" and
        "resetAtPreload" go to the parameters; "shift" becomes the parameters' `offset`. Other names
        as the element. */
    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;
    /** In the rendering service, with a target, an edit of the parameters' `intensityOn` or
        `launchMode` of an active player applies the intensity to the target; then the element's. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** Salmon: red 255, green 154, blue 124. */
    juce::Colour getDisplayColour() const override;
    /** The element's post-update, then, with a target, the frame's advance of the target, handed
        over to it in the same frame. */
    void postUpdate (FrameInformation& frame) override;
    /** Without a target: the error "No target transport", false. Else as the element. */
    bool checkStatus (zek::SuccessStatus& status) override;
    /** Binds the player to its target and applies the reset at preload; false without a target. */
    bool preload() override;
    /** The launch mode; false without a target. */
    bool activate() override;
    /** The reset at deactivation; nothing without a target. */
    void deactivate() override;

    /** The target's time base (its `timeBase` value), or null without a target. */
    zek::Object* getTimeBase (zek::Object& object) override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "StandalonePlayer": base "Element"; `requiresAncestorOfClass`
    "OwnedPointer(StandalonePlayer)", `mainValue` "targetTransport", `canHavePresets` false;
    parameters, playState (read-only). */
class StandalonePlayerClass : public zek::CppClassOf<StandalonePlayer, StandalonePlayerClass>
{ public: StandalonePlayerClass(); };

} // namespace palvo
