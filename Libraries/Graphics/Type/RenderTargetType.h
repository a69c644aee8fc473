#pragma once

#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/EnumerationClass.h"

namespace graphics
{

//==============================================================================
/** The storage kind of a frame-buffer attachment.
    A new value holds buffer. The values are stored in documents: never renumbered. */
class RenderTargetType : public zek::Enumeration
{
public:
    enum : int { buffer = 0, pixel2dBuffer, pixel2dBufferArray, cubeMap };
    explicit RenderTargetType (juce::int64 initialValue = buffer);
};

/** The meta-class "RenderTargetType"; its elements carry their names only (no captions). */
class RenderTargetTypeClass : public zek::EnumerationClassOf<RenderTargetType, RenderTargetTypeClass>
{
public:
    RenderTargetTypeClass();
};

} // namespace graphics
