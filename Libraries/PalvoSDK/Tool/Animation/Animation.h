#pragma once

#include "PalvoSDK/Tool/Bank.h"
#include "Zek/Atomic/Duration.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"
#include "Zek/Standard/Rational.h"

namespace palvo
{

class StandalonePlayer;

//==============================================================================
/**
    The play head of a cue: its `position` in seconds. A value object, not an element; the cue that
    declares it owns it.
*/
class CueTransport : public zek::Object
{
public:
    CueTransport();

    zek::Seconds position;

    static zek::Class* getStaticClass() noexcept;
};

/** A cue transport that can play on its own: it holds the element it plays (none until given). */
class StandalonePlayableCueTransport : public CueTransport
{
public:
    StandalonePlayableCueTransport();

    /** The element played; owned by the transport. */
    Element* getPlayedElement() const noexcept      { return played.get(); }
    void setPlayedElement (Element* element)        { played.set (element, true); }

    static zek::Class* getStaticClass() noexcept;

private:
    zek::OwnedPointer<Element> played;
};

/** Plays an element's main animation without a timeline. */
class StandalonePlayer : public Element
{
public:
    StandalonePlayer();

    static zek::Class* getStaticClass() noexcept;
};

/** The base of animations: the items of an animation bank and an element's main animation, which
    holds its `player`. Abstract. */
class Animation : public Element
{
public:
    Animation();

    zek::OwnedPointer<StandalonePlayer> player;

    static zek::Class* getStaticClass() noexcept;
};

/** An animation that runs on its own cue transport, `transport`; the transport is what it exposes.
    Abstract. */
class Cue : public Animation
{
public:
    Cue();

    CueTransport transport;

    /** What the cue exposes: its transport. */
    zek::Object& getExposedObject()                 { return transport; }

    static zek::Class* getStaticClass() noexcept;
};

/** A cue laid out on a timeline: its `duration` in seconds and the `timeBase` its frames follow
    (a Rational, 0/1 until set). */
class TimelineCue : public Cue
{
public:
    TimelineCue();

    zek::Seconds duration;
    zek::Rational timeBase;

    static zek::Class* getStaticClass() noexcept;
};

/** The tool that holds an element's animations (`animations`). */
class AnimationBank : public Bank
{
public:
    AnimationBank();

    zek::OwnedVector<Animation> animations;

    zek::ObjectOwnedVector& getEntries() override   { return animations; }

    static zek::Class* getStaticClass() noexcept;
};

/** The variable `mainAnimation` of the elements that have one: an owned pointer to an animation. */
class MainAnimationOwnedPointer : public zek::OwnedPointer<Animation>
{
public:
    MainAnimationOwnedPointer() = default;

    juce::String getClassName() const override      { return "MainAnimationOwnedPointer"; }
    zek::Class* computeClass() override;
    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
class CueTransportClass : public zek::CppClassOf<CueTransport, CueTransportClass>
{ public: CueTransportClass(); };
class StandalonePlayableCueTransportClass : public zek::CppClassOf<StandalonePlayableCueTransport, StandalonePlayableCueTransportClass>
{ public: StandalonePlayableCueTransportClass(); };
class StandalonePlayerClass : public zek::CppClassOf<StandalonePlayer, StandalonePlayerClass>
{ public: StandalonePlayerClass(); };
class AnimationClass : public zek::CppClassOf<Animation, AnimationClass>
{ public: AnimationClass(); };
class CueClass : public zek::CppClassOf<Cue, CueClass>
{ public: CueClass(); };
class TimelineCueClass : public zek::CppClassOf<TimelineCue, TimelineCueClass>
{ public: TimelineCueClass(); };
class AnimationBankClass : public zek::CppClassOf<AnimationBank, AnimationBankClass>
{ public: AnimationBankClass(); };
class MainAnimationOwnedPointerClass : public zek::CppClassOf<MainAnimationOwnedPointer, MainAnimationOwnedPointerClass>
{ public: MainAnimationOwnedPointerClass(); };

} // namespace palvo
