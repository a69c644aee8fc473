#pragma once

#include "Zek/Core/Library.h"

namespace palvo
{

//==============================================================================
/** The SDK's module library "Tool": the tools' classes, registered in this order: Bank, the noise
    functions (NoiseFunction, ProcessedNoiseFunction), the parameters, the links, the shared elements
    (the class and the generator "SharedElement", ElementToSharedElement, DocumentToReferenceElement),
    FramePerSecond, CountAndRate; then its sub-libraries "Function" and "Animation". Its destructor
    removes "Animation", then "Function", then the classes in the reverse order. Each class's
    getStaticClass() gives its meta-class while it is registered, null otherwise. */
class PalvoSDKToolLibrary : public zek::Library
{
public:
    PalvoSDKToolLibrary();
    ~PalvoSDKToolLibrary() override;

    juce::String getLibraryName() const override    { return "Tool"; }
};

} // namespace palvo
