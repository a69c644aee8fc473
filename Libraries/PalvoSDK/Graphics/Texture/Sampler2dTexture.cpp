#include "PalvoSDK/Graphics/Texture/Sampler2dTexture.h"

#include "PalvoSDK/Graphics/Texture/SampledResolution.h"
#include "PalvoSDK/StaticClass.h"

#include "Sampler2dTexture.pglsl.h"

namespace palvo
{

Sampler2dTexture::Sampler2dTexture()
{
    sampler.setParent (this);
    bottomToTop.setValue (true, zek::Notify::no);
    bottomToTop.setParent (this);
    alphaInterpreter.setParent (this);
    gamma.setValue (2.2, zek::Notify::no);
    gamma.setParent (this);
    ignoreGamma.setParent (this);
}

Sampler2dTexture::~Sampler2dTexture() = default;

void Sampler2dTexture::setPixelBuffer (graphics::Pixel2dBuffer* buffer)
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
void Sampler2dTexture::setHelpersHostDelegate (HelpersHost* delegate)
{
    // A texture that delegated to itself would forward every helper to itself for ever.
    jassert (delegate != this);

    if (delegate != this)
        helpersHostDelegate = delegate;
}

void Sampler2dTexture::addHelper (Element& element)
{
    if (helpersHostDelegate != nullptr)
        helpersHostDelegate->addHelper (element);
    else
        LeafTexture::addHelper (element);
}

void Sampler2dTexture::addHelpersOf (HelpersHost* other)
{
    if (helpersHostDelegate != nullptr)
        helpersHostDelegate->addHelpersOf (other);
    else
        LeafTexture::addHelpersOf (other);
}

void Sampler2dTexture::clearHelpers()
{
    if (helpersHostDelegate != nullptr)
        helpersHostDelegate->clearHelpers();
    else
        LeafTexture::clearHelpers();
}

const HelpersVector& Sampler2dTexture::getHelpers() const
{
    return helpersHostDelegate != nullptr ? helpersHostDelegate->getHelpers() : LeafTexture::getHelpers();
}

bool Sampler2dTexture::copyTo (zek::Object& target) const
{
    if (! LeafTexture::copyTo (target))
        return false;

    if (auto* sampled = dynamic_cast<Sampler2dTexture*> (&target); sampled != nullptr && sampled != this)
        sampled->setHelpersHostDelegate (helpersHostDelegate == sampled ? nullptr : helpersHostDelegate);

    return true;
}

PALVO_DEFINE_STATIC_CLASS (Sampler2dTexture)

Sampler2dTextureClass::Sampler2dTextureClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (Sampler2dTexture),
                     { "LeafTexture", false, { { "baseLookupCost", "1.5" } },
                       { ZEK_VARIABLE (Sampler2dTexture, sampler, "Sampler2d", false),
                         ZEK_VARIABLE (Sampler2dTexture, bottomToTop, "Boolean", false, { { "default", "true" } }),
                         ZEK_VARIABLE (Sampler2dTexture, alphaInterpreter, "OwnedPointer(AlphaInterpreter)", false,
                                       { { "displayAsParameterGroup", "false" } }),
                         ZEK_VARIABLE (Sampler2dTexture, gamma, "GammaValue", false, { { "default", "2.2" } }),
                         ZEK_VARIABLE (Sampler2dTexture, ignoreGamma, "Boolean", false) } })
{
}

} // namespace palvo
