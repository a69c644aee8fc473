#include "PalvoSDK/Tool/Function/PalvoSDKToolFunctionLibrary.h"

#include "PalvoSDK/Tool/Function/PositionedKey.h"
#include "PalvoSDK/Tool/Function/SampledRealFunction.h"

namespace palvo
{

namespace
{
    /** In registration order; removal walks it backwards. */
    const zek::LibraryRegistration functionRegistrations[] =
    {
        zek::registerClass<SampledRealFunctionClass> ("SampledRealFunction"),
        zek::registerClass<PositionedKeyClass> ("PositionedKey"),
        zek::registerClass<PositionedKeySelectionClass> ("PositionedKeySelection"),
    };
}

PalvoSDKToolFunctionLibrary::PalvoSDKToolFunctionLibrary()
{
    addRegistrations (functionRegistrations);
}

PalvoSDKToolFunctionLibrary::~PalvoSDKToolFunctionLibrary()
{
    removeRegistrations (functionRegistrations);
}

} // namespace palvo
