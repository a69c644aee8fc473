#pragma once

#include "PalvoSDK/Element/ExposableElement.h"
#include "PalvoSDK/Element/Tool.h"
#include "PalvoSDK/Tool/Animation/AnimationTransport.h"
#include "PalvoSDK/Tool/Animation/CuePlayParameters.h"
#include "PalvoSDK/Tool/Animation/CueTransport.h"
#include "PalvoSDK/Tool/Animation/StandalonePlayableCueTransport.h"
#include "PalvoSDK/Tool/Animation/StandalonePlayer.h"
#include "Zek/Atomic/Duration.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace palvo
{

/**
    The base of everything that plays: the items of an animation bank and an element's main
    animation. It owns a transport and play parameters (given by the concrete animation) and decides,
    as the element life cycle runs and as the intensity of the element it animates crosses 1/128,
    when the transport is reset, started, paused or resumed; it never advances time itself. The
    concrete animations advance the transport each frame and, while needsApply() holds, apply its
    state to their content and clear it (clearNeedsApply()).

    Declared variables: `expose` (false from construction; what it exposes is the transport), then
    `player`, the standalone player of a main animation. Abstract. The hooks and the play logic of
    variableChanged run on the rendering service's thread only.
*/
class Animation : public ExposableElement<Element>
{
public:
    Animation();
    ~Animation() override;

    zek::OwnedPointer<StandalonePlayer> player;

    /** The number of variables every animation declares (those above, the element's included). */
    static int getNumAnimationVariables() noexcept;

    /** Whether a change asked the animation to apply its transport state to its content again. */
    bool needsApply() const noexcept                { return applyNeeded; }
    void clearNeedsApply() noexcept                 { applyNeeded = false; }

    //==============================================================================
    /** The element's load, then needsApply() is false. */
    bool load (zek::ObjectImporter& importer) override;
    /** Older documents' play options stored on the animation: "resetAtDeactivation" and
        "resetAtPreload" set the parameters' `resetEvent` ("atPreload" when true, "none" when false),
        "deactivateAtEnd" is ignored, "launchMode" goes to the parameters. */
    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;
    /** The transport's state calls the hook of the new state; `intensityOn` or `launchMode` of an
        active animation re-applies the intensity; a change below a variable of a derived class sets
        needsApply() (see the .cpp); then the element's reactions. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** Salmon: red 255, green 154, blue 124. */
    juce::Colour getDisplayColour() const override;
    /** Always 0: playing is no change of the content that holds the animation. */
    juce::int64 computeChangeCount() override       { return 0; }
    bool preload() override;
    void unload() override;
    /** Also sets needsApply() when the transport plays after the parameters' activation. */
    bool activate() override;
    void deactivate() override;
    /** The transport. */
    zek::Object* getExposedObject() override        { return &getTransport(); }

    //==============================================================================
    /** Whether the animation animates element: whether its referenced elements hold it (or, with
        includeDescendants, it or an object below it). */
    virtual bool animatesElement (const Element& element, bool includeDescendants, zek::VariableDependenciesDeclarator& declarator) const;
    /** The animation's transport and play parameters, owned by the animation. */
    virtual AnimationTransport& getTransport() = 0;
    virtual AnimationPlayParameters& getPlayParameters() = 0;
    /** Called when the transport's `state` becomes ready, playing, paused or finalized. */
    virtual void onReady()          {}
    virtual void onPlaying()        {}
    virtual void onPaused()         {}
    virtual void onFinalized()      {}

    static zek::Class* getStaticClass() noexcept;

private:
    bool applyNeeded = false;
};

//==============================================================================
/** The meta-class "Animation": base "Element", abstract, version 1; `expose`, `player`. */
class AnimationClass : public zek::CppClassOf<Animation, AnimationClass>
{
public:
    AnimationClass();
    int getVersion() const override     { return 1; }
};

} // namespace palvo
