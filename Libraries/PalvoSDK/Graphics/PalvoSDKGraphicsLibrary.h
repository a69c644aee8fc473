#pragma once

#include "Zek/Core/Library.h"

namespace palvo
{

//==============================================================================
/**
    The SDK's module library "Graphics": the graphics resources. It registers the module's own
    classes in a fixed order (the blending modes first, the blending techniques last), then adds its
    sub-libraries "PixelDecoder", "PixelEncoder", "BlendingMode" (with "Technique"), "WrapMode",
    "Texture", "Geometry", "Widget" and "Renderer". Its destructor removes the sub-libraries by name
    from "Renderer" back to "PixelDecoder", then the classes in the reverse order, each class's
    getStaticClass() null from then on. Built and destroyed on the thread that loads the libraries.
*/
class PalvoSDKGraphicsLibrary : public zek::Library
{
public:
    PalvoSDKGraphicsLibrary();
    ~PalvoSDKGraphicsLibrary() override;

    juce::String getLibraryName() const override    { return "Graphics"; }
};

} // namespace palvo
