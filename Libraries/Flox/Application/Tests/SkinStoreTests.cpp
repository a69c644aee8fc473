/*
 * Runs SkinStore on skin files in a throwaway folder tree and checks which file was written, read
 * or deleted, what the context was told, and what the configuration holds afterwards. The
 * fixture's tests mostly write skins of known grey levels, call the store, and compare background
 * colours to tell whether a file really was loaded. Questions go to a context with a preset
 * answer, so nothing waits for a user. The last test instead loads the real resources folder and
 * checks its images, through a standard skins folder that is set for the whole process and cleared
 * at the end.
 */
#include "Flox/Application/SkinStore.h"
#include "Flox/Application/Tests/FloxTestSupport.h"
#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Utilities/SkinBitmap.h"
#include "Flox/Utilities/SkinFiles.h"
#include "Flox/Utilities/SkinImageCache.h"

namespace flox::test
{
namespace
{

// Collects reports and sections, and answers every question with a preset answer.
struct QuestionAnsweringContext : zek::ToStringExecutionContext
{
    // The answer is no unless a test asks for yes, so anything that needs a confirmation has to be
    // opted into.
    explicit QuestionAnsweringContext (bool yes = false) : answerYes (yes) {}

    // The call is passed on after recording, so the text report of the base class still sees the
    // section.
    void enterSection (const juce::String& name) override   { sections.add (name); ToStringExecutionContext::enterSection (name); }

    // The last argument is ignored: the preset answer is given whatever the caller passes there.
    bool askQuestion (const juce::String& question, const juce::String& answer,
                      const juce::String& otherAnswer, bool) override
    {
        // Wording and both answers go into one string, so a test compares them together, as in
        // "Are you sure you want to delete default skin? [Yes/No]".
        questions.add (question + " [" + answer + "/" + otherAnswer + "]");
        return answerYes;
    }

