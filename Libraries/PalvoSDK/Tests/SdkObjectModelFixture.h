#pragma once

#include "Graphics/GraphicsLibrary.h"
#include "PalvoSDK/PalvoSDKLibrary.h"
#include "Zek/Application/ZekLibrary.h"
#include "Zek/Core/ClassRegistry.h"

#include <gtest/gtest.h>

namespace palvo::test
{

/** The object model with the graphics library and the SDK's, added as a program adds them, and
    taken down again after the test. */
class SdkObjectModelTest : public ::testing::Test
{
protected:
    SdkObjectModelTest()
    {
        auto& topLevel = zek::initializeObjectModel();
        topLevel.addLibrary (std::make_unique<graphics::GraphicsLibrary>());
        topLevel.addLibrary (std::make_unique<PalvoSDKLibrary>());
    }

    ~SdkObjectModelTest() override
    {
        if (auto* topLevel = zek::TopLevelLibrary::getInstanceWithoutCreating())
        {
            topLevel->resetDefaultObjects();
            topLevel->removeLibrary ("PalvoSDK");
            topLevel->removeLibrary ("Graphics");
        }

        zek::shutdownObjectModel();
    }

    /** A new object of the class registered under name (null when none). */
    static std::unique_ptr<zek::Object> create (const juce::String& name)
    {
        auto* cls = zek::findClass (name);
        return std::unique_ptr<zek::Object> (cls != nullptr ? cls->createObject() : nullptr);
    }
};

} // namespace palvo::test
