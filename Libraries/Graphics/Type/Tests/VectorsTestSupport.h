#pragma once

// The object model with the graphics library, as the program loads it, for the tests of the
// vectors, matrices, their buffers and converters; and small helpers that read their values.

#include "Graphics/GraphicsLibrary.h"
#include "Graphics/Type/AngleToVector2d.h"
#include "Graphics/Type/ColorToVector3d.h"
#include "Graphics/Type/GammaCorrectionToVector3d.h"
#include "Graphics/Type/IVector3d.h"
#include "Graphics/Type/IVector4d.h"
#include "Graphics/Type/Matrix3d.h"
#include "Graphics/Type/Matrix3dBuffer.h"
#include "Graphics/Type/Matrix4d.h"
#include "Graphics/Type/Matrix4dBuffer.h"
#include "Graphics/Type/PixelSizeToIVector2d.h"
#include "Graphics/Type/RealVector3d.h"
#include "Graphics/Type/Vector2Buffer.h"
#include "Graphics/Type/Vector3Buffer.h"
#include "Graphics/Type/Vector3dClassGenerator.h"
#include "Graphics/Type/Vector4Buffer.h"
#include "Graphics/Type/VectorComponents.h"
#include "Zek/Application/ZekLibrary.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/State.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace graphics::vectorstest
{

/** Stands in for the type library's rows of these classes until the table holds them. */
class InterimVectorsLibrary : public zek::Library
{
public:
    InterimVectorsLibrary()     { addRegistrations (rows); }
    ~InterimVectorsLibrary() override   { removeRegistrations (rows); }
    juce::String getLibraryName() const override    { return "InterimVectors"; }

private:
    static constexpr zek::LibraryRegistration rows[] =
    {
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
};

/** Loads the object model and the graphics library; unloads both at the end. */
class GraphicsVectorsTest : public ::testing::Test
{
protected:
    GraphicsVectorsTest()
    {
        auto& topLevel = zek::initializeObjectModel();
        topLevel.addLibrary (std::make_unique<GraphicsLibrary>());
        topLevel.addLibrary (std::make_unique<InterimVectorsLibrary>());
    }

    ~GraphicsVectorsTest() override
    {
        if (auto* topLevel = zek::TopLevelLibrary::getInstanceWithoutCreating())
        {
            topLevel->resetDefaultObjects();
            topLevel->removeLibrary ("InterimVectors");
            topLevel->removeLibrary ("Graphics");
        }

        zek::shutdownObjectModel();
    }
};

/** The values of every component (getNumComponents of them) of a vector. */
inline std::vector<double> componentValues (zek::Object& vector)
{
    std::vector<double> values;

    for (int i = 0; i < vector.getNumComponents(); ++i)
        values.push_back (getVectorComponentValue (vector.getComponent (i)));

    return values;
}

/** Reads State text into an object as a load does; returns what the load answered, with what it
    reported in reports. */
inline bool loadVectorFromText (zek::Object& object, const juce::String& text, juce::String& reports)
{
    zek::ToStringExecutionContext context (reports);
    auto state = zek::State::readFromText (context, text, "test");

    if (state == nullptr)
        return false;

    return zek::loadObjectFromState (object, context, state, false);
}

/** A counted object made by its class's name, destroyed at the end of the scope. */
struct CreatedObjectDeleter
{
    void operator() (zek::Object* o) const     { delete o; }
};

using CreatedObject = std::unique_ptr<zek::Object, CreatedObjectDeleter>;

inline CreatedObject createByName (const juce::String& className)
{
    auto* cls = zek::findClass (className);
    return CreatedObject (cls != nullptr ? cls->createObject() : nullptr);
}

} // namespace graphics::vectorstest
