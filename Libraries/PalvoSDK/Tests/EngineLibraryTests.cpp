#include "PalvoSDK/Engine/Device/Device.h"
#include "PalvoSDK/Engine/DynamicallyLinkedPluginLibrary.h"
#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Engine/EngineEnumerations.h"
#include "PalvoSDK/Engine/LocalElementObjectSpace.h"
#include "PalvoSDK/Engine/LocalElementRenderingContext.h"
#include "PalvoSDK/Engine/PalvoProgram.h"
#include "PalvoSDK/Engine/PalvoServerInformation.h"
#include "PalvoSDK/Engine/RootGroupTask.h"
#include "PalvoSDK/PluginClassNames.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Network/Tests/DeclarationsTestSupport.h"

namespace palvo
{
namespace
{
using zek::declarationstest::ExpectedClass;
using zek::declarationstest::expectDeclaration;

class SdkEngineLibraryTest : public test::SdkObjectModelTest
{
protected:
    static zek::Library* findLibrary (const juce::String& path)
    {
        return zek::TopLevelLibrary::getInstance()->findLibraryByPath (path);
    }
};

/** The engine classes of this build, in registration order, and each one's static class. */
struct EngineClass { const char* name; zek::Class* (*staticClass)(); };

const EngineClass engineClasses[] =
{
    { "FrameInformation",               [] { return FrameInformation::getStaticClass(); } },
    { "PalvoServerDeviceInformation",   [] { return PalvoServerDeviceInformation::getStaticClass(); } },
    { "PalvoServerInformation",         [] { return PalvoServerInformation::getStaticClass(); } },
    { "PalvoServer",                    [] { return PalvoServer::getStaticClass(); } },
    { "FlushStrategy",                  [] { return FlushStrategy::getStaticClass(); } },
    { "RenderingClockAdvancedParameters", [] { return RenderingClockAdvancedParameters::getStaticClass(); } },
    { "EngineOutputStatus",             [] { return EngineOutputStatus::getStaticClass(); } },
    { "ProcessAffinityMask",            [] { return ProcessAffinityMask::getStaticClass(); } },
    { "EngineGeneralConfiguration",     [] { return EngineGeneralConfiguration::getStaticClass(); } },
    { "EngineNetworkConfiguration",     [] { return EngineNetworkConfiguration::getStaticClass(); } },
    { "EngineConfiguration",            [] { return EngineConfiguration::getStaticClass(); } },
    { "RenderingContext",               [] { return RenderingContext::getStaticClass(); } },
    { "RootGroupTask",                  [] { return RootGroupTask::getStaticClass(); } },
    { "Engine",                         [] { return Engine::getStaticClass(); } },
    { "LocalElementObjectSpace",        [] { return LocalElementObjectSpace::getStaticClass(); } },
    { "LocalElementRenderingContext",   [] { return LocalElementRenderingContext::getStaticClass(); } },
    { "RenderingService",               [] { return RenderingService::getStaticClass(); } },
    { "DynamicallyLinkedPluginLibrary", [] { return DynamicallyLinkedPluginLibrary::getStaticClass(); } },
    { "PalvoProgram",                   [] { return PalvoProgram::getStaticClass(); } },
};

TEST_F (SdkEngineLibraryTest, TheSDKAddsItsEightModulesInOrderAndTheEngineItsDeviceLibraryFirst)
{
    auto* sdk = findLibrary ("PalvoSDK");
    ASSERT_NE (sdk, nullptr);
    EXPECT_EQ (sdk->getNumClasses(), 0);
    EXPECT_TRUE (sdk->getDescription().isEmpty());

    const juce::StringArray expected { "Type", "Graphics", "File", "Engine", "Element", "Tool", "Layer", "Project" };
    ASSERT_EQ (sdk->getNumSubLibraries(), expected.size());

    for (int i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ (sdk->getSubLibrary (i)->getLibraryName(), expected[i]);
        EXPECT_EQ (sdk->getSubLibrary (i)->getParent(), sdk);
        EXPECT_TRUE (sdk->getSubLibrary (i)->isDeclared());
        EXPECT_TRUE (sdk->getSubLibrary (i)->getDescription().isEmpty());
    }

    auto* engine = findLibrary ("PalvoSDK/Engine");
    ASSERT_EQ (engine->getNumSubLibraries(), 2);
    EXPECT_EQ (engine->getSubLibrary (0)->getLibraryName(), "Device");
    EXPECT_EQ (engine->getSubLibrary (1)->getLibraryName(), "RenderingEngine");
    ASSERT_EQ (engine->getNumClasses(), (int) std::size (engineClasses));

    for (int i = 0; i < engine->getNumClasses(); ++i)
    {
        SCOPED_TRACE (engineClasses[i].name);
        EXPECT_EQ (engine->getClassAt (i), zek::findClass (engineClasses[i].name));
        EXPECT_EQ (engine->getClassAt (i), engineClasses[i].staticClass());
        EXPECT_EQ (engine->getClassAt (i)->getIdentifierName() + "Class",
                   juce::String (engineClasses[i].name) + "Class");
    }
}

TEST_F (SdkEngineLibraryTest, EveryEngineClassButTheProgramIsCreatedByNameAndTheServiceStartsNoThread)
{
    for (auto& c : engineClasses)
    {
        SCOPED_TRACE (c.name);
        auto created = create (c.name);
        EXPECT_EQ (created == nullptr, juce::String (c.name) == "PalvoProgram");

        if (created != nullptr)
        {
            EXPECT_EQ (created->getClass(), zek::findClass (c.name));
            EXPECT_EQ (created->getParent(), nullptr);
        }
    }

    EXPECT_FALSE (zek::Program::hasInstance());

    auto created = create ("RenderingService");
    ASSERT_NE (created, nullptr);
    auto& service = dynamic_cast<RenderingService&> (*created);
    EXPECT_FALSE (service.isRunning());
    EXPECT_FALSE (service.isCallerDriven());
    EXPECT_EQ (service.dataSpace.getSpaceName(), "data");
    EXPECT_EQ (service.engineSpace.getSpaceName(), "engine");

    const ExpectedClass table[] =
    {
        { "RootGroupTask", "GroupTask", false, {} },
        { "LocalElementObjectSpace", "ObjectSpace", false, { { "name", "String" } } },
        { "DynamicallyLinkedPluginLibrary", "Library", false, {} },
    };

    for (auto& row : table)
    {
        // Rows with no variables of their own: only base, abstractness and the class made.
        SCOPED_TRACE (row.name);
        auto* cls = zek::findClass (row.name);
        ASSERT_NE (cls, nullptr);
        EXPECT_EQ (cls->getBaseClass(), zek::findClass (row.base));
        EXPECT_EQ (cls->getNumVariables(), cls->getBaseClass()->getNumVariables());
    }

    auto root = create ("RootGroupTask");
    ASSERT_NE (root, nullptr);
    auto& tasks = dynamic_cast<RootGroupTask&> (*root);
    EXPECT_FALSE (tasks.pausable.getValue());
    EXPECT_FALSE (tasks.cancelable.getValue());

    auto* serviceClass = zek::findClass ("RenderingService");
    const auto inherited = serviceClass->getNumInheritedVariables();
    ASSERT_EQ (serviceClass->getNumVariables(), inherited + 5);
    const char* names[] = { "dataSpace", "documentsWithUnsavedChanges", "engineSpace", "graphicsContext", "standardResources" };

    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ (serviceClass->getVariableDeclarationAt (inherited + i)->getName(), names[i]);
        EXPECT_EQ (service.getVariable (inherited + i), service.findVariable (names[i]));
    }

