#pragma once

#include "Zek/Atomic/Integer.h"

namespace zek
{

//==============================================================================
/** A port of this machine to bind to: from 0 (any free port, the default) to 65535, the class's "maximum". */
class LocalNetworkPort : public PositiveInteger
{
public:
    LocalNetworkPort() = default;
    explicit LocalNetworkPort (juce::int32 port) noexcept : PositiveInteger (port) {}
};

/** The meta-class "LocalNetworkPort": base "PositiveInteger", "maximum" 65535. */
class LocalNetworkPortClass : public CppClassOf<LocalNetworkPort, LocalNetworkPortClass>
{
public:
    LocalNetworkPortClass();
};

} // namespace zek
