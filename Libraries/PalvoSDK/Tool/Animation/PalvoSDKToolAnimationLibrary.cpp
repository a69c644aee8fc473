#include "PalvoSDK/Tool/Animation/PalvoSDKToolAnimationLibrary.h"

#include "PalvoSDK/Tool/Animation/Animation.h"
#include "PalvoSDK/Tool/Animation/SpeedFactor.h"

namespace palvo
{

namespace
{
    /** In registration order; removal walks it backwards. */
    const zek::LibraryRegistration animationRegistrations[] =
    {
        zek::registerClass<SpeedFactorClass>                      ("SpeedFactor"),
        zek::registerClass<CueTransportClass>                     ("CueTransport"),
        zek::registerClass<StandalonePlayableCueTransportClass>   ("StandalonePlayableCueTransport"),
        zek::registerClass<StandalonePlayerClass>                 ("StandalonePlayer"),
        zek::registerClass<AnimationClass>                        ("Animation"),
        zek::registerClass<CueClass>                              ("Cue"),
        zek::registerClass<TimelineCueClass>                      ("TimelineCue"),
        zek::registerClass<AnimationBankClass>                    ("AnimationBank"),
        zek::registerClass<MainAnimationOwnedPointerClass>        ("MainAnimationOwnedPointer"),
    };
}

PalvoSDKToolAnimationLibrary::PalvoSDKToolAnimationLibrary()
{
    addRegistrations (animationRegistrations);
}

PalvoSDKToolAnimationLibrary::~PalvoSDKToolAnimationLibrary()
{
    removeRegistrations (animationRegistrations);
}

} // namespace palvo
