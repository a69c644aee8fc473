/*
 * Brings the graphics module into the SDK and takes it out again. Two constant tables, one of the
 * module's own classes and one of its sub-libraries, hold what there is to add, and the
 * constructor and the destructor pass these same tables to paired add and remove helpers. Besides
 * the tables there is one hook: PixelEncoder::make is installed as the encoder maker of
 * FrameDownloader. Setting up runs classes, sub-libraries, hook; tearing down runs hook,
 * sub-libraries, classes, so that nothing is removed while a later step still stands on it.
 */
#include "PalvoSDK/Graphics/PalvoSDKGraphicsLibrary.h"

#include "PalvoSDK/GeneratedLibraryUnit.h"
#include "PalvoSDK/Graphics/Bilerp2dTransform.h"
#include "PalvoSDK/Graphics/BlendingMode.h"
#include "PalvoSDK/Graphics/BlendingMode/PalvoSDKGraphicsBlendingModeLibrary.h"
#include "PalvoSDK/Graphics/BlendingModeTechnique.h"
#include "PalvoSDK/Graphics/ColorAttributesFragmentColorShader.h"
#include "PalvoSDK/Graphics/ColorFragmentOutputAttributes.h"
#include "PalvoSDK/Graphics/Colorizer3d.h"
#include "PalvoSDK/Graphics/CustomShaderDynamicVariableVector.h"
#include "PalvoSDK/Graphics/DummyGraphicsRenderer.h"
#include "PalvoSDK/Graphics/FragmentAttributes.h"
#include "PalvoSDK/Graphics/FragmentColorShader.h"
#include "PalvoSDK/Graphics/Geometry/PalvoSDKGraphicsGeometryLibrary.h"
#include "PalvoSDK/Graphics/GraphicsRenderer.h"
#include "PalvoSDK/Graphics/GraphicsStandardResources.h"
#include "PalvoSDK/Graphics/PipeGraphicsOutput.h"
#include "PalvoSDK/Graphics/PixelDecoder/PalvoSDKGraphicsPixelDecoderLibrary.h"
#include "PalvoSDK/Graphics/PixelEncoder/PalvoSDKGraphicsPixelEncoderLibrary.h"
#include "PalvoSDK/Graphics/PixelEncoder/PixelEncoder.h"
#include "PalvoSDK/Graphics/Renderer/PalvoSDKGraphicsRendererLibrary.h"
#include "PalvoSDK/Graphics/Texture/PalvoSDKGraphicsTextureLibrary.h"
#include "PalvoSDK/Graphics/TextureFragmentColorShader.h"
#include "PalvoSDK/Graphics/Transform2d.h"
#include "PalvoSDK/Graphics/UniformColorizer.h"
#include "PalvoSDK/Graphics/UpdateShaderSourceCodeMessage.h"
#include "PalvoSDK/Graphics/Widget/PalvoSDKGraphicsWidgetLibrary.h"
#include "PalvoSDK/Graphics/WrapMode/PalvoSDKGraphicsWrapModeLibrary.h"
#include "PalvoSDK/Type/FrameDownloader.h"

