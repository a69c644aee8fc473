#pragma once

// Helpers of the tests of the vectors, matrices, their buffers and converters, on the object model
// with the graphics library (GraphicsTypeTest).

#include "GraphicsTypeTestSupport.h"

#include "Graphics/Type/VectorComponents.h"
#include "Zek/Core/ObjectImporter.h"

#include <vector>

namespace graphics::vectorstest
{

using GraphicsVectorsTest = typetest::GraphicsTypeTest;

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

/** A new object of the class registered under className (null when there is none). */
inline typetest::GraphicsTypeObjectPtr createByName (const juce::String& className)
{
    return typetest::createGraphicsObject (className);
}

} // namespace graphics::vectorstest