    auto* program = zek::findClass ("PalvoProgram");
    EXPECT_TRUE (program->isAbstract());
    EXPECT_EQ (program->getVariableDeclarationAt (program->getNumInheritedVariables())->getName(), "renderingService");
}

TEST_F (SdkEngineLibraryTest, EnumerationsReadAndWriteTheirElementNamesAndShowThemAsWords)
{
    struct Case { zek::Class* cls; const char* name; int value; const char* shown; };
    const Case cases[] =
    {
        { FlushStrategy::getStaticClass(),      "none",                     0, "None" },
        { FlushStrategy::getStaticClass(),      "beforeGraphicsOutput",     3, "Before Graphics Output" },
        { FlushStrategy::getStaticClass(),      "afterFrameBufferRender",   8, "After Frame Buffer Render" },
        { EngineOutputStatus::getStaticClass(), "disabled",                 0, "Disabled" },
        { EngineOutputStatus::getStaticClass(), "standby",                  1, "Standby" },
        { EngineOutputStatus::getStaticClass(), "active",                   2, "Active" },
    };

    zek::ExecutionContext context;

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        zek::Enumeration value (c.cls, 0);
        ASSERT_TRUE (zek::loadObjectFromState (value, context, zek::makeState (juce::String (c.name)), false));
        EXPECT_EQ (value.getValue(), c.value);
        EXPECT_EQ (value.toString(), c.name);
        EXPECT_EQ (value.getElementName(), c.shown);
    }

