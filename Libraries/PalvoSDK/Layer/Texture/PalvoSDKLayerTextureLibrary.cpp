/*
 * Makes the texture classes known to the class system by name for as long as the library object
 * lives. Two constant tables pair each meta-class or class generator with its name; the
 * constructor adds them and the destructor takes them away. Declarations elsewhere refer to these
 * names as plain text, such as the base "MaskTexture" or the pointer type
 * "WeakPointer(ColorModifier)", so a name here must match that text letter for letter. A new class
 * needs its header included above and a row in one of the tables; the constructor and destructor
 * then need no change.
 */
#include "PalvoSDK/Layer/Texture/PalvoSDKLayerTextureLibrary.h"

#include "PalvoSDK/Layer/Compo.h"
#include "PalvoSDK/Layer/CompoBaker.h"
#include "PalvoSDK/Layer/ElementWithMappingWeakPointer.h"
#include "PalvoSDK/Layer/Placement2d.h"
#include "PalvoSDK/Layer/SingleTextureRenderer.h"
#include "PalvoSDK/Layer/TestPatternTextureGenerator.h"
#include "PalvoSDK/Layer/Texture/AlphaTestFragmentModifier.h"
#include "PalvoSDK/Layer/Texture/BorderParameters.h"
#include "PalvoSDK/Layer/Texture/ColorFragmentModifier.h"
#include "PalvoSDK/Layer/Texture/ColorSelector.h"
#include "PalvoSDK/Layer/Texture/ColorTextureModifier.h"
#include "PalvoSDK/Layer/Texture/ConfigurableResolutionTextureGenerator.h"
#include "PalvoSDK/Layer/Texture/DashedFragmentModifier.h"
#include "PalvoSDK/Layer/Texture/ExposureColorModifier.h"
#include "PalvoSDK/Layer/Texture/ExposureFragmentModifier.h"
#include "PalvoSDK/Layer/Texture/ExternalImageTextureGenerator.h"
#include "PalvoSDK/Layer/Texture/ExternalResolutionTextureGenerator.h"
#include "PalvoSDK/Layer/Texture/FragmentModifier.h"
#include "PalvoSDK/Layer/Texture/FullMaskTexture.h"
#include "PalvoSDK/Layer/Texture/GroupTextureRenderer.h"
#include "PalvoSDK/Layer/Texture/HomogeneousClipFragmentModifier.h"
#include "PalvoSDK/Layer/Texture/Leaf3dTextureRenderer.h"
#include "PalvoSDK/Layer/Texture/LeafTextureRenderer.h"
#include "PalvoSDK/Layer/Texture/MaskTexture.h"
#include "PalvoSDK/Layer/Texture/ModifiedTexture.h"
#include "PalvoSDK/Layer/Texture/ModifyColorTexture.h"
#include "PalvoSDK/Layer/Texture/NormalizeMaskTexture.h"
#include "PalvoSDK/Layer/Texture/Parametric2dPlacement.h"
#include "PalvoSDK/Layer/Texture/Placement2dOrientation.h"
#include "PalvoSDK/Layer/Texture/Placement2dPreset.h"
#include "PalvoSDK/Layer/Texture/Placement2dScale.h"
#include "PalvoSDK/Layer/Texture/Placement2dScaleOwnedPointer.h"
#include "PalvoSDK/Layer/Texture/PreRasterizableTextureModifier.h"
#include "PalvoSDK/Layer/Texture/RenderedTextureGenerator.h"
#include "PalvoSDK/Layer/Texture/ScaleFactorPlacement2dScale.h"
#include "PalvoSDK/Layer/Texture/ShaderBasedTextureGenerator.h"
#include "PalvoSDK/Layer/Texture/SimpleModifiedTexture.h"
#include "PalvoSDK/Layer/Texture/Single3dTextureRenderer.h"
#include "PalvoSDK/Layer/Texture/SizePlacement2dScale.h"
#include "PalvoSDK/Layer/Texture/TextureLayer.h"
#include "PalvoSDK/Layer/Texture/TextureMask.h"
#include "PalvoSDK/Layer/Texture/TextureMaskBlendingMode.h"
#include "PalvoSDK/Layer/Texture/TextureMaskMixedTexture.h"
#include "PalvoSDK/Layer/Texture/TextureMaskTexture.h"
#include "PalvoSDK/Layer/Texture/TextureModifier.h"
#include "PalvoSDK/Layer/TextureGenerator.h"
#include "PalvoSDK/Layer/TextureRenderer.h"
#include "PalvoSDK/Layer/TextureRendererEffect.h"
#include "PalvoSDK/Layer/VideoRasterizer.h"

