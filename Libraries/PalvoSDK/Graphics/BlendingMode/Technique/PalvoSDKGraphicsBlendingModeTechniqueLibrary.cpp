/*
 * Makes 28 blending techniques known to the object system for as long as one library object lives.
 * A constant table pairs each technique's meta-class with the name it is registered under; the
 * constructor hands the whole table to the library base and the destructor hands the same table
 * back for removal. Code that creates a technique by name, as the GPU tests do with
 * "DarkenBlendingModeTechnique", depends on these strings, so renaming one means changing its
 * users too. The replacing technique is not in the table.
 */
#include "PalvoSDK/Graphics/BlendingMode/Technique/PalvoSDKGraphicsBlendingModeTechniqueLibrary.h"

#include "PalvoSDK/Graphics/BlendingMode/Technique/AlphaBlendingModeTechnique.h"
#include "PalvoSDK/Graphics/BlendingMode/Technique/ColorBlendingModeTechnique.h"
#include "PalvoSDK/Graphics/BlendingMode/Technique/ColorBurnBlendingModeTechnique.h"
#include "PalvoSDK/Graphics/BlendingMode/Technique/ColorDodgeBlendingModeTechnique.h"
#include "PalvoSDK/Graphics/BlendingMode/Technique/DarkenBlendingModeTechnique.h"
#include "PalvoSDK/Graphics/BlendingMode/Technique/DarkerColorBlendingModeTechnique.h"
#include "PalvoSDK/Graphics/BlendingMode/Technique/DifferenceBlendingModeTechnique.h"
#include "PalvoSDK/Graphics/BlendingMode/Technique/DissolveBlendingModeTechnique.h"
#include "PalvoSDK/Graphics/BlendingMode/Technique/DivideBlendingModeTechnique.h"
#include "PalvoSDK/Graphics/BlendingMode/Technique/ExclusionBlendingModeTechnique.h"
#include "PalvoSDK/Graphics/BlendingMode/Technique/HardLightBlendingModeTechnique.h"
#include "PalvoSDK/Graphics/BlendingMode/Technique/HardMixBlendingModeTechnique.h"
#include "PalvoSDK/Graphics/BlendingMode/Technique/HueBlendingModeTechnique.h"
#include "PalvoSDK/Graphics/BlendingMode/Technique/LightenBlendingModeTechnique.h"
#include "PalvoSDK/Graphics/BlendingMode/Technique/LighterColorBlendingModeTechnique.h"
#include "PalvoSDK/Graphics/BlendingMode/Technique/LinearBurnBlendingModeTechnique.h"
#include "PalvoSDK/Graphics/BlendingMode/Technique/LinearDodgeBlendingModeTechnique.h"
#include "PalvoSDK/Graphics/BlendingMode/Technique/LinearLightBlendingModeTechnique.h"
#include "PalvoSDK/Graphics/BlendingMode/Technique/LuminosityBlendingModeTechnique.h"
#include "PalvoSDK/Graphics/BlendingMode/Technique/MultiplyBlendingModeTechnique.h"
#include "PalvoSDK/Graphics/BlendingMode/Technique/NormalBlendingModeTechnique.h"
#include "PalvoSDK/Graphics/BlendingMode/Technique/OverlayBlendingModeTechnique.h"
#include "PalvoSDK/Graphics/BlendingMode/Technique/PinLightBlendingModeTechnique.h"
#include "PalvoSDK/Graphics/BlendingMode/Technique/SaturationBlendingModeTechnique.h"
#include "PalvoSDK/Graphics/BlendingMode/Technique/ScreenBlendingModeTechnique.h"
#include "PalvoSDK/Graphics/BlendingMode/Technique/SoftLightBlendingModeTechnique.h"
#include "PalvoSDK/Graphics/BlendingMode/Technique/SubtractBlendingModeTechnique.h"
#include "PalvoSDK/Graphics/BlendingMode/Technique/VividLightBlendingModeTechnique.h"

#include <iterator>

