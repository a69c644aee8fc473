#pragma once

#include "Flox/Application/FloxLibrary.h"
#include "Zek/Application/ZekLibrary.h"
#include "Zek/Core/ClassRegistry.h"

#include <gtest/gtest.h>

#include <vector>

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

/** The object model with "Flox", and objects made by class name that the test holds until its end
    (released last made first). */
class FloxObjectsTest : public FloxModelTest
{
protected:
    ~FloxObjectsTest() override
    {
        for (auto it = made.rbegin(); it != made.rend(); ++it)
            (*it)->releaseReference (true);
    }

    /** A new object of the registered class className, as a T (null when it is not one). */
    template <class T>
    T* make (const char* className)
    {
        auto* object = zek::findClass (className)->createObject();
        EXPECT_NE (object, nullptr) << className;
        object->addReference();
        made.push_back (object);
        return dynamic_cast<T*> (object);
    }

    std::vector<zek::Object*> made;
};

} // namespace flox::test
