/*
 * Registers the classes of the tool module and attaches its function and animation sub-libraries,
 * then undoes both in reverse when the library goes away. One static table drives registration and
 * removal, so a class added to it is covered in both directions. In the table a base class stands
 * before the classes built on it, such as NoiseFunction before ProcessedNoiseFunction and
 * LinkSource before DeviceLinkSource.
 */
#include "PalvoSDK/Tool/PalvoSDKToolLibrary.h"

#include "PalvoSDK/File/Document.h"
#include "PalvoSDK/Tool/Animation/PalvoSDKToolAnimationLibrary.h"
#include "PalvoSDK/Tool/Bank.h"
#include "PalvoSDK/Element/FramePerSecond.h"
#include "PalvoSDK/Tool/Function/PalvoSDKToolFunctionLibrary.h"
#include "PalvoSDK/Tool/Link.h"
#include "PalvoSDK/Tool/NoiseFunction.h"
#include "PalvoSDK/Tool/ParameterBank.h"
#include "PalvoSDK/Tool/SharedElement.h"

namespace palvo
{

namespace
{
    /** In registration order; removal walks it backwards, so that a generator goes before the plain
        class of its name. */
    const zek::LibraryRegistration toolRegistrations[] =
    {
        zek::registerClass<BankClass>                           ("Bank"),

        // Noise functions.
        zek::registerClass<NoiseFunctionClass>                  ("NoiseFunction"),
        zek::registerClass<ProcessedNoiseFunctionClass>         ("ProcessedNoiseFunction"),

        // Parameters, their stored states and their banks.
        zek::registerClass<ParameterClass>                      ("Parameter"),
        zek::registerGenerator<ParameterClassGenerator>         ("Parameter"),
        zek::registerClass<ParameterValueVectorClass>           ("ParameterValueVector"),
        zek::registerClass<ParametersStateClass>                ("ParametersState"),
        zek::registerClass<ParameterBankClass>                  ("ParameterBank"),

        // Links, their sources, targets and modifiers.
        zek::registerClass<LinkModifierClass>                   ("LinkModifier"),
        zek::registerClass<LinkSourceClass>                     ("LinkSource"),
        zek::registerClass<DeviceLinkSourceClass>               ("DeviceLinkSource"),
        zek::registerClass<LinkTargetClass>                     ("LinkTarget"),
        zek::registerClass<DeviceLinkTargetClass>               ("DeviceLinkTarget"),
        zek::registerClass<LinkClass>                           ("Link"),
        zek::registerClass<LinkBankClass>                       ("LinkBank"),

        // Shared elements and the converters that make elements for them.
        zek::registerClass<SharedElementClass>                  ("SharedElement"),
        zek::registerGenerator<SharedElementClassGenerator>     ("SharedElement"),
        zek::registerClass<ElementToSharedElementClass>         ("ElementToSharedElement"),
        zek::registerClass<DocumentToReferenceElementClass>     ("DocumentToReferenceElement"),

        // Rates.
        zek::registerClass<FramePerSecondClass>                 ("FramePerSecond"),
        zek::registerClass<CountAndRateClass>                   ("CountAndRate"),
    };
}

PalvoSDKToolLibrary::PalvoSDKToolLibrary()
{
    // The module's own classes go in first, so they are already registered when the two
    // sub-libraries are added.
    addRegistrations (toolRegistrations);
    addLibrary (std::make_unique<PalvoSDKToolFunctionLibrary>());
    addLibrary (std::make_unique<PalvoSDKToolAnimationLibrary>());
}

// Mirrors the constructor: the sub-libraries leave while this module's classes are still
// registered, the last one added going first.
PalvoSDKToolLibrary::~PalvoSDKToolLibrary()
{
    // Removal is by name, not by pointer, since the constructor handed over ownership and kept no
    // reference; the strings have to match the names the sub-libraries go by.
    removeLibrary ("Animation");
    removeLibrary ("Function");
    // Walked backwards, the table gives up CountAndRate first and Bank last, so derived classes
    // such as ProcessedNoiseFunction go before their bases.
    removeRegistrations (toolRegistrations);
}

} // namespace palvo
