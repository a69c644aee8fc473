#pragma once

// A console's object model (the libraries "Flox", then "Launcher" with its "UI") and one launcher
// holding versions, for the tests of the version tables, menus and combo box.

#include "Flox/Application/FloxLibrary.h"
#include "Flox/Core/FloxLookAndFeel.h"
#include "Launcher/LauncherLibrary.h"
#include "Launcher/ProgramLauncher.h"
#include "Launcher/UI/LauncherUILibrary.h"
#include "Zek/Application/ZekLibrary.h"
#include "Zek/Core/ClassRegistry.h"

#include <gtest/gtest.h>

#include <memory>

namespace launcher::test
{

/** The object model as the console registers it: "Flox" first, then "Launcher" with its console
    library "UI"; a FloxLookAndFeel as the desktop's default, for the lifetime of a test. */
class ConsoleVersionsModel : public ::testing::Test
{
protected:
    ConsoleVersionsModel()
    {
        auto& topLevel = zek::initializeObjectModel();
        topLevel.addLibrary (std::make_unique<flox::FloxLibrary>());
        topLevel.addLibrary (std::make_unique<LauncherLibrary> (std::make_unique<LauncherUILibrary>()));
        lookAndFeel = std::make_unique<flox::FloxLookAndFeel>();
        juce::LookAndFeel::setDefaultLookAndFeel (lookAndFeel.get());
    }

    ~ConsoleVersionsModel() override
    {
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        lookAndFeel.reset();

        if (auto* topLevel = zek::TopLevelLibrary::getInstanceWithoutCreating())
        {
            topLevel->resetDefaultObjects();
            topLevel->removeLibrary ("Launcher");
            topLevel->removeLibrary ("Flox");
        }

        zek::shutdownObjectModel();
    }

    std::unique_ptr<flox::FloxLookAndFeel> lookAndFeel;
};

/** A new version of "Palvo" on branch "9.1" with numbers 9.1.build, its commit and platform. */
inline zek::SoftwareVersion* makeTestVersion (int major, int minor, int build, const juce::String& branch = "9.1")
{
    auto* version = dynamic_cast<zek::SoftwareVersion*> (zek::findClass ("SoftwareVersion")->createObject());
    version->set ("Palvo", branch, major, minor, build, "0123456789");
    version->targetPlatform.setValue ("x64", zek::Notify::no);
    return version;
}

/** The model and a launcher (made by class, held by the test) with two stable versions, 9.1.8 and
    9.1.7, and one beta version, 9.2.1 of branch "9.2"; its current version is 9.1.7, its engine
    stopped. */
class LauncherVersionsTest : public ConsoleVersionsModel
{
protected:
    LauncherVersionsTest()
    {
        launcher = dynamic_cast<ProgramLauncher*> (zek::findClass ("ProgramLauncher")->createObject());
        launcher->addReference();
        auto& versions = launcher->availableVersions;
        versions.stableVersions.append (makeTestVersion (9, 1, 8), false);
        versions.stableVersions.append (makeTestVersion (9, 1, 7), false);
        versions.betaVersions.append (makeTestVersion (9, 2, 1, "9.2"), false);
        launcher->currentVersion.set (stable (1), true);
    }

    ~LauncherVersionsTest() override
    {
        launcher->releaseReference (true);
    }

    zek::SoftwareVersion* stable (int index)    { return launcher->availableVersions.stableVersions.getTypedElement (index); }
    zek::SoftwareVersion* beta (int index)      { return launcher->availableVersions.betaVersions.getTypedElement (index); }

    ProgramLauncher* launcher = nullptr;
};

} // namespace launcher::test
