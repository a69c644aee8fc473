#pragma once

#include "Flox/Application/FloxLibrary.h"
#include "Zek/Application/ZekLibrary.h"
#include "Zek/Core/ClassRegistry.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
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

/** A new object of the registered class name, owned by the caller; null for a name no class has. */
inline std::unique_ptr<zek::Object> createByClassName (const char* name)
{
    auto* cls = zek::findClass (name);
    return std::unique_ptr<zek::Object> (cls != nullptr ? cls->createObject() : nullptr);
}

/** Runs the message loop until done answers true, ten milliseconds at a time and five seconds at
    most (timers are slow on a loaded machine); answers what done answers last. */
inline bool pumpUntil (const std::function<bool()>& done)
{
    for (int i = 0; i < 500 && ! done(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

    return done();
}

} // namespace flox::test
