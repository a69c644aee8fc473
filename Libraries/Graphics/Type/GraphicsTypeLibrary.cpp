#include "Graphics/Type/GraphicsTypeLibrary.h"

#include "Graphics/Type/BlendingEquation.h"
#include "Graphics/Type/BlendingFactor.h"
#include "Graphics/Type/BufferType.h"
#include "Graphics/Type/BufferUsage.h"
#include "Graphics/Type/CubeFace.h"
#include "Graphics/Type/CullingMode.h"
#include "Graphics/Type/DepthPixelType.h"
#include "Graphics/Type/GammaValue.h"
#include "Graphics/Type/GeometryType.h"
#include "Graphics/Type/IndexBufferType.h"
#include "Graphics/Type/MultiGPUStrategy.h"
#include "Graphics/Type/PixelColorSpace.h"
#include "Graphics/Type/PixelComponents.h"
#include "Graphics/Type/PixelCompression.h"
#include "Graphics/Type/PixelFormat.h"
#include "Graphics/Type/PixelSubSampling.h"
#include "Graphics/Type/PixelType.h"
#include "Graphics/Type/PrimitiveType.h"
#include "Graphics/Type/RenderTargetType.h"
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
        // 7 "SamplingParameters"
        zek::registerClass<CubeFaceClass> ("CubeFace"),
        zek::registerClass<PixelTypeClass> ("PixelType"),
        zek::registerClass<DepthPixelTypeClass> ("DepthPixelType"),
        zek::registerClass<PixelComponentsClass> ("PixelComponents"),
        zek::registerClass<RenderTargetTypeClass> ("RenderTargetType"),
        // 13 "RenderTargetParameters"
        // 14 "ColorRenderTargetParameters"
        // 15 "DepthRenderTargetParameters"
        // 16 "MultiSamplingQuality"
        // 17 "FrameBufferParameters"
        zek::registerClass<MultiGPUStrategyClass> ("MultiGPUStrategy"),
        // 19 "GraphicDeviceContextParameters"
        // 20 "GraphicsDeviceParameters"
        zek::registerClass<VerticalSynchronizationIntervalClass> ("VerticalSynchronizationInterval"),
        // 22 "GraphicsCardChoice"
        // 23 "GraphicsWindowConfiguration"
        // 24 "GraphicsContextConfiguration"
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
