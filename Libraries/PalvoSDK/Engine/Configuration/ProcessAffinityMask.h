#pragma once

#include "Zek/Standard/MemorySize.h"

namespace palvo
{

//==============================================================================
/**
    The processors the engine process may run on: a 64-bit mask, bit n for logical processor n as
    the system numbers them. It is a MemorySize in every operation (text, parsing, conversion to a
    real as an unsigned count) with a class of its own, so that it is never taken for a memory size.
    A new one holds 0. Used by one thread at a time, like every object.
*/
class ProcessAffinityMask : public zek::MemorySize
{
public:
    ProcessAffinityMask() = default;
    explicit ProcessAffinityMask (juce::uint64 mask) noexcept : MemorySize (mask) {}

    /** The registered meta-class, null while the library is not built. */
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "ProcessAffinityMask" (base "MemorySize"), declaring nothing of its own. */
class ProcessAffinityMaskClass : public zek::CppClassOf<ProcessAffinityMask, ProcessAffinityMaskClass>
{
public:
    ProcessAffinityMaskClass();
};

} // namespace palvo
