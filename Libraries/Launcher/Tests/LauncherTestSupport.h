#pragma once

#include "Launcher/LauncherLibrary.h"
#include "Zek/Application/ZekLibrary.h"
#include "Zek/Core/ClassRegistry.h"

#include <gtest/gtest.h>

namespace launcher::test
{

/** The object model with the library "Launcher" for the lifetime of a test. */
class LauncherModelTest : public ::testing::Test
{
protected:
    LauncherModelTest()
    {
        zek::initializeObjectModel().addLibrary (std::make_unique<LauncherLibrary>());
    }

    ~LauncherModelTest() override
    {
        if (auto* topLevel = zek::TopLevelLibrary::getInstanceWithoutCreating())
        {
            topLevel->resetDefaultObjects();
            topLevel->removeLibrary ("Launcher");
        }

        zek::shutdownObjectModel();
    }
};

} // namespace launcher::test
