#include "PalvoSDK/Tool/PalvoSDKToolLibrary.h"

#include "PalvoSDK/Tool/Animation/PalvoSDKToolAnimationLibrary.h"
#include "PalvoSDK/Tool/Bank.h"
#include "PalvoSDK/Tool/FramePerSecond.h"
#include "PalvoSDK/Tool/Function/PalvoSDKToolFunctionLibrary.h"

namespace palvo
{

namespace
{
    /** In registration order; removal walks it backwards. */
    const zek::LibraryRegistration toolRegistrations[] =
    {
        zek::registerClass<BankClass>           ("Bank"),
        zek::registerClass<FramePerSecondClass> ("FramePerSecond"),
        zek::registerClass<CountAndRateClass>   ("CountAndRate"),
    };
}

PalvoSDKToolLibrary::PalvoSDKToolLibrary()
{
    addRegistrations (toolRegistrations);
    addLibrary (std::make_unique<PalvoSDKToolFunctionLibrary>());
    addLibrary (std::make_unique<PalvoSDKToolAnimationLibrary>());
}

PalvoSDKToolLibrary::~PalvoSDKToolLibrary()
{
    removeLibrary ("Animation");
    removeLibrary ("Function");
    removeRegistrations (toolRegistrations);
}

} // namespace palvo
