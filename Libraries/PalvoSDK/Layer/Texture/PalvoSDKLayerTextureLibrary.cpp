#include "PalvoSDK/Layer/Texture/PalvoSDKLayerTextureLibrary.h"

#include "PalvoSDK/Layer/Texture/BorderParameters.h"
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
