/*
 * Registers the block compressions with their names and captions; PixelFormat turns the value into
 * block dimensions and bytes per block, so a new element needs cases in those switches too.
 */
#include "Graphics/Type/PixelCompression.h"

namespace graphics
{

PixelCompression::PixelCompression (juce::int64 initialValue)
    : Enumeration (PixelCompressionClass::getInstance(), initialValue)
{
}

//==============================================================================
PixelCompressionClass::PixelCompressionClass()
{
    reserveElements (4);
    addElement ("none", {}, PixelCompression::none, { { "us-en", "no compression" } });
    addElement ("s3tcDxt1", {}, PixelCompression::s3tcDxt1, { { "us-en", "S3TC DXT1" } });
    addElement ("s3tcDxt3", {}, PixelCompression::s3tcDxt3, { { "us-en", "S3TC DXT3" } });
    addElement ("s3tcDxt5", {}, PixelCompression::s3tcDxt5, { { "us-en", "S3TC DXT5" } });
}

} // namespace graphics
