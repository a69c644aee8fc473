#pragma once

#include "PalvoSDK/Tool/Animation/CueTransport.h"
#include "PalvoSDK/Tool/Animation/StandalonePlayer.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace palvo
{

//==============================================================================
/**
    A cue transport that owns its own player: the clock of an element that is no animation (a
    variable of this class, or the value of a CueTransportDynamicVariable). The `player` pointer
    starts empty; a player set there is bound at once (its `target` is this transport) and follows
    this transport's `length` in its parameters' `targetLength`. Without a player the transport has
    no play parameters nor play state, and hides `play`, `pause` and `playing`.

    Transports stored by earlier versions (with a boolean "pause", a boolean "looping" or a real
    "speed", or under a document written by versions up to 7.3) are converted while loading: they get
    a new player that carries their speed, looping and launch mode.

    Used on the thread that owns the tree; a player set at run time under a dynamic variable is
    attached to the engine only on the rendering service's thread.
*/
class StandalonePlayableCueTransport : public CueTransport
{
public:
    StandalonePlayableCueTransport();
    ~StandalonePlayableCueTransport() override;

    zek::OwnedPointer<StandalonePlayer> player;

    /** The player, or null. */
    StandalonePlayer* getPlayer() const noexcept    { return player.get(); }

    //==============================================================================
    /** A State of an earlier version (isEarlierForm) is converted first: the transport is paused
        unless the stored "pause" is false, and a new player takes the stored speed, looping and
        launch mode and the length; then the rest loads as usual. Other States load as usual. */
    bool load (zek::ObjectImporter& importer) override;
    /** Keeps the player bound to this transport (see the class comment), then the cue transport's. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** From a cue transport: every variable the cue transport declares, copied while this transport
        is in a silent update; the player is not copied. Any other source is ignored (false). */
    bool assignFrom (const zek::Object& source) override;
    /** `play`, `pause` and `playing` only with a player; the others as the cue transport. */
    bool isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;

    /** The player's parameters and play state; null without a player. */
    CuePlayParameters* getPlayParameters() const override;
    CuePlayState* getPlayState() const override;

    /** Whether state, loaded into transport, is of an earlier version: a variables State holding a
        boolean "pause", a boolean "looping" or a real "speed"; else, in the rendering service, when
        the nearest document above transport was written by a version from 1 to 6, or 7 up to 7.3. */
    static bool isEarlierForm (const zek::State& state, const zek::Object& transport);

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "StandalonePlayableCueTransport": base "CueTransport", friendlyName "Transport";
    player ("OwnedPointer(StandalonePlayer)", shown in the element tree, without type selector). */
class StandalonePlayableCueTransportClass : public zek::CppClassOf<StandalonePlayableCueTransport, StandalonePlayableCueTransportClass>
{ public: StandalonePlayableCueTransportClass(); };

} // namespace palvo
