#pragma once

#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/EnumerationClass.h"

namespace graphics
{

//==============================================================================
/** How a context spreads its work over several GPUs of one vendor's multi-GPU driver.
    A new value holds single. The values are stored in documents: never renumbered. */
class MultiGPUStrategy : public zek::Enumeration
{
public:
    enum : int { single = 0, alternateFrameRendering, multicast, multidisplayMulticast };
    explicit MultiGPUStrategy (juce::int64 initialValue = single);

    /** The value of the context attribute WGL_CONTEXT_MULTIGPU_ATTRIB_NV (0x20AA) for value; 0 for a value
        that is no element (the strategy is then not passed). */
    static juce::uint32 toWglAttributeValue (juce::int64 value) noexcept;
    /** toWglAttributeValue of the value held. */
    juce::uint32 getWglAttributeValue() const noexcept     { return toWglAttributeValue (getValue()); }

    /** The context attribute that carries the strategy: WGL_CONTEXT_MULTIGPU_ATTRIB_NV. */
    static constexpr juce::uint32 wglAttribute = 0x20AA;
};

/** The meta-class "MultiGPUStrategy"; its elements carry their names only (no captions). */
class MultiGPUStrategyClass : public zek::EnumerationClassOf<MultiGPUStrategy, MultiGPUStrategyClass>
{
public:
    MultiGPUStrategyClass();
};

} // namespace graphics
