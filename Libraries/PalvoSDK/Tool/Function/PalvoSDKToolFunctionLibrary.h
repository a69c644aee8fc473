#pragma once

#include "Zek/Core/Library.h"

namespace palvo
{

//==============================================================================
/** The tool module's sub-library "Function": the function shapes (FunctionShape, EasingFunctionShape,
    ConvolutionParameters, BufferFunctionShape) first, then the functions' classes and generators. Its
    destructor removes them in the reverse order. */
class PalvoSDKToolFunctionLibrary : public zek::Library
{
public:
    PalvoSDKToolFunctionLibrary();
    ~PalvoSDKToolFunctionLibrary() override;

    juce::String getLibraryName() const override    { return "Function"; }
};

} // namespace palvo
