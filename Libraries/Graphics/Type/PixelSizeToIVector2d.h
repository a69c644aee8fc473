#pragma once

#include "Graphics/Type/IVector2d.h"
#include "Zek/Standard/PixelSize.h"
#include "Zek/Core/ObjectConverter.h"

namespace graphics
{

//==============================================================================
/** Converts a pixel size into an integer 2D vector: x = width, y = height. Accepts every source and always succeeds. */
class PixelSizeToIVector2d : public zek::Converter<zek::PixelSize, IVector2d>
{
public:
    bool convertTyped (zek::ExecutionContext& context, zek::PixelSize& source, IVector2d& target) override;
};

/** The meta-class "PixelSizeToIVector2d": base "Converter({source=PixelSize, target=IVector2d})". */
class PixelSizeToIVector2dClass : public zek::CppClassOf<PixelSizeToIVector2d, PixelSizeToIVector2dClass>
{
public:
    PixelSizeToIVector2dClass();
};

} // namespace graphics
