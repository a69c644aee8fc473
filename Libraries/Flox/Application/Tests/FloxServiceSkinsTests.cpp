#include "Flox/Application/FloxService.h"
#include "Flox/Application/Tests/FloxTestSupport.h"
#include "Flox/Core/FloxExecutionContext.h"
#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Utilities/SkinChoice.h"
#include "Zek/Application/Program.h"

namespace flox::test
{
namespace
{

class SkinsService : public FloxService
{
public:
    ~SkinsService() override    { stop (0); }
};

class SkinsServiceClass : public zek::CppClassOf<SkinsService, SkinsServiceClass>
{
public:
    SkinsServiceClass() : CppClassOf ({ "FloxService", true }) {}
};

class SkinsServiceLibrary : public zek::Library
{
public:
    SkinsServiceLibrary()           { addRegistrations (rows); }
    ~SkinsServiceLibrary() override { undeclare(); removeRegistrations (rows); }

    juce::String getLibraryName() const override    { return "FloxServiceSkinsTest"; }

private:
    static constexpr zek::LibraryRegistration rows[] = { zek::registerClass<SkinsServiceClass> ("SkinsService") };
};

class SkinsProgram : public zek::Program
{
public:
    SkinsProgram()
        : Program ("FloxServiceSkinsTest" + juce::String (juce::Random::getSystemRandom().nextInt (1000000)), "1.0")
    {
        softwareVersion.set (getProgramName(), "1.0", 1, 0, 3, "abc");
    }
};

juce::Colour greyOf (float level)     { return juce::Colour::fromFloatRGBA (level, level, level, 1.0f); }

/** A UI service whose installation has the skins "Default" and "Night", and whose user folder is
    the test program's. */
class FloxServiceSkinsTest : public FloxModelTest
{
protected:
    FloxServiceSkinsTest()
    {
        zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<SkinsServiceLibrary>());

        resources = juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getChildFile ("FloxServiceSkinsTest-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));
        writeSkin (resources.getChildFile ("Skins/Default.skin"), greyOf (0.25f));
        writeSkin (resources.getChildFile ("Skins/Night.skin"), greyOf (0.05f));

        service = std::make_unique<SkinsService>();
        service->getSkinStore().setResourcesFolder (resources);
    }

    ~FloxServiceSkinsTest() override
    {
        service.reset();
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        resources.deleteRecursively();
        program.getDataDirectory().deleteRecursively();
        auto* topLevel = zek::TopLevelLibrary::getInstance();
        topLevel->resetDefaultObjects();
        topLevel->removeLibrary ("FloxServiceSkinsTest");
    }

    static void writeSkin (const juce::File& file, juce::Colour background)
    {
        SkinConfiguration skin;
        skin.background.setColour (background);
        skin.selection.setColour (background.withAlpha (0.5f));
        zek::ToStringExecutionContext context;
        file.getParentDirectory().createDirectory();
        ASSERT_TRUE (zek::saveObjectToFile (skin, file, context, true)) << context.getText();
    }

    juce::Colour appliedSelection() const
    {
        return service->getLookAndFeel().findColour (FloxLookAndFeel::selectionColourId);
    }

    SkinsProgram program;
    juce::File resources;
    std::unique_ptr<SkinsService> service;
};

TEST_F (FloxServiceSkinsTest, AChoiceOfAMissingSkinFallsBackToDefaultAtStart)
{
    service->getSkinChoice().setValue ("Gone");
    ASSERT_TRUE (service->start());

    EXPECT_EQ (service->getSkinChoice().getValue(), "Default");
    EXPECT_EQ (service->skinConfiguration.name.getValue(), "Default");
    EXPECT_EQ (service->skinConfiguration.background.getColour(), greyOf (0.25f));
    EXPECT_EQ (appliedSelection(), service->skinConfiguration.selection.getColour());
    service->stop (0);
}

TEST_F (FloxServiceSkinsTest, ChangingTheChoiceLoadsAndAppliesTheSkin)
{
    struct Counting : juce::Component
    {
        void lookAndFeelChanged() override   { ++changes; }
        int changes = 0;
    };

    ASSERT_TRUE (service->start());
    Counting onDesktop;
    onDesktop.setBounds (0, 0, 20, 20);
    onDesktop.addToDesktop (0);
    const auto before = onDesktop.changes;

    service->getSkinChoice().setValue ("Night");

    EXPECT_EQ (service->skinConfiguration.name.getValue(), "Night");
    EXPECT_EQ (service->skinConfiguration.background.getColour(), greyOf (0.05f));
    EXPECT_EQ (appliedSelection(), greyOf (0.05f).withAlpha (0.5f));
    EXPECT_GT (onDesktop.changes, before);

    // An emptied choice reads, and loads, as "Default".
    service->getSkinChoice().setValue ({});
    EXPECT_EQ (service->getSkinChoice().getValue(), "Default");
    EXPECT_EQ (service->skinConfiguration.name.getValue(), "Default");

    onDesktop.removeFromDesktop();
    service->stop (0);
}

TEST_F (FloxServiceSkinsTest, ASkinSavedByTheUserIsListedAndApplied)
{
    // The installation counts as installed software: saved skins go to the user's folder.
    service->getSkinStore().setProgramFolders ({ resources.getParentDirectory() });
    ASSERT_TRUE (service->start());

    const auto mine = juce::Colour::fromFloatRGBA (0.2f, 0.6f, 0.3f, 1.0f);
    service->skinConfiguration.background.setColour (mine);
    service->skinConfiguration.selection.setColour (mine.withAlpha (0.5f));
    ASSERT_TRUE (service->saveSkin ("Mine"));
    EXPECT_TRUE (service->isUserSkin ("Mine"));
    EXPECT_TRUE (program.getDataDirectory ("Skins").getChildFile ("Mine.skin").existsAsFile());

    juce::StringArray listed, offered;
    service->listSkins (listed);
    listed.sort (false);
    EXPECT_EQ (listed, juce::StringArray ("Default", "Mine", "Night"));
    service->getSkinChoice().getChoices (offered);
    offered.sort (false);
    EXPECT_EQ (offered, listed);

    service->getSkinChoice().setValue ("Night");
    ASSERT_EQ (service->skinConfiguration.background.getColour(), greyOf (0.05f));

    service->getSkinChoice().setValue ("Mine");
    EXPECT_EQ (service->skinConfiguration.name.getValue(), "Mine");
    EXPECT_EQ (service->skinConfiguration.background.getColour(), mine);
    EXPECT_EQ (appliedSelection(), mine.withAlpha (0.5f));

    // "Default" stays as it is; the refusals go to the service's context (its boxes kept shut here).
    struct Errors : zek::ExecutionContextView
    {
        explicit Errors (juce::StringArray& t) : texts (t) {}
        void error (const juce::String& text) override   { texts.add (text); }
        juce::StringArray& texts;
    };

    auto& context = dynamic_cast<FloxExecutionContext&> (service->getExecutionContext());
    const FloxExecutionContext::SuppressionScope quiet (context);
    juce::StringArray errors;
    auto view = std::make_unique<Errors> (errors);
    auto* viewPointer = view.get();
    context.addView (std::move (view));

    EXPECT_FALSE (service->saveSkin ("Default"));
    EXPECT_FALSE (service->eraseSkin ("Default"));
    context.removeView (viewPointer);

    EXPECT_EQ (errors, juce::StringArray ("Modifying the default skin is forbidden.", "Deleting the default skin is forbidden."));
    EXPECT_TRUE (resources.getChildFile ("Skins/Default.skin").existsAsFile());
    service->stop (0);
}

} // namespace
} // namespace flox::test
