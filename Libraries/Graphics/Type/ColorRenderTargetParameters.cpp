#include "Graphics/Type/ColorRenderTargetParameters.h"

namespace graphics
{

ColorRenderTargetParameters::ColorRenderTargetParameters()
    : ColorRenderTargetParameters (RenderTargetType::buffer, PixelComponents::color, PixelType::clamped8Bits,
                                   true, true, CubeFace::positiveX)
{
}

ColorRenderTargetParameters::ColorRenderTargetParameters (juce::int64 initialTargetType, juce::int64 initialComponents,
                                                          juce::int64 initialPixelType, bool initialPremultipliedAlpha,
                                                          bool initialBottomToTop, juce::int64 initialFace)
    : RenderTargetParameters (ColorRenderTargetParametersClass::getInstance(), initialTargetType, initialBottomToTop,
                              initialFace),
      components (initialComponents),
      type (initialPixelType),
      premultipliedAlpha (initialPremultipliedAlpha)
{
    for (auto* variable : std::initializer_list<zek::Object*> { &components, &type, &premultipliedAlpha })
        variable->setParent (this);
}

ColorRenderTargetParametersClass::ColorRenderTargetParametersClass()
    : CppClassOf ({ "RenderTargetParameters", false, {},
                    { ZEK_VARIABLE (ColorRenderTargetParameters, components, "PixelComponents", false),
                      ZEK_VARIABLE (ColorRenderTargetParameters, type, "PixelType", false),
                      ZEK_VARIABLE (ColorRenderTargetParameters, premultipliedAlpha, "Boolean", false, { { "default", "true" } }) } })
{
}

} // namespace graphics
