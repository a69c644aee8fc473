#include "PalvoSDK/Graphics/Texture/SamplerRectangleTexture.h"

#include "PalvoSDK/Graphics/Texture/SampledResolution.h"
#include "PalvoSDK/StaticClass.h"

#include "SamplerRectangleTexture.pglsl.h"

namespace palvo
{

SamplerRectangleTexture::SamplerRectangleTexture()
{
    sampler.setParent (this);
    bottomToTop.setValue (true, zek::Notify::no);
    bottomToTop.setParent (this);
    alphaInterpreter.setParent (this);
}

SamplerRectangleTexture::~SamplerRectangleTexture() = default;

void SamplerRectangleTexture::setPixelBuffer (graphics::PixelRectangleBuffer* buffer)
{
    if (buffer != nullptr)
    {
        bottomToTop.setValue (buffer->isBottomToTop(), zek::Notify::yes);
        setAlphaInterpreterForPixelFormat (alphaInterpreter, buffer->getPixelFormat());
        setSampledResolution (resolution, buffer->getWidth(), buffer->getHeight());
    }

    sampler.pixelBuffer.set (buffer, true);
}

//==============================================================================
void SamplerRectangleTexture::setHelpersHostDelegate (HelpersHost* delegate)
{
    // A texture that delegated to itself would forward every helper to itself for ever.
    jassert (delegate != this);

    if (delegate != this)
        helpersHostDelegate = delegate;
}

void SamplerRectangleTexture::addHelper (Element& element)
{
    if (helpersHostDelegate != nullptr)
        helpersHostDelegate->addHelper (element);
    else
        LeafTexture::addHelper (element);
}

void SamplerRectangleTexture::addHelpersOf (HelpersHost* other)
{
    if (helpersHostDelegate != nullptr)
        helpersHostDelegate->addHelpersOf (other);
    else
        LeafTexture::addHelpersOf (other);
}

void SamplerRectangleTexture::clearHelpers()
{
    if (helpersHostDelegate != nullptr)
        helpersHostDelegate->clearHelpers();
    else
        LeafTexture::clearHelpers();
}

const HelpersVector& SamplerRectangleTexture::getHelpers() const
{
    return helpersHostDelegate != nullptr ? helpersHostDelegate->getHelpers() : LeafTexture::getHelpers();
}

bool SamplerRectangleTexture::copyTo (zek::Object& target) const
{
    if (! LeafTexture::copyTo (target))
        return false;

    if (auto* sampled = dynamic_cast<SamplerRectangleTexture*> (&target); sampled != nullptr && sampled != this)
        sampled->setHelpersHostDelegate (helpersHostDelegate == sampled ? nullptr : helpersHostDelegate);

    return true;
}

PALVO_DEFINE_STATIC_CLASS (SamplerRectangleTexture)

SamplerRectangleTextureClass::SamplerRectangleTextureClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (SamplerRectangleTexture),
                     { "LeafTexture", false, { { "baseLookupCost", "1.5" } },
                       { ZEK_VARIABLE (SamplerRectangleTexture, sampler, "SamplerRectangle", false),
                         ZEK_VARIABLE (SamplerRectangleTexture, bottomToTop, "Boolean", false, { { "default", "true" } }),
                         ZEK_VARIABLE (SamplerRectangleTexture, alphaInterpreter, "OwnedPointer(AlphaInterpreter)", false,
                                       { { "displayAsParameterGroup", "false" } }) } })
{
}

} // namespace palvo