namespace palvo
{

namespace
{
    /** The module's classes, enumerations and class generators in registration order, each generator
        right after the class of its name; removal walks it backwards. Names in declarations resolve
        when the whole tree is declared, so a class may come before its base (the JUCE-based
        generator, last, derives from the configurable-resolution one). */
    const zek::LibraryRegistration layerTextureRegistrations[] =
    {
        zek::registerClass<BorderParametersClass>               ("BorderParameters"),
        zek::registerClass<FeatherParametersClass>              ("FeatherParameters"),
        zek::registerClass<Placement2dClass>                    ("Placement2d"),
        zek::registerClass<Placement2dPresetClass>              ("Placement2dPreset"),
        zek::registerClass<Placement2dOrientationClass>         ("Placement2dOrientation"),
        zek::registerClass<Placement2dScaleClass>               ("Placement2dScale"),
        zek::registerClass<Placement2dScaleOwnedPointerClass>   ("Placement2dScaleOwnedPointer"),
        zek::registerClass<Parametric2dPlacementClass>          ("Parametric2dPlacement"),
        zek::registerClass<MaskTextureClass>                    ("MaskTexture"),
        zek::registerClass<FullMaskTextureClass>                ("FullMaskTexture"),
        zek::registerClass<NormalizeMaskTextureClass>           ("NormalizeMaskTexture"),
        zek::registerClass<TextureMaskTextureClass>             ("TextureMaskTexture"),
        zek::registerClass<TextureMaskMixedTextureClass>        ("TextureMaskMixedTexture"),
        zek::registerClass<TextureMaskBlendingModeClass>        ("TextureMaskBlendingMode"),
        zek::registerClass<TextureMaskClass>                    ("TextureMask"),
        zek::registerClass<ColorSelectorClass>                  ("ColorSelector"),
        zek::registerClass<TextureGeneratorClass>               ("TextureGenerator"),
        zek::registerClass<ExternalResolutionTextureGeneratorClass> ("ExternalResolutionTextureGenerator"),
        zek::registerClass<ExternalImageTextureGeneratorClass>  ("ExternalImageTextureGenerator"),
        zek::registerClass<ConfigurableResolutionTextureGeneratorClass> ("ConfigurableResolutionTextureGenerator"),
        zek::registerClass<ShaderBasedTextureGeneratorClass>    ("ShaderBasedTextureGenerator"),
        zek::registerGenerator<ShaderBasedTextureGeneratorClassGenerator> ("ShaderBasedTextureGenerator"),
        zek::registerClass<RenderedTextureGeneratorClass>       ("RenderedTextureGenerator"),
        zek::registerClass<TextureModifierClass>                ("TextureModifier"),
        zek::registerClass<PreRasterizableTextureModifierClass> ("PreRasterizableTextureModifier"),
        zek::registerClass<ModifiedTextureClass>                ("ModifiedTexture"),
        zek::registerClass<SimpleModifiedTextureClass>          ("SimpleModifiedTexture"),
        zek::registerClass<ModifyColorTextureClass>             ("ModifyColorTexture"),
        zek::registerClass<ColorTextureModifierClass>           ("ColorTextureModifier"),
        zek::registerGenerator<ColorTextureModifierClassGenerator> ("ColorTextureModifier"),
        zek::registerClass<TextureRendererClass>                ("TextureRenderer"),
        zek::registerClass<GroupTextureRendererClass>           ("GroupTextureRenderer"),
        zek::registerClass<TextureRendererEffectClass>          ("TextureRendererEffect"),
        zek::registerClass<LeafTextureRendererClass>            ("LeafTextureRenderer"),
        zek::registerClass<Leaf3dTextureRendererClass>          ("Leaf3dTextureRenderer"),
        zek::registerClass<SingleTextureRendererClass>          ("SingleTextureRenderer"),
        zek::registerClass<Single3dTextureRendererClass>        ("Single3dTextureRenderer"),
        zek::registerClass<TextureLayerClass>                   ("TextureLayer"),
        zek::registerClass<VideoRasterizerClass>                ("VideoRasterizer"),
        zek::registerClass<CompoVideoRasterizerClass>           ("CompoVideoRasterizer"),
        zek::registerClass<CompoBakerClass>                     ("CompoBaker"),
        zek::registerClass<ElementWithMappingWeakPointerClass>  ("ElementWithMappingWeakPointer"),
        zek::registerClass<CompoClass>                          ("Compo"),
        zek::registerClass<FragmentModifierClass>               ("FragmentModifier"),
        zek::registerClass<AlphaTestFragmentModifierClass>      ("AlphaTestFragmentModifier"),
        zek::registerClass<DashedFragmentModifierClass>         ("DashedFragmentModifier"),
        zek::registerClass<HomogeneousClipFragmentModifierClass> ("HomogeneousClipFragmentModifier"),
        zek::registerClass<ColorModifierClass>                  ("ColorModifier"),
        zek::registerClass<ColorFragmentModifierClass>          ("ColorFragmentModifier"),
        zek::registerGenerator<ColorFragmentModifierClassGenerator> ("ColorFragmentModifier"),
        zek::registerClass<ExposureColorModifierClass>          ("ExposureColorModifier"),
        zek::registerClass<ExposureFragmentModifierClass>       ("ExposureFragmentModifier"),
        zek::registerClass<JuceBasedTextureGeneratorClass>      ("JuceBasedTextureGenerator"),
    };

