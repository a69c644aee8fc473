#pragma once

// The object model with the graphics library added as the program adds it, for the tests of the
// graphics value types.

#include "Graphics/GraphicsLibrary.h"
#include "Zek/Application/ZekLibrary.h"
#include "Zek/Core/Class.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/State.h"

#include <gtest/gtest.h>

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

} // namespace graphics::typetest
