// The reflected classes of volumes, textures, samplers and frame buffers: what can be made by name,
// what the samplers declare, the sizes of an owned volume, and the OpenGL library's two classes.

#include "Graphics/Buffer/Color3dBuffer.h"
#include "Graphics/Buffer/SamplerPixelBuffer.h"
#include "Graphics/Type/Tests/GraphicsTypeTestSupport.h"
#include "Zek/Core/Library.h"

#include <gtest/gtest.h>

namespace graphics
{
namespace
{

class GraphicsBufferClassTest : public typetest::GraphicsTypeTest {};

// Makes each sampler from its name and compares the class's declarations with the object's own
// members. The base's variable is expected at index 0 and the concrete kind's at index 1.
TEST_F (GraphicsBufferClassTest, SamplersAreMadeByNameWithAnEmptyPointerAfterTheirParameters)
{
    const std::pair<const char*, const char*> samplers[] = {
        { "Sampler1d", "Pixel1dBuffer" }, { "Sampler2d", "Pixel2dBuffer" }, { "SamplerRectangle", "PixelRectangleBuffer" },
        { "Sampler3d", "Pixel3dBuffer" }, { "SamplerCube", "PixelCubeMapBuffer" }, { "Sampler2dArray", "Pixel2dBufferArray" },
    };

    for (auto& [name, pixelKind] : samplers)
    {
        // The loop runs the same checks for each sampler, so the name is added to failure messages
        // to tell which one failed.
        SCOPED_TRACE (name);
        auto sampler = typetest::createByName<SamplerPixelBuffer> (name);
        ASSERT_NE (sampler, nullptr);
        EXPECT_EQ (sampler->getClass(), zek::findClass (name));
        EXPECT_EQ (sampler->getPixelBufferPointer().get(), nullptr);

        auto* cls = sampler->getClass();
        // An ASSERT, because the checks below index declarations 0 and 1 and must not run if there
        // are fewer.
        ASSERT_EQ (cls->getNumVariables(), 2);
        EXPECT_EQ (cls->getVariableDeclarationAt (0)->getName(), "samplingParameters");
        EXPECT_EQ (cls->getVariableDeclarationAt (1)->getName(), "pixelBuffer");
        // For Sampler1d the text becomes "WeakPointer(Pixel1dBuffer)", which ties each sampler to
        // its own pixel kind and would catch a wrong pair in the registration.
        EXPECT_EQ (cls->getVariableDeclarationAt (1)->getDeclaredClass(), zek::findClass (juce::String ("WeakPointer(") + pixelKind + ")"));
        EXPECT_TRUE (cls->getBooleanAttribute (cls->getVariableDeclarationAt (1), "internal", false));
        // Addresses are compared, so getVariable has to give the member itself and not a copy of
        // it.
        EXPECT_EQ (sampler->getVariable (0), &sampler->samplingParameters);
        EXPECT_EQ (sampler->getVariable (1), &sampler->getPixelBufferPointer());
    }
}

TEST_F (GraphicsBufferClassTest, AbstractKindsGiveNothingByName)
{
    for (auto* name : { "ColorBuffer", "PixelBuffer", "FrameBuffer", "SamplerPixelBuffer", "JuceImageColor2dBuffer",
                        "GLColor2dBuffer", "Color3dBuffer", "Pixel2dBuffer", "PixelRectangleBuffer" })
    {
        SCOPED_TRACE (name);
        // The class has to be found first; otherwise the null below could just mean an unknown
        // name.
        ASSERT_NE (zek::findClass (name), nullptr);
        EXPECT_EQ (typetest::createGraphicsObject (name), nullptr);
    }

    // The counterpart: these two concrete classes do come out of the same helper, so the nulls
    // above are not the helper failing for every name.
    for (auto* name : { "OwnedColor3dBuffer", "GLBufferAdapter" })
        EXPECT_NE (typetest::createGraphicsObject (name), nullptr) << name;
}

TEST_F (GraphicsBufferClassTest, VolumesAreImagesOfTheirOwnFriendlyName)
{
    for (auto* name : { "Color3dBuffer", "OwnedColor3dBuffer" })
    {
        SCOPED_TRACE (name);
        auto* cls = zek::findClass (name);
        ASSERT_NE (cls, nullptr);
        // The null declaration asks for an attribute of the class itself. The fallbacks, an empty
        // string here and 0 below, differ from the expected values, so a missing attribute fails
        // the test.
        EXPECT_EQ (cls->getStringAttribute (nullptr, "friendlyName", {}), "3D Image");
        EXPECT_EQ (cls->getIntegerAttribute (nullptr, "heightWhenUsedInParameterRow", 0), 180);
    }
}

TEST_F (GraphicsBufferClassTest, OwnedVolumeIsSizedByItsFormat)
{
    const PixelFormat fourBytes (PixelColorSpace::rgba, 0, PixelSubSampling::none, zek::BufferComponentType::uint8);
    OwnedColor3dBuffer volume;
    EXPECT_TRUE (volume.isEmpty());

    volume.allocate (fourBytes, 4, 2, 3);
    EXPECT_EQ (volume.getLineStride(), 16);
    EXPECT_EQ (volume.getSliceStride(), 32);
    EXPECT_EQ (volume.getDataSize(), 96u);
    EXPECT_EQ (volume.pixelBuffer.getSize(), 96u);
    EXPECT_FALSE (volume.isEmpty());
    EXPECT_NE (volume.lockForReading(), nullptr);
    volume.unlockReading (nullptr);

    // Only the depth is edited, so the 96 bytes stay while the sizes now describe an empty volume.
    volume.depth.setValue (0);
    EXPECT_TRUE (volume.isEmpty());
    EXPECT_EQ (volume.lockForReading(), nullptr) << "the bytes no longer match the sizes";

    // Allocating again makes sizes and bytes agree, so that the next step can remove the bytes
    // alone and leave the sizes at 4, 2 and 3.
    volume.allocate (fourBytes, 4, 2, 3);
    volume.pixelBuffer.clear (true);
    EXPECT_TRUE (volume.isEmpty()) << "no pixel bytes";

    const PixelFormat compressed (PixelColorSpace::rgba, 0, PixelSubSampling::none, zek::BufferComponentType::uint8,
                                  PixelCompression::s3tcDxt5);
    OwnedColor3dBuffer packed (compressed);
    // The format passed in is the volume's own member, so allocate is also exercised with an
    // argument that refers to what it sets.
    packed.allocate (packed.pixelFormat, 8, 8, 2);
    EXPECT_EQ (packed.getDataSize(), 0u) << "compressed volumes have no size";
}

TEST_F (GraphicsBufferClassTest, OpenGLLibraryRegistersItsTwoClassesAndRemovesThem)
{
    auto* openGL = zek::TopLevelLibrary::getInstance()->findLibraryByPath ("Graphics/OpenGL");
    ASSERT_NE (openGL, nullptr);
    // The count is asserted before the classes are fetched by index, and it also fails if a third
    // class is registered without being added here.
    ASSERT_EQ (openGL->getNumClasses(), 2);
    EXPECT_EQ (openGL->getClassAt (0)->getClassExpressionText(), "GLBufferAdapter");
    EXPECT_EQ (openGL->getClassAt (1)->getClassExpressionText(), "GLColor2dBuffer");
    EXPECT_EQ (openGL->getClassAt (0)->getBaseClass(), zek::findClass ("Buffer"));
    EXPECT_EQ (openGL->getClassAt (1)->getBaseClass(), zek::findClass ("Color2dBuffer"));

    // Taking the library out of its parent must also unregister its classes, so both names have to
    // be unknown afterwards. The openGL pointer is not used past this call.
    zek::TopLevelLibrary::getInstance()->findLibrary ("Graphics")->removeLibrary ("OpenGL");
    EXPECT_FALSE (zek::hasClass ("GLBufferAdapter"));
    EXPECT_FALSE (zek::hasClass ("GLColor2dBuffer"));
}

} // namespace
} // namespace graphics
