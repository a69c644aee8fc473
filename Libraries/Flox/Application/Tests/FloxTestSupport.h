#pragma once

#include "Flox/Application/FloxLibrary.h"
#include "Zek/Application/ZekLibrary.h"
#include "Zek/Core/ClassRegistry.h"

#include <gtest/gtest.h>

namespace flox::test
{

/** The object model with the library "Flox" for the lifetime of a test. The test program runs on
    JUCE's message thread, with a display (see FloxTestEnvironment.cpp). */
class FloxModelTest : public ::testing::Test
{
protected:
    FloxModelTest()
    {
        zek::initializeObjectModel().addLibrary (std::make_unique<FloxLibrary>());
    }

    ~FloxModelTest() override
    {
        if (auto* topLevel = zek::TopLevelLibrary::getInstanceWithoutCreating())
        {
            topLevel->resetDefaultObjects();
            topLevel->removeLibrary ("Flox");
        }

        zek::shutdownObjectModel();
    }
};

} // namespace flox::test
