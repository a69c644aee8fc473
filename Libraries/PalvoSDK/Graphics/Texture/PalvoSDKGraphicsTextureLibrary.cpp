/*
 * Adds the texture shader classes to the object model and takes them out again, both from one
 * constant table. Each row pairs a meta-class with the name that other class descriptions use for
 * it: HelpersTextureWithOpacity gives "HelpersTexture" as its base, and that class gives
 * "DecoratorTexture" as its own. The classes stay registered for the lifetime of the library
 * object, because its constructor adds them and its destructor removes them. A new texture class
 * needs its header included here and a row below its base's row.
 */
#include "PalvoSDK/Graphics/Texture/PalvoSDKGraphicsTextureLibrary.h"

#include "PalvoSDK/Graphics/Texture/AlphaInterpreter.h"
#include "PalvoSDK/Graphics/Texture/ApplyMaskTexture.h"
#include "PalvoSDK/Graphics/Texture/ApplyUVMapTexture.h"
#include "PalvoSDK/Graphics/Texture/BRDFIntegrationMapTexture.h"
#include "PalvoSDK/Graphics/Texture/DepthMap.h"
#include "PalvoSDK/Graphics/Texture/DirectionalMap.h"
#include "PalvoSDK/Graphics/Texture/ExtractedTexture.h"
#include "PalvoSDK/Graphics/Texture/HelpersTexture.h"
#include "PalvoSDK/Graphics/Texture/HelpersTextureWithOpacity.h"
#include "PalvoSDK/Graphics/Texture/ModifyPositionTexture.h"
#include "PalvoSDK/Graphics/Texture/Sampler2dDepthMap.h"
#include "PalvoSDK/Graphics/Texture/Sampler2dTexture.h"
#include "PalvoSDK/Graphics/Texture/Sampler3dTexture.h"
#include "PalvoSDK/Graphics/Texture/SingleComponentTexture.h"
#include "PalvoSDK/Graphics/Texture/StereoscopicMerger.h"
#include "PalvoSDK/Graphics/Texture/Texture.h"
#include "PalvoSDK/Graphics/Texture/UVTexture.h"
#include "PalvoSDK/Graphics/Texture/UniformTexture.h"

namespace palvo
{

namespace
{
    /** In registration order, each base before the classes that derive from it; removal walks it
        backwards. The sampled, generated and decorating textures and the depth and directional maps
        take their places (marked below) as they are built: the order of the whole table is fixed,
        a class never moves. */
    const zek::LibraryRegistration textureRegistrations[] =
    {
        zek::registerClass<AlphaInterpreterClass>                 ("AlphaInterpreter"),
        zek::registerClass<IgnoreAlphaInterpreterClass>           ("IgnoreAlphaInterpreter"),
        zek::registerClass<StraightAlphaInterpreterClass>         ("StraightAlphaInterpreter"),
        zek::registerClass<PremultipliedAlphaInterpreterClass>    ("PremultipliedAlphaInterpreter"),
        zek::registerClass<TextureClass>                          ("Texture"),
        zek::registerClass<LeafTextureClass>                      ("LeafTexture"),
        zek::registerClass<DecoratorTextureClass>                 ("DecoratorTexture"),
        zek::registerClass<HelpersTextureClass>                   ("HelpersTexture"),
        zek::registerClass<SingleComponentTextureClass>           ("SingleComponentTexture"),
        zek::registerClass<UniformTextureClass>                   ("UniformTexture"),
        zek::registerClass<Sampler2dTextureClass>                 ("Sampler2dTexture"),
        // Here: SamplerRectangleTexture.
        zek::registerClass<ModifyPositionTextureClass>            ("ModifyPositionTexture"),
        zek::registerClass<HelpersTextureWithOpacityClass>        ("HelpersTextureWithOpacity"),
        zek::registerClass<ApplyMaskTextureClass>                 ("ApplyMaskTexture"),
        zek::registerClass<UVTextureClass>                        ("UVTexture"),
        zek::registerClass<ApplyUVMapTextureClass>                ("ApplyUVMapTexture"),
        zek::registerClass<ExtractedTextureClass>                 ("ExtractedTexture"),
        zek::registerClass<DepthMapClass>                         ("DepthMap"),
        zek::registerClass<EmptyDepthMapClass>                    ("EmptyDepthMap"),
        zek::registerClass<Sampler2dDepthMapClass>                ("Sampler2dDepthMap"),
        zek::registerClass<DirectionalMapClass>                   ("DirectionalMap"),
        // Here: SamplerCubeDirectionalMap.
        zek::registerClass<Texture3dClass>                        ("Texture3d"),
        zek::registerClass<Sampler3dTextureClass>                 ("Sampler3dTexture"),
        zek::registerClass<StereoscopicMergerClass>               ("StereoscopicMerger"),
        zek::registerClass<BRDFIntegrationMapTextureClass>        ("BRDFIntegrationMapTexture"),
    };
}

// DepthMap, for example, goes in before EmptyDepthMap and Sampler2dDepthMap, which both name it as
// their base.
PalvoSDKGraphicsTextureLibrary::PalvoSDKGraphicsTextureLibrary()
{
    // The whole array is passed, so a new row is picked up here and in the destructor without a
    // count to update.
    addRegistrations (textureRegistrations);
}

// Objects of these classes should be gone before the library is destroyed, since their classes
// leave the object model here.
PalvoSDKGraphicsTextureLibrary::~PalvoSDKGraphicsTextureLibrary()
{
    // This must be the same table the constructor added, so that exactly those classes are
    // removed. Sampler2dDepthMap, for example, goes before DepthMap, so no class outlives its base
    // in the object model.
    removeRegistrations (textureRegistrations);
}

} // namespace palvo
