#pragma once

#include "Zek/Core/Library.h"

namespace palvo
{

//==============================================================================
/**
    The tool module's sub-library "Function": the function shapes, the functions with the colour
    gradients, the keyframe interpolators, the noise parameters, the positioned keys and keyframes, and
    the sync speeds, from FunctionShape to SyncSpeed in the order of its table
    (PalvoSDKToolFunctionLibrary.cpp). Each generator comes right after the class of its name, but for
    the generator "Function", which comes after FunctionSelection. Every class has version 0.

    Its destructor removes every class and generator in exactly the reverse order, each generator at
    the place where it came, and each class's module-wide pointer becomes null as its meta-class goes.
*/
class PalvoSDKToolFunctionLibrary : public zek::Library
{
public:
    PalvoSDKToolFunctionLibrary();
    ~PalvoSDKToolFunctionLibrary() override;

    juce::String getLibraryName() const override    { return "Function"; }
};

} // namespace palvo
