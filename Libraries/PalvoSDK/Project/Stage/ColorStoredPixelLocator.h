#pragma once

#include "PalvoSDK/Project/Stage/PixelLocator.h"

namespace palvo
{

//==============================================================================
/** The pixel locator that reads a fragment's world position from its colour
    ("ColorStoredPixelLocator.pglsl"), for geometry drawn at its texture coordinates with each
    vertex's world position stored in the colour. A stage display holds one. No variables. */
class ColorStoredPixelLocator : public PixelLocator
{
public:
    ColorStoredPixelLocator();
    ~ColorStoredPixelLocator() override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "ColorStoredPixelLocator": base "PixelLocator", its shader source. */
class ColorStoredPixelLocatorClass : public ShaderClassOf<ColorStoredPixelLocator, ColorStoredPixelLocatorClass>
{ public: ColorStoredPixelLocatorClass(); };

} // namespace palvo
