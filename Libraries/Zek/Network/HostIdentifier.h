#pragma once

#include "Zek/Atomic/StringObject.h"

namespace zek
{

//==============================================================================
/**
    The name of a host or its address in text form ("launcher-3", "10.0.0.5"); empty by default.
    Its State form is a bare string, and it names its own class, "HostIdentifier", in exports.
*/
class HostIdentifier : public StringObject
{
public:
    HostIdentifier() = default;
    explicit HostIdentifier (const juce::String& text) : StringObject (text) {}
};

/** The meta-class "HostIdentifier": base "String". */
class HostIdentifierClass : public CppClassOf<HostIdentifier, HostIdentifierClass>
{
public:
    HostIdentifierClass();
};

} // namespace zek