    bool answerYes;
    // Both lists keep call order and grow for the life of the context, so a context used for two
    // operations holds the entries of both.
    juce::StringArray sections, questions;
};

/** A resources folder with an installed "Skins" folder, a user "Skins" folder, and the store. */
class SkinStoreTest : public FloxModelTest
{
protected:
    // Creates the installed folder but not the user one, so a save that goes to the user folder
    // has to work while that folder doesn't exist yet.
    SkinStoreTest()
    {
        // The random suffix keeps test programs running at the same time out of each other's
        // files.
        root = juce::File::getSpecialLocation (juce::File::tempDirectory)
                 .getChildFile ("SkinStoreTest-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));
        installed = root.getChildFile ("Resources/Skins");
        user = root.getChildFile ("User/Skins");
        installed.createDirectory();

        store.setResourcesFolder (root.getChildFile ("Resources"));
        store.setUserSkinsFolder (user);
        // With no program folders the installed folder takes the saves. A test that wants them
        // sent to the user folder lists root here instead.
        store.setProgramFolders ({});
    }

    // This body runs first, then the store and the configuration are destroyed, and only then does
    // the base class shut down the object model they were made under.
    ~SkinStoreTest() override
    {
        root.deleteRecursively();
    }

    // Writes a skin whose background is the given grey level.
    static void writeSkin (const juce::File& file, float grey)
    {
        // A fresh configuration, so the background is the only thing that sets the written skin
        // apart from the built-in one.
        SkinConfiguration skin;
        skin.background.setColour (juce::Colour::fromFloatRGBA (grey, grey, grey, 1.0f));
        zek::ToStringExecutionContext context;
        file.getParentDirectory().createDirectory();
        // A failed ASSERT returns from this helper only: the failure is recorded, but the calling
        // test carries on.
        ASSERT_TRUE (zek::saveObjectToFile (skin, file, context, true)) << context.getText();
    }

    // Takes a copy, so the caller's list keeps its order. It serves checks that don't depend on
    // the order of listing.
    static juce::StringArray sorted (juce::StringArray names)
    {
        // False makes the comparison case sensitive.
        names.sort (false);
        return names;
    }

    juce::File root, installed, user;
    SkinConfiguration configuration;
    // Must stay below configuration: members are built in order of declaration and destroyed in
    // reverse, so the configuration exists for as long as the store that was given it.
    SkinStore store { configuration };
};

// The context answers yes, so the refusals can't come from the answer; the empty list of questions
// shows that none was even asked.
TEST_F (SkinStoreTest, TheDefaultSkinCanNeitherBeSavedOverNorErased)
{
    writeSkin (installed.getChildFile ("Default.skin"), 0.2f);
    const auto before = installed.getChildFile ("Default.skin").loadFileAsString();
    // Red differs from the grey in the file, so a save that got through would change the text
    // compared below.
    configuration.background.setColour (juce::Colours::red);

    QuestionAnsweringContext context (true);
    EXPECT_FALSE (store.saveSkin ("Default", context));
    EXPECT_FALSE (store.eraseSkin ("Default", context));

    EXPECT_EQ (context.getText(), "Error: Modifying the default skin is forbidden.\n"
                                  "Error: Deleting the default skin is forbidden.\n");
    // Each operation enters its section even when it is then refused.
    EXPECT_EQ (context.sections, juce::StringArray ("Save Skin", "Erase Skin"));
    EXPECT_TRUE (context.questions.isEmpty());
    EXPECT_EQ (installed.getChildFile ("Default.skin").loadFileAsString(), before);
    // The refused save must not be diverted to the user folder either.
    EXPECT_FALSE (user.getChildFile ("Default.skin").exists());
    EXPECT_FALSE (store.isUserSkin ("Default"));
}

// No "Default.skin" is written here, so the two names can't meet in one file on a file system that
// ignores case.
TEST_F (SkinStoreTest, OnlyTheExactNameDefaultIsProtected)
{
    QuestionAnsweringContext context (true);
    ASSERT_TRUE (store.saveSkin ("default", context)) << context.getText();
    EXPECT_TRUE (installed.getChildFile ("default.skin").existsAsFile());

    EXPECT_TRUE (store.eraseSkin ("default", context));
    EXPECT_FALSE (installed.getChildFile ("default.skin").exists());
    // One entry for the two calls: saving a new name asks nothing, erasing asks once.
    EXPECT_EQ (context.questions, juce::StringArray ("Are you sure you want to delete default skin? [Yes/No]"));
}

TEST_F (SkinStoreTest, ASavedSkinIsListedAndLoadsBack)
{
    writeSkin (installed.getChildFile ("Default.skin"), 0.3f);
    const auto chosen = juce::Colour::fromFloatRGBA (0.1f, 0.5f, 0.9f, 1.0f);
    configuration.background.setColour (chosen);

    QuestionAnsweringContext context;
    ASSERT_TRUE (store.saveSkin ("Mine", context)) << context.getText();
    // Saving also gives the configuration the name it was saved under.
    EXPECT_EQ (configuration.name.getValue(), "Mine");

    juce::StringArray names;
    store.listSkins (names);
    EXPECT_EQ (sorted (names), juce::StringArray ("Default", "Mine"));

    ASSERT_TRUE (store.loadSkin ("Default", context)) << context.getText();
    EXPECT_EQ (configuration.name.getValue(), "Default");
    // Loading "Default" in between wipes the chosen colour from memory, so the last check can only
    // pass if it came back from the "Mine" file.
    EXPECT_NE (configuration.background.getColour(), chosen);

    ASSERT_TRUE (store.loadSkin ("Mine", context)) << context.getText();
    EXPECT_EQ (configuration.name.getValue(), "Mine");
    EXPECT_EQ (configuration.background.getColour(), chosen);
}

// The choice is never handed a store: the offer is shared by the whole process, and the latest
// store to make one supplies the names.
TEST_F (SkinStoreTest, TheSkinChoiceOffersTheListedSkinsWhileTheStoreLives)
{
    writeSkin (installed.getChildFile ("Night.skin"), 0.1f);
    writeSkin (user.getChildFile ("Mine.skin"), 0.2f);
    SkinChoice choice;

    {
        SkinConfiguration otherConfiguration;
        SkinStore other (otherConfiguration);
        store.offerSkinChoices();
        // Another store going away does not withdraw this one's offer.
    }

    juce::StringArray choices;
    choice.getChoices (choices);
    // Unsorted on purpose: installed skins come before the user's.
    EXPECT_EQ (choices, juce::StringArray ("Night", "Mine"));

    {
        SkinConfiguration shortLived;
        SkinStore temporary (shortLived);
        temporary.offerSkinChoices();
    }

    // The temporary store had replaced the first offer and took its own away when it was
    // destroyed. The earlier offer doesn't come back, although its store still lives, so only
    // "Default" remains.
    choice.getChoices (choices);
    EXPECT_EQ (choices, juce::StringArray ("Default"));
}

TEST_F (SkinStoreTest, AnInstallationInAProgramFolderSavesToTheUserFolder)
{
    // The resources folder lies below root, so listing root makes this installation count as one
    // in a program folder.
    store.setProgramFolders ({ root });
    writeSkin (installed.getChildFile ("Stage.skin"), 0.4f);

    QuestionAnsweringContext context (true);
    ASSERT_TRUE (store.saveSkin ("Stage", context)) << context.getText();
    EXPECT_TRUE (user.getChildFile ("Stage.skin").existsAsFile());
    EXPECT_TRUE (store.isUserSkin ("Stage"));

    // Listed from both folders, so twice.
    juce::StringArray names;
    store.listSkins (names);
    EXPECT_EQ (names, juce::StringArray ("Stage", "Stage"));

    // Erasing also takes the user's file; the installation's stays.
    EXPECT_TRUE (store.eraseSkin ("Stage", context));
    EXPECT_FALSE (user.getChildFile ("Stage.skin").exists());
    EXPECT_TRUE (installed.getChildFile ("Stage.skin").existsAsFile());
    // The answer follows the file in the user folder, so it turns false again once that file is
    // erased.
    EXPECT_FALSE (store.isUserSkin ("Stage"));
}

TEST_F (SkinStoreTest, ErasingNeedsAYesAndAnExistingFile)
{
    writeSkin (installed.getChildFile ("Old.skin"), 0.5f);

    QuestionAnsweringContext no (false);
    EXPECT_FALSE (store.eraseSkin ("Old", no));
    // The question was asked and answered no, which is what kept the file.
    EXPECT_EQ (no.questions.size(), 1);
    EXPECT_TRUE (installed.getChildFile ("Old.skin").existsAsFile());

    QuestionAnsweringContext yes (true);
    EXPECT_FALSE (store.eraseSkin ("Absent", yes));
    // The file is looked for before the question: an absent skin gives false with neither a
    // question nor a report.
    EXPECT_TRUE (yes.questions.isEmpty());
    EXPECT_TRUE (yes.getText().isEmpty());
}

TEST_F (SkinStoreTest, ASkinFoundNowhereLeavesTheConfigurationAlone)
{
    const auto colour = juce::Colour::fromFloatRGBA (0.7f, 0.1f, 0.1f, 1.0f);
    configuration.background.setColour (colour);
    configuration.name.setValue ("Current");

    QuestionAnsweringContext context;
    // At this point neither folder holds the requested skin or a "Default.skin", so there is
    // nothing to fall back to and loading must change nothing.
    EXPECT_FALSE (store.loadSkin ("Nowhere", context));
    EXPECT_EQ (configuration.background.getColour(), colour);
    EXPECT_EQ (configuration.name.getValue(), "Current");

    // A skin missing from both folders falls back to the user's own default skin file.
    writeSkin (user.getChildFile ("Default.skin"), 0.6f);
    EXPECT_TRUE (store.loadSkin ("Nowhere", context));
    // The fallback supplies the content, but the configuration keeps the requested name rather
    // than "Default".
    EXPECT_EQ (configuration.name.getValue(), "Nowhere");
    EXPECT_NE (configuration.background.getColour(), colour);
}

TEST_F (SkinStoreTest, NamesThatLeadOutOfTheSkinsFoldersAreRefused)
{
    // Exactly where "../Escaped" leads from the installed folder, so a name used unchecked would
    // find a real file to load, overwrite or delete.
    writeSkin (root.getChildFile ("Resources/Escaped.skin"), 0.5f);

    // The backslash is refused on every platform, including those where it is an ordinary
    // character in a file name.
    for (auto* name : { "../Escaped", "a/b", "a\\b", "", ".." })
    {
        SCOPED_TRACE (name);
        QuestionAnsweringContext context (true);
        EXPECT_FALSE (store.loadSkin (name, context));
        EXPECT_FALSE (store.saveSkin (name, context));
        EXPECT_FALSE (store.eraseSkin (name, context));
        EXPECT_TRUE (context.questions.isEmpty());
    }

    EXPECT_TRUE (root.getChildFile ("Resources/Escaped.skin").existsAsFile());
    // A save of "a/b" must not leave a folder behind.
    EXPECT_FALSE (root.getChildFile ("Resources/Skins/a").exists());
}

TEST_F (SkinStoreTest, TheInitialSkinFallsBackToDefaultAndRewritesTheChoice)
{
    writeSkin (installed.getChildFile ("Default.skin"), 0.25f);
    writeSkin (installed.getChildFile ("Night.skin"), 0.05f);

    struct Case { const char* chosen; const char* loaded; };

    // "Gone" has no file, so "Default" is loaded and written back into the choice. The cases share
    // one store and configuration, so each starts from what the one before it loaded.
    for (auto c : { Case { "Night", "Night" }, Case { "Gone", "Default" }, Case { "", "Default" } })
    {
        SCOPED_TRACE (c.chosen);
        SkinChoice choice (c.chosen);
        QuestionAnsweringContext context;

        EXPECT_TRUE (store.loadInitialSkin (choice, context));
        EXPECT_EQ (choice.getValue(), c.loaded);
        // Unlike loadSkin, which keeps the requested name when it falls back, the configuration is
        // named after the skin really loaded.
        EXPECT_EQ (configuration.name.getValue(), c.loaded);
    }

    // At run time an emptied choice reads, and loads, as "Default".
    SkinChoice choice ("Night");
    choice.setValue ({});
    EXPECT_TRUE (store.loadChosenSkin (choice));
    EXPECT_EQ (choice.getValue(), "Default");
    EXPECT_EQ (configuration.name.getValue(), "Default");
}

TEST_F (SkinStoreTest, AnAppliedSkinReachesTheLookAndFeelAndEveryDesktopComponent)
{
    struct Counting : juce::Component
    {
        void lookAndFeelChanged() override   { ++changes; }
        int changes = 0;
    };

    // Declared before the component, so it is destroyed after it.
    FloxLookAndFeel lookAndFeel;
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);

