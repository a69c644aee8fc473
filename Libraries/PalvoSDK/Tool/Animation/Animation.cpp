#include "PalvoSDK/Tool/Animation/Animation.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

CueTransport::CueTransport()
{
    position.setParent (this);
}

StandalonePlayableCueTransport::StandalonePlayableCueTransport()
{
    played.setParent (this);
}

StandalonePlayer::StandalonePlayer() = default;

Animation::Animation()
{
    player.setParent (this);
}

Cue::Cue()
{
    transport.setParent (this);
}

TimelineCue::TimelineCue()
{
    duration.setParent (this);
    timeBase.setParent (this);
}

AnimationBank::AnimationBank()
{
    animations.setParent (this);
}

zek::Class* MainAnimationOwnedPointer::computeClass()
{
    return MainAnimationOwnedPointerClass::getInstance();
}

PALVO_DEFINE_STATIC_CLASS (CueTransport)
PALVO_DEFINE_STATIC_CLASS (StandalonePlayableCueTransport)
PALVO_DEFINE_STATIC_CLASS (StandalonePlayer)
PALVO_DEFINE_STATIC_CLASS (Animation)
PALVO_DEFINE_STATIC_CLASS (Cue)
PALVO_DEFINE_STATIC_CLASS (TimelineCue)
PALVO_DEFINE_STATIC_CLASS (AnimationBank)
PALVO_DEFINE_STATIC_CLASS (MainAnimationOwnedPointer)

CueTransportClass::CueTransportClass()
    : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (CueTransport, position, "Seconds", false) } })
{
}

StandalonePlayableCueTransportClass::StandalonePlayableCueTransportClass() : CppClassOf ({ "CueTransport", false, {}, {} }) {}
StandalonePlayerClass::StandalonePlayerClass() : CppClassOf ({ "Element", false, {}, {} }) {}

AnimationClass::AnimationClass()
    : CppClassOf ({ "Element", true, {}, { ZEK_VARIABLE (Animation, player, "OwnedPointer(StandalonePlayer)", false) } })
{
}

CueClass::CueClass()
    : CppClassOf ({ "Animation", true, {}, { ZEK_VARIABLE (Cue, transport, "CueTransport", false) } })
{
}

TimelineCueClass::TimelineCueClass()
    : CppClassOf ({ "Cue", false, {},
                    { ZEK_VARIABLE (TimelineCue, duration, "Seconds", false),
                      ZEK_VARIABLE (TimelineCue, timeBase, "Rational", false, { { "default", "{p=0,q=1}" } }) } })
{
}

AnimationBankClass::AnimationBankClass()
    : CppClassOf ({ "Bank", false, {}, { ZEK_VARIABLE (AnimationBank, animations, "OwnedVector(Animation)", false) } })
{
}

MainAnimationOwnedPointerClass::MainAnimationOwnedPointerClass() : CppClassOf ({ "OwnedPointer(Animation)", false, {}, {} }) {}

} // namespace palvo
