#include "PalvoSDK/Layer/PalvoSDKLayerLibrary.h"

#include "PalvoSDK/Layer/Camera.h"
#include "PalvoSDK/Layer/Compo.h"
#include "PalvoSDK/Layer/FullGeometryMask.h"
#include "PalvoSDK/Layer/GeometryLayer.h"
#include "PalvoSDK/Layer/Group3dLayer.h"
#include "PalvoSDK/Layer/Layer.h"
#include "PalvoSDK/Layer/Light.h"
#include "PalvoSDK/Layer/LightShader.h"
#include "PalvoSDK/Layer/MaterialBank.h"
#include "PalvoSDK/Layer/NullLayer.h"
#include "PalvoSDK/Layer/OwnedGeometryGenerator.h"
#include "PalvoSDK/Layer/Placement2d.h"
#include "PalvoSDK/Layer/SceneDocument.h"
#include "PalvoSDK/Layer/SceneDocumentImportOptions.h"
#include "PalvoSDK/Layer/SceneTarget.h"
#include "PalvoSDK/Layer/TestPatternTextureGenerator.h"
#include "PalvoSDK/Layer/TextureGenerator.h"
#include "PalvoSDK/Layer/Texture/FragmentModifier.h"
#include "PalvoSDK/Layer/Texture/FullMaskTexture.h"
#include "PalvoSDK/Layer/TextureRenderer.h"
#include "PalvoSDK/Layer/VideoRasterizer.h"

namespace palvo
{

namespace
{
    /** In registration order, each class after the classes its variables and base name (a class
        expression is resolved when its class registers); removal walks it backwards. */
    const zek::LibraryRegistration layerRegistrations[] =
    {
        zek::registerClass<SceneTargetWeakPointerClass>       ("SceneTargetWeakPointer"),
        zek::registerClass<Placement2dClass>                  ("Placement2d"),
        zek::registerClass<LayerClass>                        ("Layer"),
        zek::registerClass<SceneClass>                        ("Scene"),
        zek::registerClass<SceneImportMappingClass>           ("SceneImportMapping"),
        zek::registerClass<SceneDocumentImportOptionsClass>   ("SceneDocumentImportOptions"),
        zek::registerClass<SceneDocumentClass>                ("SceneDocument"),
        zek::registerClass<LightClass>                        ("Light"),
        zek::registerClass<CameraClass>                       ("Camera"),
        zek::registerClass<LightShaderClass>                  ("LightShader"),
        zek::registerClass<DefaultLightShaderClass>           ("DefaultLightShader"),
        zek::registerClass<NullLayerClass>                    ("NullLayer"),
        zek::registerClass<OwnedGeometryGeneratorClass>       ("OwnedGeometryGenerator"),
        zek::registerClass<FullGeometryMaskClass>             ("FullGeometryMask"),
        zek::registerClass<GeometryLayerClass>                ("GeometryLayer"),
        zek::registerClass<MaterialBankClass>                 ("MaterialBank"),
        zek::registerClass<Group3dLayerClass>                 ("Group3dLayer"),
        zek::registerClass<VideoRasterizerClass>              ("VideoRasterizer"),
        zek::registerClass<CompoVideoRasterizerClass>         ("CompoVideoRasterizer"),
        zek::registerClass<TextureGeneratorClass>             ("TextureGenerator"),
        zek::registerClass<ReferenceTextureGeneratorClass>    ("ReferenceTextureGenerator"),
        zek::registerClass<ImageFileTextureGeneratorClass>    ("ImageFileTextureGenerator"),
        zek::registerClass<TestPatternTextureGeneratorClass>  ("TestPatternTextureGenerator"),
        zek::registerClass<CompoClass>                        ("Compo"),
        zek::registerClass<TextureRendererClass>              ("TextureRenderer"),
        zek::registerClass<TextureRendererEffectClass>        ("TextureRendererEffect"),
        zek::registerClass<SingleTextureRendererClass>        ("SingleTextureRenderer"),
        zek::registerClass<MaskTextureClass>                  ("MaskTexture"),
        zek::registerClass<FullMaskTextureClass>              ("FullMaskTexture"),
        zek::registerClass<FragmentModifierClass>             ("FragmentModifier"),
    };
}

PalvoSDKLayerLibrary::PalvoSDKLayerLibrary()
{
    addRegistrations (layerRegistrations);
}

PalvoSDKLayerLibrary::~PalvoSDKLayerLibrary()
{
    removeRegistrations (layerRegistrations);
}

} // namespace palvo