    Counting onDesktop;
    onDesktop.setBounds (0, 0, 20, 20);
    onDesktop.addToDesktop (0);
    // Counted once the component is on the desktop, so callbacks during its setup don't pass for
    // the effect of the skin.
    const auto before = onDesktop.changes;

    const auto selection = juce::Colour::fromFloatRGBA (0.9f, 0.2f, 0.1f, 0.5f);
    writeSkin (installed.getChildFile ("Mine.skin"), 0.5f);
    ASSERT_TRUE (store.loadSkin ("Mine"));
    // Changed in memory after loading, so the check below shows that the configuration as it
    // stands is applied, not the file.
    configuration.selection.setColour (selection);

    SkinStore::applySkin (configuration);

    EXPECT_EQ (lookAndFeel.findColour (FloxLookAndFeel::selectionColourId), configuration.selection.getColour());
    EXPECT_GT (onDesktop.changes, before);

    onDesktop.removeFromDesktop();
    // The default must be taken back before the local look and feel goes out of scope.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

} // namespace
} // namespace flox::test

namespace flox::test
{
namespace
{

using DefaultSkinResourcesTest = FloxModelTest;

// The committed "Default" skin: its configuration is the built-in default skin, and its images load
// with the frames their names promise.
TEST_F (DefaultSkinResourcesTest, TheDefaultSkinLoadsWithItsImages)
{
    const juce::File resources (FLOX_TEST_RESOURCES_FOLDER);
    ASSERT_TRUE (resources.getChildFile ("Skins/Default.skin").existsAsFile()) << resources.getFullPathName();

    SkinConfiguration configuration, builtIn;
    // A new configuration already equals the built-in one; the red makes sure that the comparison
    // fails unless the file was really loaded.
    configuration.background.setColour (juce::Colours::red);
    SkinStore store (configuration);
    store.setResourcesFolder (resources);

    zek::ToStringExecutionContext context;
    ASSERT_TRUE (store.loadSkin ("Default", context)) << context.getText();
    EXPECT_TRUE (context.getText().isEmpty()) << context.getText();
    EXPECT_TRUE (configuration.equals (builtIn));

    // SkinBitmap is given relative paths only, so this folder has to be set before the first one
    // is made.
    setStandardSkinsFolder (resources.getChildFile ("Skins/standard"));

    struct Case { const char* path; int frames; };

    // The number that ends a name is its count of frames, as in "groupborder8.png" with 8; a name
    // without one, such as "cross.png", has a single frame.
    for (auto c : { Case { "Backgrounds/default-button-3.png", 3 }, Case { "Backgrounds/boolean-3.png", 3 },
                    Case { "gripbutton2.png", 2 }, Case { "groupborder8.png", 8 }, Case { "close_tab-3.png", 3 },
                    Case { "cross.png", 1 }, Case { "auxiliaryMenu-2.png", 2 }, Case { "search.png", 1 },
                    Case { "MenuButton-3.png", 3 }, Case { "Variable/Boolean-colorPicker.png", 1 },
                    Case { "MouseCursor/ColorPicker.png", 1 }, Case { "expandButton-open-2.png", 2 },
                    Case { "expandButton-closed-2.png", 2 }, Case { "resizer-2.png", 2 },
                    Case { "Backgrounds/resizer-3.png", 3 }, Case { "Enumeration/SuccessState-3.png", 3 },
                    Case { "tallydisplay2.png", 2 }, Case { "pushbuttonsmall2.png", 2 },
                    Case { "Backgrounds/default-button-opaque-3.png", 3 }, Case { "Backgrounds/widgetDebugBackground.png", 1 },
                    Case { "Enumeration/HierarchicalSelectionStatus-unselectedItem.png", 1 },
                    Case { "Enumeration/HierarchicalSelectionStatus-selectedItem.png", 1 },
                    Case { "Enumeration/HierarchicalSelectionStatus-unselectedGroup.png", 1 },
                    Case { "Enumeration/HierarchicalSelectionStatus-partiallySelectedGroup.png", 1 },
                    Case { "Enumeration/HierarchicalSelectionStatus-selectedGroup.png", 1 },
                    Case { "HistoryPrevious.png", 1 }, Case { "HistoryNext.png", 1 }, Case { "HistoryParent.png", 1 },
                    Case { "Class/Project.png", 1 }, Case { "PALVO-LAUNCHER.png", 1 }, Case { "minimize-2.png", 2 },
                    Case { "maximize-2.png", 2 }, Case { "close-2.png", 2 } })
    {
        SCOPED_TRACE (c.path);
        SkinBitmap bitmap (c.path);
        ASSERT_TRUE (bitmap.getImage().isValid());
        EXPECT_EQ (bitmap.getNumFrames(), c.frames);
        // Frames lie side by side and must fill the width exactly: an image 16 pixels wide can't
        // pass for 3 frames.
        EXPECT_EQ (bitmap.getFrameWidth() * c.frames, bitmap.getImage().getWidth());
        EXPECT_TRUE (bitmap.hasAlphaChannel());

        // Every frame of a strip looks different: each state of a button shows.
        const auto& image = bitmap.getImage();

        // Compares each pair once: 3 frames give (0, 1), (0, 2) and (1, 2), and a single frame
        // gives none.
        for (int a = 0; a < c.frames; ++a)
            for (int b = a + 1; b < c.frames; ++b)
            {
                bool differ = false;

                // Both loops stop at the first difference. Column x of frame a is at a times the
                // frame width plus x: with frames 10 wide, column 4 of frame 2 is at 24.
                for (int y = 0; y < bitmap.getFrameHeight() && ! differ; ++y)
                    for (int x = 0; x < bitmap.getFrameWidth() && ! differ; ++x)
                        differ = image.getPixelAt (a * bitmap.getFrameWidth() + x, y)
                                   != image.getPixelAt (b * bitmap.getFrameWidth() + x, y);

                EXPECT_TRUE (differ) << "frames " << a << " and " << b;
            }
    }

    // The colour picking cursor's hot spot, (1, 17) as the eyedropper loads it, lies on the pipette's
    // tip: the picked pixel is the one the tip touches.
    {
        SkinBitmap cursor ("MouseCursor/ColorPicker.png");
        ASSERT_TRUE (cursor.getImage().isValid());
        // Row 17 counts from zero, so the image needs at least 18 rows for the pixel read below to
        // exist.
        ASSERT_GE (cursor.getImage().getHeight(), 18);
        // At least about half opaque, so a soft edge of the drawing still counts but a nearly
        // transparent pixel doesn't.
        EXPECT_GE (cursor.getImage().getPixelAt (1, 17).getAlpha(), 128);
    }

    // The folder and the image cache outlive this test, so both are emptied to keep its images
    // from reaching later ones.
    setStandardSkinsFolder ({});
    SkinImageCache::clear();
}

} // namespace
} // namespace flox::test
