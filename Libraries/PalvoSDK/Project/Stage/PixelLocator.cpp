/*
 * Registers a shader object with no behaviour of its own: the class object passes on its shader
 * source and base class.
 */
#include "PalvoSDK/Project/Stage/PixelLocator.h"

#include "PalvoSDK/StaticClass.h"

#include "PixelLocator.pglsl.h"

namespace palvo
{

PixelLocator::PixelLocator() = default;
PixelLocator::~PixelLocator() = default;

PALVO_DEFINE_STATIC_CLASS (PixelLocator)

PixelLocatorClass::PixelLocatorClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (PixelLocator), { "Object", false })
{
}

} // namespace palvo
