#include "PalvoSDK/Layer/Texture/PalvoSDKLayerTextureLibrary.h"

#include "PalvoSDK/Layer/Texture/AlphaTestFragmentModifier.h"
#include "PalvoSDK/Layer/Texture/BorderParameters.h"
#include "PalvoSDK/Layer/Texture/ColorFragmentModifier.h"
#include "PalvoSDK/Layer/Texture/ColorTextureModifier.h"
#include "PalvoSDK/Layer/Texture/DashedFragmentModifier.h"
#include "PalvoSDK/Layer/Texture/ExposureColorModifier.h"
#include "PalvoSDK/Layer/Texture/ExposureFragmentModifier.h"
#include "PalvoSDK/Layer/Texture/HomogeneousClipFragmentModifier.h"
#include "PalvoSDK/Layer/Texture/SimpleModifiedTexture.h"
#include "PalvoSDK/Layer/Texture/Parametric2dPlacement.h"
#include "PalvoSDK/Layer/Texture/Placement2dOrientation.h"
#include "PalvoSDK/Layer/Texture/Placement2dPreset.h"
#include "PalvoSDK/Layer/Texture/Placement2dScaleOwnedPointer.h"
#include "PalvoSDK/Layer/Texture/ScaleFactorPlacement2dScale.h"
#include "PalvoSDK/Layer/Texture/SizePlacement2dScale.h"
#include "PalvoSDK/Layer/Texture/TextureLayer.h"

namespace palvo
{

namespace
{
    /** In registration order, after the classes of "Layer" that they name; removal walks it backwards.
        The two kinds of scales come before the placements, which make them by name. */
    const zek::LibraryRegistration layerTextureRegistrations[] =
    {
        zek::registerClass<Placement2dPresetClass>              ("Placement2dPreset"),
        zek::registerClass<Placement2dOrientationClass>         ("Placement2dOrientation"),
        zek::registerClass<Placement2dScaleClass>               ("Placement2dScale"),
        zek::registerClass<ScaleFactorPlacement2dScaleClass>    ("ScaleFactorPlacement2dScale"),
        zek::registerClass<SizePlacement2dScaleClass>           ("SizePlacement2dScale"),
        zek::registerClass<Placement2dScaleOwnedPointerClass>   ("Placement2dScaleOwnedPointer"),
        zek::registerClass<Parametric2dPlacementClass>          ("Parametric2dPlacement"),
        zek::registerClass<TextureLayerClass>                   ("TextureLayer"),
        zek::registerClass<BorderParametersClass>               ("BorderParameters"),
        zek::registerClass<FeatherParametersClass>              ("FeatherParameters"),

        // The modified textures and the colour texture modifier; its colour modifiers come with the
        // fragment modifiers (names resolve when declarations are made, so the order is free).
        zek::registerClass<ModifiedTextureClass>                ("ModifiedTexture"),
        zek::registerClass<SimpleModifiedTextureClass>          ("SimpleModifiedTexture"),
        zek::registerClass<ModifyColorTextureClass>             ("ModifyColorTexture"),
        zek::registerClass<ColorTextureModifierClass>           ("ColorTextureModifier"),
        zek::registerGenerator<ColorTextureModifierClassGenerator> ("ColorTextureModifier"),

        // The kinds of fragment modifiers (their base comes with "Layer") and the colour modifiers.
        zek::registerClass<AlphaTestFragmentModifierClass>      ("AlphaTestFragmentModifier"),
        zek::registerClass<DashedFragmentModifierClass>         ("DashedFragmentModifier"),
        zek::registerClass<HomogeneousClipFragmentModifierClass> ("HomogeneousClipFragmentModifier"),
        zek::registerClass<ColorModifierClass>                  ("ColorModifier"),
        zek::registerClass<ColorFragmentModifierClass>          ("ColorFragmentModifier"),
        zek::registerGenerator<ColorFragmentModifierClassGenerator> ("ColorFragmentModifier"),
        zek::registerClass<ExposureColorModifierClass>          ("ExposureColorModifier"),
        zek::registerClass<ExposureFragmentModifierClass>       ("ExposureFragmentModifier"),
    };
}

PalvoSDKLayerTextureLibrary::PalvoSDKLayerTextureLibrary()
{
    addRegistrations (layerTextureRegistrations);
}

PalvoSDKLayerTextureLibrary::~PalvoSDKLayerTextureLibrary()
{
    removeRegistrations (layerTextureRegistrations);
}

} // namespace palvo
