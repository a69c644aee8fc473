#pragma once

#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/EnumerationClass.h"

namespace graphics
{

//==============================================================================
/** The block compression of a pixel format.
    A new value holds none. The values are stored in documents: never renumbered. */
class PixelCompression : public zek::Enumeration
{
public:
    enum : int { none = 0, s3tcDxt1, s3tcDxt3, s3tcDxt5 };
    explicit PixelCompression (juce::int64 initialValue = none);
};

/** The meta-class "PixelCompression"; its elements carry "us-en" captions. */
class PixelCompressionClass : public zek::EnumerationClassOf<PixelCompression, PixelCompressionClass>
{
public:
    PixelCompressionClass();
};

} // namespace graphics