namespace palvo
{

namespace
{
    /** In registration order, each base before the classes that derive from it; removal walks it
        backwards, from the techniques back to the blending modes. */
    const zek::LibraryRegistration graphicsRegistrations[] =
    {
        zek::registerClass<BlendingModeClass>                       ("BlendingMode"),
        zek::registerClass<GraphicsRendererClass>                   ("GraphicsRenderer"),
        zek::registerClass<DummyGraphicsRendererClass>              ("DummyGraphicsRenderer"),
        zek::registerClass<UpdateShaderSourceCodeMessageClass>      ("UpdateShaderSourceCodeMessage"),
        zek::registerClass<CustomShaderDynamicVariableVectorClass>  ("CustomShaderDynamicVariableVector"),
        zek::registerClass<Transform2dClass>                        ("Transform2d"),
        zek::registerClass<Homogeneous2dTransformClass>             ("Homogeneous2dTransform"),
        zek::registerClass<Bilerp2dTransformClass>                  ("Bilerp2dTransform"),
        zek::registerClass<FragmentAttributesClass>                 ("FragmentAttributes"),
        zek::registerClass<ColorFragmentOutputAttributesClass>      ("ColorFragmentOutputAttributes"),
        zek::registerClass<FragmentColorShaderClass>                ("FragmentColorShader"),
        zek::registerClass<Colorizer3dClass>                        ("Colorizer3d"),
        zek::registerClass<UniformColorizerClass>                   ("UniformColorizer"),
        zek::registerClass<ColorAttributesFragmentColorShaderClass> ("ColorAttributesFragmentColorShader"),
        zek::registerClass<TextureFragmentColorShaderClass>         ("TextureFragmentColorShader"),
        zek::registerClass<PipeGraphicsOutputClass>                 ("PipeGraphicsOutput"),
        zek::registerClass<RasterizedPipeGraphicsOutputClass>       ("RasterizedPipeGraphicsOutput"),
        zek::registerClass<LocalPipeGraphicsOutputClass>            ("LocalPipeGraphicsOutput"),
        zek::registerClass<GraphicsStandardResourcesClass>          ("GraphicsStandardResources"),
        zek::registerClass<BlendingModeTechniqueClass>              ("BlendingModeTechnique"),
    };

    /** In adding order; removal walks it backwards, "Renderer" first. */
    const SubLibraryRegistration graphicsSubLibraries[] =
    {
        registerSubLibrary<PalvoSDKGraphicsPixelDecoderLibrary>     ("PixelDecoder"),
        registerSubLibrary<PalvoSDKGraphicsPixelEncoderLibrary>     ("PixelEncoder"),
        registerSubLibrary<PalvoSDKGraphicsBlendingModeLibrary>     ("BlendingMode"),
        registerSubLibrary<PalvoSDKGraphicsWrapModeLibrary>         ("WrapMode"),
        registerSubLibrary<PalvoSDKGraphicsTextureLibrary>          ("Texture"),
        registerSubLibrary<PalvoSDKGraphicsGeometryLibrary>         ("Geometry"),
        registerSubLibrary<PalvoSDKGraphicsWidgetLibrary>           ("Widget"),
        registerSubLibrary<PalvoSDKGraphicsRendererLibrary>         ("Renderer"),
    };
}

PalvoSDKGraphicsLibrary::PalvoSDKGraphicsLibrary()
{
    // The module's own classes go in before any sub-library is added. Table order matters as well:
    // LocalPipeGraphicsOutput names "RasterizedPipeGraphicsOutput" as its base, which in turn
    // names "PipeGraphicsOutput", so the three stand in the opposite order in the table.
    addRegistrations (graphicsRegistrations);
    // The sub-libraries are added to this library object, which is why the destructor has to pass
    // the same object when it removes them.
    addSubLibraries (*this, graphicsSubLibraries);
    // Comes last, when the "PixelEncoder" sub-library has been added, so the downloader is not
    // offered a maker before the encoders' library is there.
    FrameDownloader::encoderMaker.install (&PixelEncoder::make);
}

// Mirrors the constructor step by step. A step added there needs its counterpart here at the
// mirrored place; a new table row needs nothing, as both sides read the same table.
PalvoSDKGraphicsLibrary::~PalvoSDKGraphicsLibrary()
{
    // Goes first, so that FrameDownloader can no longer reach PixelEncoder::make through the hook
    // once the sub-libraries start to go. The function passed must be the one that was installed.
    FrameDownloader::encoderMaker.remove (&PixelEncoder::make);
    // The module's own classes are still registered while the sub-libraries are removed.
    removeSubLibraries (*this, graphicsSubLibraries);
    removeRegistrations (graphicsRegistrations);
}

} // namespace palvo
