#pragma once

#include "Graphics/Type/MultiSamplingQuality.h"
#include "Graphics/Type/RenderTargetParameters.h"
#include "Zek/Container/ObjectOwnedVector.h"

namespace graphics
{

//==============================================================================
/**
    The description of a whole frame buffer: its size in pixels, its samples per pixel, whether it
    is mip-mapped and whether its mipmaps are generated after drawing, and its attachments in order.
    It owns its render targets; editing one of them is also a change of the description (the vector
    propagates its elements' changes). What the buffer layer makes of it is its own business. Used
    by one thread at a time, like every object.
*/
class FrameBufferParameters : public zek::Object
{
public:
    /** 1920 x 1080, no multi-sampling, no mip-mapping, no render target. */
    FrameBufferParameters();
    /** generateMipmaps always starts true. */
    FrameBufferParameters (juce::int32 width, juce::int32 height, juce::int32 multiSampling, bool enableMipMapping);

    zek::PositiveInteger width;
    zek::PositiveInteger height;
    MultiSamplingQuality multiSampling;
    zek::Boolean enableMipMapping;
    zek::Boolean generateMipmaps;
    zek::OwnedVector<RenderTargetParameters> renderTargets;
};

/** The meta-class "FrameBufferParameters" (base "Object"). */
class FrameBufferParametersClass : public zek::CppClassOf<FrameBufferParameters, FrameBufferParametersClass>
{
public:
    FrameBufferParametersClass();
};

} // namespace graphics
