#include "Graphics/Type/FrameBufferParameters.h"

namespace graphics
{

FrameBufferParameters::FrameBufferParameters() : FrameBufferParameters (1920, 1080, 1, false) {}

FrameBufferParameters::FrameBufferParameters (juce::int32 initialWidth, juce::int32 initialHeight,
                                              juce::int32 initialMultiSampling, bool initialEnableMipMapping)
    : Object (FrameBufferParametersClass::getInstance()),
      width (initialWidth),
      height (initialHeight),
      multiSampling (initialMultiSampling),
      enableMipMapping (initialEnableMipMapping),
      generateMipmaps (true)
{
    for (auto* variable : std::initializer_list<zek::Object*> { &width, &height, &multiSampling, &enableMipMapping,
                                                               &generateMipmaps, &renderTargets })
        variable->setParent (this);

    renderTargets.setFlag (zek::Object::propagateChildrenChanges);
}

FrameBufferParametersClass::FrameBufferParametersClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (FrameBufferParameters, width, "PositiveInteger", false, { { "default", "1920" } }),
                      ZEK_VARIABLE (FrameBufferParameters, height, "PositiveInteger", false, { { "default", "1080" } }),
                      ZEK_VARIABLE (FrameBufferParameters, multiSampling, "MultiSamplingQuality", false, { { "default", "1" } }),
                      ZEK_VARIABLE (FrameBufferParameters, enableMipMapping, "Boolean", false),
                      ZEK_VARIABLE (FrameBufferParameters, generateMipmaps, "Boolean", false),
                      ZEK_VARIABLE (FrameBufferParameters, renderTargets, "OwnedVector(RenderTargetParameters)", false) } })
{
}

} // namespace graphics
