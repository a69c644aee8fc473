#pragma once

#include "Graphics/Type/GraphicDeviceContextParameters.h"
#include "Graphics/Type/MultiSamplingQuality.h"
#include "Zek/Atomic/Integer.h"

namespace graphics
{

//==============================================================================
/**
    The device options of one output window: the context options, then its pixel format (samples
    per pixel, bits of each colour component, alpha and depth bits, floating-point pixels), whether
    buffers are swapped by exchange, and three hidden settings (graphicsAdapterIndex, outputIndex,
    fullScreen) that are saved and loaded but not shown, and that the window and context code does
    not read. Used by one thread at a time, like every object.
*/
class GraphicsDeviceParameters : public GraphicDeviceContextParameters
{
public:
    /** 1 sample, 8 colour bits, no alpha, 16 depth bits, integer pixels, swap by exchange. */
    GraphicsDeviceParameters();

    MultiSamplingQuality multiSampling;
    zek::PositiveInteger colorDepthBits;
    zek::PositiveInteger alphaDepthBits;
    zek::PositiveInteger depthBufferBits;
    zek::Boolean floatingPoint;
    zek::Boolean swapExchange;
    zek::PositiveInteger graphicsAdapterIndex;
    zek::PositiveInteger outputIndex;
    zek::Boolean fullScreen;
};

/** The meta-class "GraphicsDeviceParameters" (base "GraphicDeviceContextParameters"). */
class GraphicsDeviceParametersClass : public zek::CppClassOf<GraphicsDeviceParameters, GraphicsDeviceParametersClass>
{
public:
    GraphicsDeviceParametersClass();
};

} // namespace graphics