    /** After the table above, removed before it: the classes the module's code and older documents
        make by name: the two kinds of 2D scales that placements create, the generators that
        reference a composition and show an image file, and the test pattern of video signal
        monitors. */
    const zek::LibraryRegistration layerTextureNamedRegistrations[] =
    {
        zek::registerClass<ScaleFactorPlacement2dScaleClass>    ("ScaleFactorPlacement2dScale"),
        zek::registerClass<SizePlacement2dScaleClass>           ("SizePlacement2dScale"),
        zek::registerClass<ReferenceTextureGeneratorClass>      ("ReferenceTextureGenerator"),
        zek::registerClass<ImageFileTextureGeneratorClass>      ("ImageFileTextureGenerator"),
        zek::registerClass<TestPatternTextureGeneratorClass>    ("TestPatternTextureGenerator"),
    };
}

// The base library is fully built when this body runs, so a virtual call made from here reaches
// this class and getLibraryName gives "Texture"; during the base constructor it would not. A third
// table would need a call here and its counterpart at the front of the destructor.
PalvoSDKLayerTextureLibrary::PalvoSDKLayerTextureLibrary()
{
    // Rows that refer to each other may stand far apart: ModifyColorTexture declares a
    // "WeakPointer(ColorModifier)", while ColorModifier has its own row much further down. A row's
    // position matters for a generator, which follows the class of the same name, as with
    // "ShaderBasedTextureGenerator", "ColorTextureModifier" and "ColorFragmentModifier".
    addRegistrations (layerTextureRegistrations);
    // These classes build on names from the first table. The default of Parametric2dPlacement's
    // scale names "ScaleFactorPlacement2dScale" as text, so dropping or renaming that row breaks
    // the default without any error from the C++ compiler.
    addRegistrations (layerTextureNamedRegistrations);
}

// The body runs before the base destructor, so the library is still whole while its classes are
// removed. Both calls take the same arrays as the constructor, so a row cannot be added and then
// forgotten on removal.
PalvoSDKLayerTextureLibrary::~PalvoSDKLayerTextureLibrary()
{
    // The table added last goes first. The last row registered is "TestPatternTextureGenerator",
    // so removal starts there and ends this table with "ScaleFactorPlacement2dScale".
    removeRegistrations (layerTextureNamedRegistrations);
    // Continues from "JuceBasedTextureGenerator" up to "BorderParameters", the first row
    // registered. On the way each generator goes before the class of its name, because it stands
    // after that class in the table.
    removeRegistrations (layerTextureRegistrations);
}

} // namespace palvo