namespace palvo
{

namespace
{
    /** In registration order: the five native techniques, then the shader techniques; removal walks
        it backwards. */
    const zek::LibraryRegistration techniqueRegistrations[] =
    {
        zek::registerClass<NormalBlendingModeTechniqueClass>       ("NormalBlendingModeTechnique"),
        zek::registerClass<LinearDodgeBlendingModeTechniqueClass>  ("LinearDodgeBlendingModeTechnique"),
        zek::registerClass<ScreenBlendingModeTechniqueClass>       ("ScreenBlendingModeTechnique"),
        zek::registerClass<MultiplyBlendingModeTechniqueClass>     ("MultiplyBlendingModeTechnique"),
        zek::registerClass<DissolveBlendingModeTechniqueClass>     ("DissolveBlendingModeTechnique"),
        zek::registerClass<DarkenBlendingModeTechniqueClass>       ("DarkenBlendingModeTechnique"),
        zek::registerClass<ColorBurnBlendingModeTechniqueClass>    ("ColorBurnBlendingModeTechnique"),
        zek::registerClass<LinearBurnBlendingModeTechniqueClass>   ("LinearBurnBlendingModeTechnique"),
        zek::registerClass<DarkerColorBlendingModeTechniqueClass>  ("DarkerColorBlendingModeTechnique"),
        zek::registerClass<LightenBlendingModeTechniqueClass>      ("LightenBlendingModeTechnique"),
        zek::registerClass<ColorDodgeBlendingModeTechniqueClass>   ("ColorDodgeBlendingModeTechnique"),
        zek::registerClass<LighterColorBlendingModeTechniqueClass> ("LighterColorBlendingModeTechnique"),
        zek::registerClass<OverlayBlendingModeTechniqueClass>      ("OverlayBlendingModeTechnique"),
        zek::registerClass<SoftLightBlendingModeTechniqueClass>    ("SoftLightBlendingModeTechnique"),
        zek::registerClass<HardLightBlendingModeTechniqueClass>    ("HardLightBlendingModeTechnique"),
        zek::registerClass<VividLightBlendingModeTechniqueClass>   ("VividLightBlendingModeTechnique"),
        zek::registerClass<LinearLightBlendingModeTechniqueClass>  ("LinearLightBlendingModeTechnique"),
        zek::registerClass<PinLightBlendingModeTechniqueClass>     ("PinLightBlendingModeTechnique"),
        zek::registerClass<HardMixBlendingModeTechniqueClass>      ("HardMixBlendingModeTechnique"),
        zek::registerClass<DifferenceBlendingModeTechniqueClass>   ("DifferenceBlendingModeTechnique"),
        zek::registerClass<ExclusionBlendingModeTechniqueClass>    ("ExclusionBlendingModeTechnique"),
        zek::registerClass<SubtractBlendingModeTechniqueClass>     ("SubtractBlendingModeTechnique"),
        zek::registerClass<DivideBlendingModeTechniqueClass>       ("DivideBlendingModeTechnique"),
        zek::registerClass<HueBlendingModeTechniqueClass>          ("HueBlendingModeTechnique"),
        zek::registerClass<SaturationBlendingModeTechniqueClass>   ("SaturationBlendingModeTechnique"),
        zek::registerClass<ColorBlendingModeTechniqueClass>        ("ColorBlendingModeTechnique"),
        zek::registerClass<LuminosityBlendingModeTechniqueClass>   ("LuminosityBlendingModeTechnique"),
        zek::registerClass<AlphaBlendingModeTechniqueClass>        ("AlphaBlendingModeTechnique"),
    };

    // The count is 5 native techniques plus 23 shader techniques, 28 in all. The array's length is
    // part of its type, so the check runs at compile time even though it reads none of the
    // entries. A new technique needs its header included, a row in the right group and this number
    // raised by one. Only the length is checked: a row replaced by a duplicate of another still
    // gives 28, so compare the rows themselves when editing.
    static_assert (std::size (techniqueRegistrations) == 28, "every concrete technique but replacing");
}

// Registration happens in the constructor body, when the zek::Library base is already complete and
// the object already has this class as its dynamic type, so a virtual call made from here reaches
// this class's getLibraryName().
PalvoSDKGraphicsBlendingModeTechniqueLibrary::PalvoSDKGraphicsBlendingModeTechniqueLibrary()
{
    // The array is passed without a separate count or list of names, so a row added to the table
    // is registered here and removed by the destructor with no change to either call.
    addRegistrations (techniqueRegistrations);
}

// Removal belongs in this destructor body because the zek::Library base is still whole here and
// getLibraryName() still answers "Technique"; once the body ends, the object counts as a plain
// zek::Library.
PalvoSDKGraphicsBlendingModeTechniqueLibrary::~PalvoSDKGraphicsBlendingModeTechniqueLibrary()
{
    // This must be given the same table as the constructor, so that what was added and what is
    // removed match. Walking it backwards, AlphaBlendingModeTechnique, added last, goes first, and
    // NormalBlendingModeTechnique goes last.
    removeRegistrations (techniqueRegistrations);
}

} // namespace palvo
