/*
 * Binds the meta-class of ColorStoredPixelLocator to its embedded shader source, under the base
 * "PixelLocator"; the C++ object has no behaviour of its own here.
 */
#include "PalvoSDK/Project/Stage/ColorStoredPixelLocator.h"

#include "PalvoSDK/StaticClass.h"

#include "ColorStoredPixelLocator.pglsl.h"

namespace palvo
{

ColorStoredPixelLocator::ColorStoredPixelLocator() = default;
ColorStoredPixelLocator::~ColorStoredPixelLocator() = default;

PALVO_DEFINE_STATIC_CLASS (ColorStoredPixelLocator)

ColorStoredPixelLocatorClass::ColorStoredPixelLocatorClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (ColorStoredPixelLocator), { "PixelLocator", false })
{
}

} // namespace palvo
