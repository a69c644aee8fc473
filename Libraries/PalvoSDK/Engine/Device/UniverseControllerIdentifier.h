#pragma once

#include "PalvoSDK/Engine/Device/ControllerIdentifier.h"
#include "PalvoSDK/Engine/Device/UniverseComponentSelector.h"

namespace palvo
{

//==============================================================================
/** A whole universe as one controller of a universe control device: `universe` (UniverseSelector). */
class UniverseControllerIdentifier : public ControllerIdentifier
{
public:
    UniverseControllerIdentifier();

    UniverseSelector universe;

    static zek::Class* getStaticClass() noexcept;
};

/** One channel of a universe as a controller of a universe control device: `universeComponent`
    (UniverseComponentSelector), made from the channel and the universe given, both 0 when the class
    makes an instance. */
class UniverseComponentControllerIdentifier : public ControllerIdentifier
{
public:
    explicit UniverseComponentControllerIdentifier (juce::int32 channelIndex = 0, juce::uint16 universeIndex = 0);

    UniverseComponentSelector universeComponent;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "UniverseControllerIdentifier" (base "ControllerIdentifier"). */
class UniverseControllerIdentifierClass : public zek::CppClassOf<UniverseControllerIdentifier, UniverseControllerIdentifierClass>
{ public: UniverseControllerIdentifierClass(); };

/** The meta-class "UniverseComponentControllerIdentifier" (base "ControllerIdentifier"). */
class UniverseComponentControllerIdentifierClass
    : public zek::CppClassOf<UniverseComponentControllerIdentifier, UniverseComponentControllerIdentifierClass>
{ public: UniverseComponentControllerIdentifierClass(); };

} // namespace palvo
