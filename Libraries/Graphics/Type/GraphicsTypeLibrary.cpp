#include "Graphics/Type/GraphicsTypeLibrary.h"

#include "Graphics/Type/BlendingEquation.h"
#include "Graphics/Type/BlendingFactor.h"
#include "Graphics/Type/BufferType.h"
#include "Graphics/Type/BufferUsage.h"
#include "Graphics/Type/ColorRenderTargetParameters.h"
#include "Graphics/Type/CubeFace.h"
#include "Graphics/Type/CullingMode.h"
#include "Graphics/Type/DepthPixelType.h"
#include "Graphics/Type/DepthRenderTargetParameters.h"
#include "Graphics/Type/FrameBufferParameters.h"
#include "Graphics/Type/GammaValue.h"
#include "Graphics/Type/GeometryType.h"
#include "Graphics/Type/GraphicDeviceContextParameters.h"
#include "Graphics/Type/GraphicsCardChoice.h"
#include "Graphics/Type/GraphicsContextConfiguration.h"
#include "Graphics/Type/GraphicsDeviceParameters.h"
#include "Graphics/Type/GraphicsWindowConfiguration.h"
#include "Graphics/Type/IndexBufferType.h"
#include "Graphics/Type/MultiGPUStrategy.h"
#include "Graphics/Type/MultiSamplingQuality.h"
#include "Graphics/Type/PixelColorSpace.h"
#include "Graphics/Type/PixelComponents.h"
#include "Graphics/Type/PixelCompression.h"
#include "Graphics/Type/PixelFormat.h"
#include "Graphics/Type/PixelSubSampling.h"
#include "Graphics/Type/PixelType.h"
#include "Graphics/Type/PrimitiveType.h"
#include "Graphics/Type/RenderTargetParameters.h"
#include "Graphics/Type/RenderTargetType.h"
#include "Graphics/Type/SamplingParameters.h"
#include "Graphics/Type/TextureWrapMode.h"
#include "Graphics/Type/VerticalSynchronizationInterval.h"
#include "Graphics/Type/WindingOrder.h"

namespace graphics
{

namespace
{
    /** In registration order (the generator "Vector3d" right after the class "Vector3d"); removal
        walks it backwards, and each meta-class clears its class pointer as it goes. */
    const zek::LibraryRegistration typeRegistrations[] =
    {
        zek::registerClass<GammaValueClass> ("GammaValue"),
        zek::registerClass<PixelColorSpaceClass> ("PixelColorSpace"),
        zek::registerClass<PixelSubSamplingClass> ("PixelSubSampling"),
        zek::registerClass<PixelCompressionClass> ("PixelCompression"),
        zek::registerClass<PixelFormatClass> ("PixelFormat"),
        zek::registerClass<TextureWrapModeClass> ("TextureWrapMode"),
        zek::registerClass<SamplingParametersClass> ("SamplingParameters"),
        zek::registerClass<CubeFaceClass> ("CubeFace"),
        zek::registerClass<PixelTypeClass> ("PixelType"),
        zek::registerClass<DepthPixelTypeClass> ("DepthPixelType"),
        zek::registerClass<PixelComponentsClass> ("PixelComponents"),
        zek::registerClass<RenderTargetTypeClass> ("RenderTargetType"),
        zek::registerClass<RenderTargetParametersClass> ("RenderTargetParameters"),
        zek::registerClass<ColorRenderTargetParametersClass> ("ColorRenderTargetParameters"),
        zek::registerClass<DepthRenderTargetParametersClass> ("DepthRenderTargetParameters"),
        zek::registerClass<MultiSamplingQualityClass> ("MultiSamplingQuality"),
        zek::registerClass<FrameBufferParametersClass> ("FrameBufferParameters"),
        zek::registerClass<MultiGPUStrategyClass> ("MultiGPUStrategy"),
        zek::registerClass<GraphicDeviceContextParametersClass> ("GraphicDeviceContextParameters"),
        zek::registerClass<GraphicsDeviceParametersClass> ("GraphicsDeviceParameters"),
        zek::registerClass<VerticalSynchronizationIntervalClass> ("VerticalSynchronizationInterval"),
        zek::registerClass<GraphicsCardChoiceClass> ("GraphicsCardChoice"),
        zek::registerClass<GraphicsWindowConfigurationClass> ("GraphicsWindowConfiguration"),
        zek::registerClass<GraphicsContextConfigurationClass> ("GraphicsContextConfiguration"),
        zek::registerClass<BufferTypeClass> ("BufferType"),
        zek::registerClass<PrimitiveTypeClass> ("PrimitiveType"),
        zek::registerClass<IndexBufferTypeClass> ("IndexBufferType"),
        zek::registerClass<BufferUsageClass> ("BufferUsage"),
        zek::registerClass<GeometryTypeClass> ("GeometryType"),
        zek::registerClass<CullingModeClass> ("CullingMode"),
        zek::registerClass<WindingOrderClass> ("WindingOrder"),
        zek::registerClass<BlendingEquationClass> ("BlendingEquation"),
        zek::registerClass<BlendingFactorClass> ("BlendingFactor"),
        // 34 "IVector2d"
        // 35 "IVector3d"
        // 36 "IVector4d"
        // 37 "Vector2d"
        // 38 "Vector3d"
        // - generator "Vector3d"
        // 39 "RealVector3d"
        // 40 "Vector4d"
        // 41 "Matrix3d"
        // 42 "Matrix4d"
        // 43 "Vector2Buffer"
        // 44 "Vector3Buffer"
        // 45 "Vector4Buffer"
        // 46 "Matrix3dBuffer"
        // 47 "Matrix4dBuffer"
        // 48 "PixelSizeToIVector2d"
        // 49 "AngleToVector2d"
        // 50 "ColorToVector3d"
        // 51 "GammaCorrectionToVector3d"
    };
}

GraphicsTypeLibrary::GraphicsTypeLibrary()
{
    addRegistrations (typeRegistrations);
}

GraphicsTypeLibrary::~GraphicsTypeLibrary()
{
    removeRegistrations (typeRegistrations);
}

} // namespace graphics
