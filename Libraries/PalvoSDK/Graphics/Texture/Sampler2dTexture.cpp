#include "PalvoSDK/Graphics/Texture/Sampler2dTexture.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

Sampler2dTexture::Sampler2dTexture()
{
    sampler.setParent (this);
    bottomToTop.setValue (true, zek::Notify::no);
    bottomToTop.setParent (this);
    gamma.setParent (this);
    ignoreGamma.setParent (this);
}

void Sampler2dTexture::setPixelBuffer (graphics::Pixel2dBuffer* buffer)
{
    sampler.pixelBuffer.set (buffer, true);

    if (buffer == nullptr)
    {
        resolution.width.setValue (0, zek::Notify::yes);
        resolution.height.setValue (0, zek::Notify::yes);
        return;
    }

    resolution.width.setValue ((juce::int32) juce::jmin<juce::uint64> (buffer->getWidth(), 0x7fffffff), zek::Notify::yes);
    resolution.height.setValue ((juce::int32) juce::jmin<juce::uint64> (buffer->getHeight(), 0x7fffffff), zek::Notify::yes);
    bottomToTop.setValue (buffer->isBottomToTop(), zek::Notify::yes);
}

PALVO_DEFINE_STATIC_CLASS (Sampler2dTexture)

Sampler2dTextureClass::Sampler2dTextureClass()
    : CppClassOf ({ "LeafTexture", false, { { "baseLookupCost", "1.5" } },
                    { ZEK_VARIABLE (Sampler2dTexture, sampler, "Sampler2d", false),
                      ZEK_VARIABLE (Sampler2dTexture, bottomToTop, "Boolean", false, { { "default", "true" } }),
                      ZEK_VARIABLE (Sampler2dTexture, gamma, "GammaValue", false, { { "default", "2.2" } }),
                      ZEK_VARIABLE (Sampler2dTexture, ignoreGamma, "Boolean", false) } })
{
}

} // namespace palvo