    EXPECT_EQ (FlushStrategy().getValue(), 0);
    EXPECT_EQ (EngineOutputStatus().getValue(), 0);
    EXPECT_TRUE (FlushStrategy (8).isValid());
    EXPECT_FALSE (FlushStrategy (9).isValid());
    EXPECT_FALSE (EngineOutputStatus (3).isValid());
    EXPECT_EQ (EngineOutputStatus (3).toString(), "3");
}

/** A sub-library that notes, as it goes, which engine classes are still registered. */
struct RemovalProbe : public zek::Library
{
    RemovalProbe (juce::String probeName, std::vector<juce::String>& registeredWhenRemoved)
        : name (std::move (probeName)), registered (registeredWhenRemoved) {}

    ~RemovalProbe() override
    {
        for (auto& c : engineClasses)
            if (c.staticClass() != nullptr)
                registered.push_back (c.name);

        if (Device::getStaticClass() != nullptr)
            registered.push_back ("Device");
    }

    juce::String getLibraryName() const override    { return name; }

    juce::String name;
    std::vector<juce::String>& registered;
};

TEST_F (SdkEngineLibraryTest, RemovalLeavesNoEngineClassAndTakesTheSubLibrariesAtTheirPlaces)
{
    std::vector<juce::String> whenRenderingEngineWent, whenDeviceWent;
    findLibrary ("PalvoSDK/Engine/RenderingEngine")->addLibrary (std::make_unique<RemovalProbe> ("Probe", whenRenderingEngineWent));
    findLibrary ("PalvoSDK/Engine/Device")->addLibrary (std::make_unique<RemovalProbe> ("Probe", whenDeviceWent));

    zek::TopLevelLibrary::getInstance()->removeLibrary ("PalvoSDK");

    // "RenderingEngine" goes after LocalElementObjectSpace and before Engine.
    const std::vector<juce::String> beforeRenderingEngine { "FrameInformation", "PalvoServerDeviceInformation", "PalvoServerInformation",
                                                             "PalvoServer", "FlushStrategy", "RenderingClockAdvancedParameters",
                                                             "EngineOutputStatus", "ProcessAffinityMask", "EngineGeneralConfiguration",
                                                             "EngineNetworkConfiguration", "EngineConfiguration", "RenderingContext",
                                                             "RootGroupTask", "Engine", "Device" };
    EXPECT_EQ (whenRenderingEngineWent, beforeRenderingEngine);
    // "Device" goes after every engine class, its own classes first.
    EXPECT_TRUE (whenDeviceWent.empty()) << whenDeviceWent.front();

    for (auto& c : engineClasses)
    {
        EXPECT_EQ (zek::findClass (c.name), nullptr) << c.name;
        EXPECT_EQ (c.staticClass(), nullptr) << c.name;
    }

    for (auto* name : { "Device", "DeviceConfiguration", "VideoOutputDeviceConfiguration", "File", "Session", "FileReference" })
        EXPECT_EQ (zek::findClass (name), nullptr) << name;

    EXPECT_EQ (zek::getTemplateClass ("FileReference", zek::findClass ("Object")), nullptr);
}

TEST_F (SdkEngineLibraryTest, ALocalSpaceIsNamedDataAndAsksItsFallbackForWhatItDoesNotHold)
{
    LocalElementObjectSpace space;
    EXPECT_EQ (space.getName(), "data");

    zek::ObjectSpace data ("data");
    auto* shared = new zek::NameableObject ("shared");
    data.setRootObject (shared, false);

    auto* local = new zek::NameableObject ("local");
    space.setRootElement (local, &data);
    EXPECT_EQ (space.getRoot(), local);
    EXPECT_EQ (space.findObject (local->getUid()), local);

    // An identifier only the data space holds resolves through it.
    ASSERT_NE (shared->getUid(), local->getUid());
    EXPECT_EQ (space.findObject (shared->getUid()), shared);

    space.clearLocalSpace();
    EXPECT_EQ (space.getRoot(), nullptr);
    EXPECT_EQ (space.findObject (shared->getUid()), nullptr);
    data.clear();
}

TEST_F (SdkEngineLibraryTest, ClassesThatOnlyPlugInsBringAreNotDeclaredByTheSDK)
{
    for (auto* name : { pluginClassNames::processLauncher, pluginClassNames::parameterLinkTarget,
                        pluginClassNames::setConstantLinkModifier, pluginClassNames::perlinNoiseFunction })
        EXPECT_EQ (zek::findClass (name), nullptr) << name;
}

TEST (SdkPluginLibrary, IsNamedAfterItsModuleFile)
{
    DynamicallyLinkedPluginLibrary library (juce::File ("/opt/engine/Plugins/GeometryLayers.so"));
    EXPECT_EQ (library.getLibraryName(), "GeometryLayers.so");
}

} // namespace
} // namespace palvo
