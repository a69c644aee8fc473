#pragma once

#include "Graphics/GraphicsLibrary.h"
#include "Launcher/LauncherLibrary.h"
#include "Launcher/ProgramLauncher.h"
#include "Launcher/UI/LauncherUILibrary.h"
#include "PalvoSDK/PalvoSDKLibrary.h"
#include "Zek/Application/ZekLibrary.h"
#include "Zek/Core/ClassRegistry.h"
#include "Zek/Network/Tests/FreePort.h"

#include <gtest/gtest.h>

namespace launcher::test
{

/** The object model with the library "Launcher" and its console's library "UI", made and handed
    over as the program does, then the libraries "Graphics" and "PalvoSDK" after them, as the
    program adds them, for the lifetime of a test. */
class LauncherModelTest : public ::testing::Test
{
protected:
    LauncherModelTest()
    {
        auto& topLevel = zek::initializeObjectModel();
        topLevel.addLibrary (std::make_unique<LauncherLibrary> (std::make_unique<LauncherUILibrary>()));
        topLevel.addLibrary (std::make_unique<graphics::GraphicsLibrary>());
        topLevel.addLibrary (std::make_unique<palvo::PalvoSDKLibrary>());
    }

    ~LauncherModelTest() override
    {
        if (auto* topLevel = zek::TopLevelLibrary::getInstanceWithoutCreating())
        {
            topLevel->resetDefaultObjects();
            topLevel->removeLibrary ("PalvoSDK");
            topLevel->removeLibrary ("Graphics");
            topLevel->removeLibrary ("Launcher");
        }

        zek::shutdownObjectModel();
    }
};

/** A TCP port free on 127.0.0.1 at the time of asking (0 when none could be found). */
inline int findFreeTcpPort()
{
    return zek::test::findFreePort();
}

/** Points a launcher at a test's folder and engine, its server at 127.0.0.1:tcpPort and its presence
    at presencePort, before its service starts it. */
inline void prepareTestLauncher (ProgramLauncher& launcher, const juce::File& folder, const juce::String& executable,
                                 int tcpPort, int presencePort)
{
    launcher.setConfigurationFile (folder.getChildFile ("launcher.configuration"));
    launcher.settings.folder.setFile (folder, zek::Notify::no);
    launcher.settings.executableName.setValue (executable, zek::Notify::no);
    launcher.settings.serverAddress.localIp.setValue ("127.0.0.1", zek::Notify::no);
    launcher.settings.serverAddress.localPort.setValue (tcpPort, zek::Notify::no);
    launcher.settings.broadcastPort.setValue (presencePort, zek::Notify::no);
}

} // namespace launcher::test
