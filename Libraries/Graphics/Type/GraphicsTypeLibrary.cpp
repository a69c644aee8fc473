/*
 * Makes the graphics value types known to the object model for as long as a library object lives.
 * A constant table pairs each meta-class with the name it is registered under; the constructor
 * hands that table to the base library and the destructor hands the same table back. The order of
 * the entries matters, because a meta-class names the types of its variables by text:
 * "GraphicsWindowConfiguration" names "GraphicsCardChoice", "VerticalSynchronizationInterval" and
 * "GraphicsDeviceParameters", and all three stand above it. Names such as "Boolean" or
 * "NameableObject" are not in the table and have to come from another library.
 */
#include "Graphics/Type/GraphicsTypeLibrary.h"

#include "Graphics/Type/AngleToVector2d.h"
#include "Graphics/Type/BlendingEquation.h"
#include "Graphics/Type/BlendingFactor.h"
#include "Graphics/Type/BufferType.h"
#include "Graphics/Type/BufferUsage.h"
#include "Graphics/Type/ColorRenderTargetParameters.h"
#include "Graphics/Type/ColorToVector3d.h"
#include "Graphics/Type/CubeFace.h"
#include "Graphics/Type/CullingMode.h"
#include "Graphics/Type/DepthPixelType.h"
#include "Graphics/Type/DepthRenderTargetParameters.h"
#include "Graphics/Type/FrameBufferParameters.h"
#include "Graphics/Type/GammaCorrectionToVector3d.h"
#include "Graphics/Type/GammaValue.h"
#include "Graphics/Type/GeometryType.h"
#include "Graphics/Type/GraphicDeviceContextParameters.h"
#include "Graphics/Type/GraphicsCardChoice.h"
#include "Graphics/Type/GraphicsContextConfiguration.h"
#include "Graphics/Type/GraphicsDeviceParameters.h"
#include "Graphics/Type/GraphicsWindowConfiguration.h"
#include "Graphics/Type/IndexBufferType.h"
#include "Graphics/Type/IVector2d.h"
#include "Graphics/Type/IVector3d.h"
#include "Graphics/Type/IVector4d.h"
#include "Graphics/Type/Matrix3d.h"
#include "Graphics/Type/Matrix3dBuffer.h"
#include "Graphics/Type/Matrix4d.h"
#include "Graphics/Type/Matrix4dBuffer.h"
#include "Graphics/Type/MultiGPUStrategy.h"
#include "Graphics/Type/MultiSamplingQuality.h"
#include "Graphics/Type/PixelColorSpace.h"
#include "Graphics/Type/PixelComponents.h"
#include "Graphics/Type/PixelCompression.h"
#include "Graphics/Type/PixelFormat.h"
#include "Graphics/Type/PixelSizeToIVector2d.h"
#include "Graphics/Type/PixelSubSampling.h"
#include "Graphics/Type/PixelType.h"
#include "Graphics/Type/PrimitiveType.h"
#include "Graphics/Type/RealVector3d.h"
#include "Graphics/Type/RenderTargetParameters.h"
#include "Graphics/Type/RenderTargetType.h"
#include "Graphics/Type/SamplingParameters.h"
#include "Graphics/Type/TextureWrapMode.h"
#include "Graphics/Type/Vector2Buffer.h"
#include "Graphics/Type/Vector2d.h"
#include "Graphics/Type/Vector3Buffer.h"
#include "Graphics/Type/Vector3d.h"
#include "Graphics/Type/Vector3dClassGenerator.h"
#include "Graphics/Type/Vector4Buffer.h"
#include "Graphics/Type/Vector4d.h"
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
        zek::registerClass<IVector2dClass> ("IVector2d"),
        zek::registerClass<IVector3dClass> ("IVector3d"),
        zek::registerClass<IVector4dClass> ("IVector4d"),
        zek::registerClass<Vector2dClass> ("Vector2d"),
        zek::registerClass<Vector3dClass> ("Vector3d"),
        zek::registerGenerator<Vector3dClassGenerator> ("Vector3d"),
        zek::registerClass<RealVector3dClass> ("RealVector3d"),
        zek::registerClass<Vector4dClass> ("Vector4d"),
        zek::registerClass<Matrix3dClass> ("Matrix3d"),
        zek::registerClass<Matrix4dClass> ("Matrix4d"),
        zek::registerClass<Vector2BufferClass> ("Vector2Buffer"),
        zek::registerClass<Vector3BufferClass> ("Vector3Buffer"),
        zek::registerClass<Vector4BufferClass> ("Vector4Buffer"),
        zek::registerClass<Matrix3dBufferClass> ("Matrix3dBuffer"),
        zek::registerClass<Matrix4dBufferClass> ("Matrix4dBuffer"),
        zek::registerClass<PixelSizeToIVector2dClass> ("PixelSizeToIVector2d"),
        zek::registerClass<AngleToVector2dClass> ("AngleToVector2d"),
        zek::registerClass<ColorToVector3dClass> ("ColorToVector3d"),
        zek::registerClass<GammaCorrectionToVector3dClass> ("GammaCorrectionToVector3d"),
    };
}

// Registration happens here and not when the table is built, so the types appear with the library
// object. A new type needs its include and one entry in the table, placed below the entries whose
// names its variables use; nothing changes in the constructor or destructor. "Matrix3d" shows the
// rule: its columns are declared as "Vector3d(Real)", so both the class and the generator
// "Vector3d" stand above it.
GraphicsTypeLibrary::GraphicsTypeLibrary()
{
    // Runs in the body, when the zek::Library base is already constructed and can take the
    // entries. The table is passed whole, without a count to keep in step when entries are added
    // or dropped.
    addRegistrations (typeRegistrations);
}

// Once this has run, the class pointers of these types are cleared, and constructors such as
// IVector2d's, which pass their class's getInstance() to the base, no longer find a registered
// class. Objects of these types should therefore be gone before the library is destroyed.
GraphicsTypeLibrary::~GraphicsTypeLibrary()
{
    // Must name the same table as the constructor, so that exactly what was added is taken away.
    // The walk starts at "GammaCorrectionToVector3d" and ends at "GammaValue"; on the way
    // "Matrix3d" goes before the generator "Vector3d", and the generator before the class
    // "Vector3d", so a type leaves before those it names. The base library is still whole here,
    // since its own destructor runs only after this body.
    removeRegistrations (typeRegistrations);
}

} // namespace graphics
