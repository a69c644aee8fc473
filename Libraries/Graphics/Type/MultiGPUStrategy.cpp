/*
 * Connects the stored multi-GPU choice with the number WGL expects in a context attribute list.
 * The meta-class registers the names under which the values are known, while the static mapping
 * works on a bare value without an object.
 */
#include "Graphics/Type/MultiGPUStrategy.h"

namespace graphics
{

MultiGPUStrategy::MultiGPUStrategy (juce::int64 initialValue)
    : Enumeration (MultiGPUStrategyClass::getInstance(), initialValue)
{
}

juce::uint32 MultiGPUStrategy::toWglAttributeValue (juce::int64 value) noexcept
{
    switch (value)
    {
        case single: return 0x20AB; // WGL_CONTEXT_MULTIGPU_ATTRIB_SINGLE_NV
        case alternateFrameRendering: return 0x20AC; // WGL_CONTEXT_MULTIGPU_ATTRIB_AFR_NV
        case multicast: return 0x20AD; // WGL_CONTEXT_MULTIGPU_ATTRIB_MULTICAST_NV
        case multidisplayMulticast: return 0x20AE; // WGL_CONTEXT_MULTIGPU_ATTRIB_MULTI_DISPLAY_MULTICAST_NV
        // No real strategy maps to 0, so a caller can use it to leave the attribute out.
        default: return 0;
    }
}

//==============================================================================
MultiGPUStrategyClass::MultiGPUStrategyClass()
{
    // Matches the number of addElement calls below.
    reserveElements (4);
    addElement ("single", {}, MultiGPUStrategy::single);
    addElement ("alternateFrameRendering", {}, MultiGPUStrategy::alternateFrameRendering);
    addElement ("multicast", {}, MultiGPUStrategy::multicast);
    addElement ("multidisplayMulticast", {}, MultiGPUStrategy::multidisplayMulticast);
}

} // namespace graphics
