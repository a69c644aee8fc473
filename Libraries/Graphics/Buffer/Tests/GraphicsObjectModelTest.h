#pragma once

// The object model with the graphics library added as the program adds it, for the tests of the
// graphics modules that reach their classes by name.

#include "Graphics/GraphicsLibrary.h"
#include "Zek/Application/ZekLibrary.h"

#include <gtest/gtest.h>

namespace graphics::test
{

class GraphicsObjectModelTest : public ::testing::Test
{
protected:
    GraphicsObjectModelTest()
    {
        zek::initializeObjectModel().addLibrary (std::make_unique<GraphicsLibrary>());
    }

    ~GraphicsObjectModelTest() override
    {
        if (auto* topLevel = zek::TopLevelLibrary::getInstanceWithoutCreating())
        {
            topLevel->resetDefaultObjects();
            topLevel->removeLibrary ("Graphics");
        }

        zek::shutdownObjectModel();
    }
};

} // namespace graphics::test
