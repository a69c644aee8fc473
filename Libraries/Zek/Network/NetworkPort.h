#pragma once

#include "Zek/Atomic/Integer.h"

namespace zek
{

//==============================================================================
/** A TCP or UDP port of a remote endpoint: from 1 (its default) to 65535, the class's "maximum". */
class NetworkPort : public StrictlyPositiveInteger
{
public:
    NetworkPort() = default;
    explicit NetworkPort (juce::int32 port) noexcept : StrictlyPositiveInteger (port) {}
};

/** The meta-class "NetworkPort": base "StrictlyPositiveInteger", "maximum" 65535. */
class NetworkPortClass : public CppClassOf<NetworkPort, NetworkPortClass>
{
public:
    NetworkPortClass();
};

} // namespace zek
