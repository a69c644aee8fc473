#include "PalvoSDK/Tool/PalvoSDKToolLibrary.h"

#include "PalvoSDK/Tool/Animation/PalvoSDKToolAnimationLibrary.h"
#include "PalvoSDK/Tool/Bank.h"
#include "PalvoSDK/Tool/FramePerSecond.h"
#include "PalvoSDK/Tool/Function/PalvoSDKToolFunctionLibrary.h"
#include "PalvoSDK/Tool/Link.h"
#include "PalvoSDK/Tool/ParameterBank.h"

namespace palvo
{

namespace
{
    /** In registration order; removal walks it backwards. */
    const zek::LibraryRegistration toolRegistrations[] =
    {
        zek::registerClass<BankClass>           ("Bank"),
        // Parameters, their stored states and their banks.
        zek::registerClass<ParameterClass>           ("Parameter"),
        zek::registerGenerator<ParameterClassGenerator> ("Parameter"),
        zek::registerClass<ParameterValueVectorClass> ("ParameterValueVector"),
        zek::registerClass<ParametersStateClass>     ("ParametersState"),
        zek::registerClass<ParameterBankClass>       ("ParameterBank"),
        // Links, their sources, targets and modifiers.
        zek::registerClass<LinkModifierClass>     ("LinkModifier"),
        zek::registerClass<LinkSourceClass>       ("LinkSource"),
        zek::registerClass<DeviceLinkSourceClass> ("DeviceLinkSource"),
        zek::registerClass<LinkTargetClass>       ("LinkTarget"),
        zek::registerClass<DeviceLinkTargetClass> ("DeviceLinkTarget"),
        zek::registerClass<LinkClass>             ("Link"),
        zek::registerClass<LinkBankClass>         ("LinkBank"),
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
