#pragma once

#include "PalvoSDK/Element/Tests/ElementTestSupport.h"
#include "PalvoSDK/PluginClassNames.h"
#include "PalvoSDK/Tool/Animation/Animation.h"
#include "PalvoSDK/Tool/Animation/AnimationPlayParameters.h"
#include "PalvoSDK/Tool/Animation/AnimationTransport.h"
#include "PalvoSDK/Tool/Animation/TimelineCue.h"
#include "Zek/Atomic/Percentage.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Core/View.h"

namespace palvo::animationtest
{

/** A transport without meaning for `previous` and `next`. */
class AnimationTestTransport : public AnimationTransport
{
public:
    bool hasPreviousAndNext() const override        { return false; }
};

/** An animation of its own transport and plain play parameters, with one setting of its own
    (`gain`), that records its state hooks ("ready", "playing", "paused", "finalized"). */
class AnimationTestClip : public Animation
{
public:
    AnimationTestClip()
    {
        transport.setParent (this);
        parameters.setParent (this);
        gain.setParent (this);
    }

    ~AnimationTestClip() override                   { parameters.detachFromAll(); }

    AnimationTestTransport transport;
    AnimationPlayParameters parameters;
    zek::Real gain;

    juce::StringArray hooks;

    AnimationTransport& getTransport() override             { return transport; }
    AnimationPlayParameters& getPlayParameters() override   { return parameters; }
    void onReady() override         { hooks.add ("ready"); }
    void onPlaying() override       { hooks.add ("playing"); }
    void onPaused() override        { hooks.add ("paused"); }
    void onFinalized() override     { hooks.add ("finalized"); }
};

/** An element whose `intensity` the clip below it follows. */
class AnimationTestStage : public Element
{
public:
    AnimationTestStage()
    {
        intensity.setParent (this);
        clip.setParent (this);
    }

    zek::Percentage intensity;
    AnimationTestClip clip;
};

/** Stands for the engine's cue-list item: the clip inside it is driven by the cue list. */
class AnimationTestCueListItem : public AnimationTestStage {};

class AnimationTestTransportClass : public zek::CppClassOf<AnimationTestTransport, AnimationTestTransportClass>
{ public: AnimationTestTransportClass() : CppClassOf ({ "AnimationTransport", false }) {} };

class AnimationTestClipClass : public zek::CppClassOf<AnimationTestClip, AnimationTestClipClass>
{
public:
    AnimationTestClipClass()
        : CppClassOf ({ "Animation", false, {},
                        { ZEK_VARIABLE (AnimationTestClip, transport, "AnimationTestTransport", false),
                          ZEK_VARIABLE (AnimationTestClip, parameters, "AnimationPlayParameters", false),
                          ZEK_VARIABLE (AnimationTestClip, gain, "Real", false) } }) {}
};

class AnimationTestStageClass : public zek::CppClassOf<AnimationTestStage, AnimationTestStageClass>
{
public:
    AnimationTestStageClass()
        : CppClassOf ({ "Element", false, {},
                        { ZEK_VARIABLE (AnimationTestStage, intensity, "Percentage", false),
                          ZEK_VARIABLE (AnimationTestStage, clip, "AnimationTestClip", false) } }) {}
};

class AnimationTestCueListItemClass : public zek::CppClassOf<AnimationTestCueListItem, AnimationTestCueListItemClass>
{ public: AnimationTestCueListItemClass() : CppClassOf ({ "AnimationTestStage", false }) {} };

/** Records the triggers of a transport as they fire, by name. */
class AnimationTriggerSpy : public zek::View
{
public:
    explicit AnimationTriggerSpy (AnimationTransport& t) : transport (t)
    {
        for (auto* trigger : { &t.reset, &t.play, &t.pause, &t.finalize })
            attach (*trigger);
    }

    void objectChanged (zek::Object& object, zek::Object&) override
    {
        fired.add (&object == &transport.reset ? "reset" : &object == &transport.play ? "play"
                 : &object == &transport.pause ? "pause" : "finalize");
    }

    /** What fired since the last call, joined with ", ". */
    juce::String take()
    {
        auto text = fired.joinIntoString (", ");
        fired.clear();
        return text;
    }

    AnimationTransport& transport;
    juce::StringArray fired;
};

/** The element fixture with the animation test classes registered, "CueListItem" among them. */
class AnimationTest : public elementtest::ElementTest
{
protected:
    ~AnimationTest() override                       { service.dataSpace.clear(); }

    const enginetest::ScopedTestClasses animationClasses { "AnimationTests",
        { zek::registerClass<AnimationTestTransportClass> ("AnimationTestTransport"),
          zek::registerClass<AnimationTestClipClass> ("AnimationTestClip"),
          zek::registerClass<AnimationTestStageClass> ("AnimationTestStage"),
          zek::registerClass<AnimationTestCueListItemClass> (pluginClassNames::cueListItem) } };
};

} // namespace palvo::animationtest
