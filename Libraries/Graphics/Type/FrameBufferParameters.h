#pragma once

#include "Graphics/Type/MultiSamplingQuality.h"
#include "Graphics/Type/RenderTargetParameters.h"
#include "Zek/Container/ObjectOwnedVector.h"

namespace graphics
{

class ColorRenderTargetParameters;
class DepthRenderTargetParameters;
class PixelFormat;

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

    //==============================================================================
    /** Appends a colour render target (mipmap level 0, notified) and returns it; renderTargets owns it. */
    ColorRenderTargetParameters* addColorRenderTarget (juce::int64 targetType, juce::int64 components, juce::int64 pixelType,
                                                       bool premultipliedAlpha, bool bottomToTop, juce::int64 face);
    /** Appends a depth render target (mipmap level 0, notified) and returns it. */
    DepthRenderTargetParameters* addDepthRenderTarget (juce::int64 targetType, juce::int64 depthPixelType,
                                                       bool bottomToTop, juce::int64 face);
    /** Appends the render target whose pixel format is format (the inverse of toPixelFormat, as
        near as the render targets can describe it) and returns it. */
    RenderTargetParameters* addRenderTarget (juce::int64 targetType, const PixelFormat& format, juce::int64 face);

    bool hasDepthRenderTarget() const;
    /** Exactly one render target, a depth one. */
    bool isDepthOnly() const;

    /** A change inside a render target counts as a change of the parameters too: they key the
        frame buffers made from them by their count. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
};

/** The meta-class "FrameBufferParameters" (base "Object"). */
class FrameBufferParametersClass : public zek::CppClassOf<FrameBufferParameters, FrameBufferParametersClass>
{
public:
    FrameBufferParametersClass();
};

} // namespace graphics
