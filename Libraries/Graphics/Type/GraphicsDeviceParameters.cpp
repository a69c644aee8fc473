/*
 * Extends the context options with the pixel format and swap settings of an output window.
 * Construction runs in two steps: the base constructor sets up its four options using this
 * record's meta-class, then this constructor sets and parents the nine variables added here. The
 * meta-class likewise names the base and lists only the added variables.
 */
#include "Graphics/Type/GraphicsDeviceParameters.h"

namespace graphics
{

// Passing this meta-class to the protected base constructor gives the object its own type rather
// than the base's.
GraphicsDeviceParameters::GraphicsDeviceParameters()
    : GraphicDeviceContextParameters (GraphicsDeviceParametersClass::getInstance()),
      multiSampling (1),
      colorDepthBits (8),
      alphaDepthBits (0),
      depthBufferBits (16),
      floatingPoint (false),
      swapExchange (true),
      graphicsAdapterIndex (0),
      outputIndex (0),
      fullScreen (false)
{
    // The base constructor has already parented its four members, so they are not repeated.
    for (auto* variable : std::initializer_list<zek::Object*> { &multiSampling, &colorDepthBits, &alphaDepthBits,
                                                               &depthBufferBits, &floatingPoint, &swapExchange,
                                                               &graphicsAdapterIndex, &outputIndex, &fullScreen })
        variable->setParent (this);
}

// Where a starting value is not 0 or false, a "default" attribute repeats it, as with 16 for
// depthBufferBits; change it together with the constructor. Variables without that attribute start
// at 0 or false.
GraphicsDeviceParametersClass::GraphicsDeviceParametersClass()
    : CppClassOf ({ "GraphicDeviceContextParameters", false, {},
                    { ZEK_VARIABLE (GraphicsDeviceParameters, multiSampling, "MultiSamplingQuality", false, { { "default", "1" } }),
                      ZEK_VARIABLE (GraphicsDeviceParameters, colorDepthBits, "PositiveInteger", false, { { "default", "8" } }),
                      ZEK_VARIABLE (GraphicsDeviceParameters, alphaDepthBits, "PositiveInteger", false),
                      ZEK_VARIABLE (GraphicsDeviceParameters, depthBufferBits, "PositiveInteger", false, { { "default", "16" } }),
                      ZEK_VARIABLE (GraphicsDeviceParameters, floatingPoint, "Boolean", false),
                      ZEK_VARIABLE (GraphicsDeviceParameters, swapExchange, "Boolean", false, { { "default", "true" } }),
                      // Hidden settings: kept in the configuration files, read by no window or context code.
                      ZEK_VARIABLE (GraphicsDeviceParameters, graphicsAdapterIndex, "PositiveInteger", false, { { "visible", "false" } }),
                      ZEK_VARIABLE (GraphicsDeviceParameters, outputIndex, "PositiveInteger", false, { { "visible", "false" } }),
                      ZEK_VARIABLE (GraphicsDeviceParameters, fullScreen, "Boolean", false, { { "visible", "false" } }) } })
{
}

} // namespace graphics
