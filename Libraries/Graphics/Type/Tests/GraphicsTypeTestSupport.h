#pragma once

// The object model with the graphics library added as the program adds it, for the tests of the
// graphics layer's modules, which reach their classes by name.

#include "Graphics/GraphicsLibrary.h"
#include "Zek/Application/ZekLibrary.h"
#include "Zek/Core/Class.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/State.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace graphics::typetest
{

/** The object model with the graphics library, for a test's lifetime. */
class GraphicsTypeTest : public ::testing::Test
{
protected:
    GraphicsTypeTest()
    {
        zek::initializeObjectModel().addLibrary (std::make_unique<GraphicsLibrary>());
    }

    ~GraphicsTypeTest() override
    {
        if (auto* topLevel = zek::TopLevelLibrary::getInstanceWithoutCreating())
        {
            topLevel->resetDefaultObjects();
            topLevel->removeLibrary ("Graphics");
        }

        zek::shutdownObjectModel();
    }
};

/** Every class of the library "Type", in registration order (the generator "Vector3d" comes right
    after the class "Vector3d"). */
inline const char* const typeLibraryOrder[] =
{
    "GammaValue", "PixelColorSpace", "PixelSubSampling", "PixelCompression", "PixelFormat", "TextureWrapMode",
    "SamplingParameters", "CubeFace", "PixelType", "DepthPixelType", "PixelComponents", "RenderTargetType",
    "RenderTargetParameters", "ColorRenderTargetParameters", "DepthRenderTargetParameters", "MultiSamplingQuality",
    "FrameBufferParameters", "MultiGPUStrategy", "GraphicDeviceContextParameters", "GraphicsDeviceParameters",
    "VerticalSynchronizationInterval", "GraphicsCardChoice", "GraphicsWindowConfiguration",
    "GraphicsContextConfiguration", "BufferType", "PrimitiveType", "IndexBufferType", "BufferUsage", "GeometryType",
    "CullingMode", "WindingOrder", "BlendingEquation", "BlendingFactor", "IVector2d", "IVector3d", "IVector4d",
    "Vector2d", "Vector3d", "RealVector3d", "Vector4d", "Matrix3d", "Matrix4d", "Vector2Buffer", "Vector3Buffer",
    "Vector4Buffer", "Matrix3dBuffer", "Matrix4dBuffer", "PixelSizeToIVector2d", "AngleToVector2d",
    "ColorToVector3d", "GammaCorrectionToVector3d",
};

/** For tests that draw into JUCE images: drawing creates JUCE's own caches (typefaces...), which only
    JUCE's shutdown deletes, so the test runs between JUCE's start and shutdown. */
class GraphicsDrawingTest : public GraphicsTypeTest
{
private:
    juce::ScopedJuceInitialiser_GUI juce;
};

struct GraphicsTypeObjectDeleter
{
    void operator() (zek::Object* o) const  { delete o; }
};

using GraphicsTypeObjectPtr = std::unique_ptr<zek::Object, GraphicsTypeObjectDeleter>;

/** A new object of the class registered under name (null when there is none). */
inline GraphicsTypeObjectPtr createGraphicsObject (const juce::String& name)
{
    auto* cls = zek::findClass (name);
    return GraphicsTypeObjectPtr (cls != nullptr ? cls->createObject() : nullptr);
}

template <class T>
using CreatedObject = std::unique_ptr<T, GraphicsTypeObjectDeleter>;

/** A new instance of the class registered under name, as configuration files and editors make it;
    the test fails (and null comes back) when there is no such class or it is not a T. */
template <class T>
CreatedObject<T> createByName (const char* name)
{
    auto* cls = zek::findClass (name);
    EXPECT_NE (cls, nullptr) << name;
    auto* object = cls != nullptr ? cls->createObject() : nullptr;
    auto* typed = dynamic_cast<T*> (object);
    EXPECT_NE (typed, nullptr) << name;

    if (typed == nullptr)
        delete object;

    return CreatedObject<T> (typed);
}

} // namespace graphics::typetest
