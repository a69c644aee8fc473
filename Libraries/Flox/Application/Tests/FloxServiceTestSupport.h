#pragma once

// A plain UI service for tests with its class, library and program; a fixture that gives it an
// installation folder of its own whose skins the test writes (for the tests of the service's skins
// and of the editors over its skin choice); and a capture of the errors the service reports.

#include "Flox/Application/FloxService.h"
#include "Flox/Application/Tests/FloxTestSupport.h"
#include "Flox/Core/FloxExecutionContext.h"
#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Utilities/SkinChoice.h"
#include "Zek/Application/Program.h"

namespace flox::test
{

/** A UI service whose class names no main window class; it stops when destroyed. */
class PlainTestService : public FloxService
{
public:
    ~PlainTestService() override    { stop (0); }
};

class PlainTestServiceClass : public zek::CppClassOf<PlainTestService, PlainTestServiceClass>
{
public:
    PlainTestServiceClass() : CppClassOf ({ "FloxService", true }) {}
};

/** Registers "PlainTestService". */
class PlainTestServiceLibrary : public zek::Library
{
public:
    PlainTestServiceLibrary()           { addRegistrations (rows); }
    ~PlainTestServiceLibrary() override { undeclare(); removeRegistrations (rows); }

    static constexpr const char* name = "PlainTestServiceLibrary";
    juce::String getLibraryName() const override    { return name; }

private:
    static constexpr zek::LibraryRegistration rows[] = { zek::registerClass<PlainTestServiceClass> ("PlainTestService") };
};

/** The running program of a test: its name is prefix and a random number, so that its data folder
    is new. */
class ServiceTestProgram : public zek::Program
{
public:
    explicit ServiceTestProgram (const juce::String& prefix)
        : Program (prefix + juce::String (juce::Random::getSystemRandom().nextInt (1000000)), "1.0") {}
};

inline juce::Colour greyOf (float level)     { return juce::Colour::fromFloatRGBA (level, level, level, 1.0f); }

/** Collects the errors reported to a UI service's execution context while it lives, the context's
    message boxes kept shut meanwhile. Message thread only. */
class ServiceErrorCapture
{
public:
    ServiceErrorCapture (FloxService& service, juce::StringArray& errorTexts)
        : context (dynamic_cast<FloxExecutionContext&> (service.getExecutionContext())),
          quiet (context)
    {
        auto made = std::make_unique<View> (errorTexts);
        view = made.get();
        context.addView (std::move (made));
    }

    ~ServiceErrorCapture()      { context.removeView (view); }

    ServiceErrorCapture (const ServiceErrorCapture&) = delete;
    ServiceErrorCapture& operator= (const ServiceErrorCapture&) = delete;

private:
    struct View : zek::ExecutionContextView
    {
        explicit View (juce::StringArray& t) : texts (t) {}
        void error (const juce::String& text) override   { texts.add (text); }
        juce::StringArray& texts;
    };

    FloxExecutionContext& context;
    const FloxExecutionContext::SuppressionScope quiet;
    View* view = nullptr;
};

//==============================================================================
/** The object model with "Flox" and "PlainTestService", a program, and a service not started yet
    whose installation folder (resources, a new temporary folder) has the skin "Default" (grey 0.25).
    Everything goes at the end: the service, the default look-and-feel, the folder and the program's
    data folder. */
class SkinsServiceTest : public FloxModelTest
{
protected:
    /** name starts the program's name and the temporary folder's. */
    explicit SkinsServiceTest (const juce::String& name)
        : program (name)
    {
        zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<PlainTestServiceLibrary>());

        resources = juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getChildFile (name + "-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));
        writeSkin (resources.getChildFile ("Skins/Default.skin"), greyOf (0.25f));

        service = std::make_unique<PlainTestService>();
        service->getSkinStore().setResourcesFolder (resources);
    }

    ~SkinsServiceTest() override
    {
        service.reset();
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        resources.deleteRecursively();
        program.getDataDirectory().deleteRecursively();
        auto* topLevel = zek::TopLevelLibrary::getInstance();
        topLevel->resetDefaultObjects();
        topLevel->removeLibrary (PlainTestServiceLibrary::name);
    }

    /** Writes a skin of this background, its selection the background half transparent. */
    static void writeSkin (const juce::File& file, juce::Colour background)
    {
        SkinConfiguration skin;
        skin.background.setColour (background);
        skin.selection.setColour (background.withAlpha (0.5f));
        zek::ToStringExecutionContext context;
        file.getParentDirectory().createDirectory();
        ASSERT_TRUE (zek::saveObjectToFile (skin, file, context, true)) << context.getText();
    }

    /** The installation's file of the skin of this name. */
    juce::File skinFile (const juce::String& skinName) const    { return resources.getChildFile ("Skins/" + skinName + ".skin"); }

    ServiceTestProgram program;
    juce::File resources;
    std::unique_ptr<PlainTestService> service;
};

} // namespace flox::test
