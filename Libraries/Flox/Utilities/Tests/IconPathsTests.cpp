#include "Flox/Application/Tests/FloxTestSupport.h"
#include "Flox/Core/Direction.h"
#include "Flox/Core/SkinConfiguration.h"
#include "Flox/Utilities/FloxUtilitiesLibrary.h"
#include "Flox/Utilities/IconPaths.h"
#include "Flox/Utilities/LanguageChoice.h"
#include "Flox/Utilities/ScaledSkinImageCache.h"
#include "Flox/Utilities/SkinChoice.h"
#include "Flox/Utilities/SkinFiles.h"
#include "Flox/Utilities/SkinImageCache.h"
#include "Flox/Utilities/SkinMouseCursor.h"
#include "Zek/Atomic/EnumerationClass.h"

namespace flox::test
{
namespace
{

/**
    Tiny skins in temporary folders: the test writes the images it needs into skin(), the current
    skin folder, or into another one that it makes current.
*/
class IconPathsTest : public FloxModelTest
{
protected:
    IconPathsTest()
    {
        root = juce::File::getSpecialLocation (juce::File::tempDirectory)
                 .getChildFile ("IconPathsTest-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));
        useSkin ("first");
    }

    ~IconPathsTest() override
    {
        setStandardSkinsFolder ({});
        SkinImageCache::clear();
        root.deleteRecursively();
    }

    /** Makes the skin folder of that name current. */
    void useSkin (const juce::String& name)
    {
        skinFolder = root.getChildFile (name);
        skinFolder.createDirectory();
        setStandardSkinsFolder (skinFolder);
    }

    /** Writes a width x height PNG of one colour at path in the current skin. */
    void writeImage (const juce::String& path, int width = 4, int height = 4, juce::Colour colour = juce::Colours::orange)
    {
        juce::Image image (juce::Image::ARGB, width, height, true);
        image.clear (image.getBounds(), colour);

        auto file = skinFolder.getChildFile (path);
        file.getParentDirectory().createDirectory();
        file.deleteFile();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
    }

    static zek::Class* cls (const char* name)
    {
        auto* found = zek::findClass (name);
        EXPECT_NE (found, nullptr) << name;
        return found;
    }

    juce::File root, skinFolder;
};

//==============================================================================
TEST_F (IconPathsTest, AClassTakesTheIconOfItsNearestBaseThatHasOneButNeverObjects)
{
    // CompositeWidget -> LegacyWidget -> Widget -> Object; FontChoice -> ConfigurableString -> ... -> Object.
    writeImage ("Class/Widget.png");
    writeImage ("Class/LegacyWidget.png");
    writeImage ("Class/Object.png");
    writeImage ("Class16/Widget.png");
    writeImage ("Class16/CompositeWidget.png");

    struct Case { const char* className; int size; const char* expected; };

    const Case cases[] =
    {
        { "Widget",           0,  "Class/Widget.png" },
        { "LegacyWidget",     0,  "Class/LegacyWidget.png" },
        // A negative size is asked first: it must find the folder "Class" itself, not a cached answer.
        { "CompositeWidget",  -2, "Class/LegacyWidget.png" },
        { "CompositeWidget",  0,  "Class/LegacyWidget.png" },
        { "CompositeWidget",  16, "Class16/CompositeWidget.png" },
        { "LegacyWidget",     16, "Class16/Widget.png" },
        { "LegacyWidget",     32, "" },
        { "FontChoice",       0,  "" },
        { "Object",           0,  "" },
    };

    for (auto& c : cases)
        EXPECT_EQ (getClassIconPath (cls (c.className), c.size), c.expected) << c.className << " " << c.size;

    EXPECT_EQ (getClassIconPath (nullptr, 0), "");
}

TEST_F (IconPathsTest, DecorationsAreSearchedUpTheBasesEachInItsOwnFolder)
{
    writeImage ("Class/Overlay/LegacyWidget.png");
    writeImage ("Class/Background/Widget.png");
    writeImage ("MenuItems/CompositeWidget.png");

    auto* composite = cls ("CompositeWidget");
    EXPECT_EQ (getClassOverlayIconPath (composite), "Class/Overlay/LegacyWidget.png");
    EXPECT_EQ (getClassBackgroundIconPath (composite), "Class/Background/Widget.png");
    EXPECT_EQ (getClassMenuItemIconPath (composite), "MenuItems/CompositeWidget.png");

    auto* widget = cls ("Widget");
    EXPECT_EQ (getClassOverlayIconPath (widget), "");
    EXPECT_EQ (getClassMenuItemIconPath (widget), "");
    EXPECT_EQ (getClassOverlayIconPath (nullptr), "");
}

TEST_F (IconPathsTest, FoundPathsAreKeptForTheSkinFolderAndForgottenWhenItChanges)
{
    writeImage ("Class/Widget.png");
    writeImage ("Class/Overlay/Widget.png");
    auto* widget = cls ("Widget");
    auto* legacy = cls ("LegacyWidget");

    EXPECT_EQ (getClassIconPath (legacy, 0), "Class/Widget.png");
    EXPECT_EQ (getClassOverlayIconPath (legacy), "Class/Overlay/Widget.png");

    // Within the same skin the answer stays, even once a closer icon appears.
    writeImage ("Class/LegacyWidget.png");
    EXPECT_EQ (getClassIconPath (legacy, 0), "Class/Widget.png");

    // Another skin without those icons: nothing is carried over from the first.
    useSkin ("second");
    EXPECT_EQ (getClassIconPath (legacy, 0), "");
    EXPECT_EQ (getClassIconPath (widget, 0), "");
    EXPECT_EQ (getClassOverlayIconPath (legacy), "");

    // Back to the first: looked at afresh.
    useSkin ("first");
    EXPECT_EQ (getClassIconPath (legacy, 0), "Class/LegacyWidget.png");
}

TEST_F (IconPathsTest, AnEnumerationValueUsesItsOwnImageElseTheClassIcon)
{
    auto* direction = cls ("Direction");
    auto* plain = zek::EnumerationClass::getInstance();
    ASSERT_NE (plain, nullptr);

    writeImage ("Enumeration/Direction-left.png");
    writeImage ("Enumeration/Enumeration-3.png");

    EXPECT_EQ (getEnumerationIconPath (direction, 3), "Enumeration/Direction-left.png");
    EXPECT_EQ (getEnumerationIconPath (direction, 0), "");
    EXPECT_EQ (getEnumerationIconPath (plain, 3), "Enumeration/Enumeration-3.png");
    EXPECT_EQ (getEnumerationIconPath (plain, 2), "");
    EXPECT_EQ (getEnumerationIconPath (nullptr, 0), "");

    // The class icon stands in for a value without an image, and for an index that names none.
    useSkin ("with class icon");
    writeImage ("Enumeration/Direction-left.png");
    writeImage ("Class/Direction.png");

    for (int index : { 0, 2, 4, -1 })
        EXPECT_EQ (getEnumerationIconPath (direction, index), "Class/Direction.png") << index;

    EXPECT_EQ (getEnumerationIconPath (direction, 3), "Enumeration/Direction-left.png");

    // A file that is there but is no image does not count.
    skinFolder.getChildFile ("Enumeration/Direction-top.png").replaceWithText ("not a picture");
    EXPECT_EQ (getEnumerationIconPath (direction, 0), "Class/Direction.png");
}

TEST_F (IconPathsTest, AVariableIconIsNamedAfterTheValuesClassAndTheVariableWithAnOptionalNumber)
{
    SkinConfiguration skin;

    struct Case { juce::StringArray files; const char* expected; };

    const Case cases[] =
    {
        { {}, "" },
        { { "Variable/ColorWithAlpha-background-3.png" }, "Variable/ColorWithAlpha-background-3.png" },
        { { "Variable/ColorWithAlpha-background-2.png", "Variable/ColorWithAlpha-background-3.png" },
          "Variable/ColorWithAlpha-background-2.png" },
        { { "Variable/ColorWithAlpha-background-1.png", "Variable/ColorWithAlpha-background-2.png" },
          "Variable/ColorWithAlpha-background-1.png" },
        { { "Variable/ColorWithAlpha-background.png", "Variable/ColorWithAlpha-background-1.png" },
          "Variable/ColorWithAlpha-background.png" },
        { { "Variable/ColorWithAlpha-background-4.png", "Variable/ColorWithAlpha-trackBack.png",
            "Variable/SkinConfiguration-background.png" }, "" },
    };

    int skinNumber = 0;

    for (auto& c : cases)
    {
        useSkin ("variables" + juce::String (++skinNumber));

        for (auto& file : c.files)
            writeImage (file);

        EXPECT_EQ (getVariableIconPath (skin.background), c.expected) << c.files.joinIntoString (", ");
    }

    // Without a parent, or held by a parent that declares no such variable, there is none.
    writeImage ("Variable/ColorWithAlpha-background.png");
    EXPECT_EQ (getVariableIconPath (skin.background), "Variable/ColorWithAlpha-background.png");

    zek::ColorWithAlpha loose;
    EXPECT_EQ (getVariableIconPath (loose), "");
    loose.setParent (&skin);
    EXPECT_EQ (getVariableIconPath (loose), "");
    loose.setParent (nullptr);
}

TEST_F (IconPathsTest, ALibraryMenuIconIsFoundByTheGivenNameElseByTheLibrarysOwn)
{
    FloxUtilitiesLibrary library;
    EXPECT_EQ (getLibraryMenuItemIconPath (&library, "Tools"), "");

    writeImage ("MenuItems/UtilitiesLibrary.png");
    EXPECT_EQ (getLibraryMenuItemIconPath (&library, "Tools"), "MenuItems/UtilitiesLibrary.png");
    EXPECT_EQ (getLibraryMenuItemIconPath (nullptr, "Tools"), "");

    writeImage ("MenuItems/ToolsLibrary.png");
    EXPECT_EQ (getLibraryMenuItemIconPath (&library, "Tools"), "MenuItems/ToolsLibrary.png");
    EXPECT_EQ (getLibraryMenuItemIconPath (nullptr, "Tools"), "MenuItems/ToolsLibrary.png");
}

//==============================================================================
TEST_F (IconPathsTest, AScaledSkinImageIsMadeOncePerFileAndSize)
{
    writeImage ("Backgrounds/tile.png", 8, 4, juce::Colours::red);

    ScaledSkinImageCache::clear();
    const auto scaled = loadScaledSkinImage ("Backgrounds/tile.png", 16, 8);
    ASSERT_TRUE (scaled.isValid());
    EXPECT_EQ (scaled.getBounds(), juce::Rectangle<int> (16, 8));
    EXPECT_EQ (scaled.getPixelAt (8, 4), juce::Colours::red);

    // The second request is the same copy: the file is not scaled again.
    EXPECT_EQ (loadScaledSkinImage ("Backgrounds/tile.png", 16, 8), scaled);
    EXPECT_EQ (ScaledSkinImageCache::size(), 1);

    // Its own size gives the file's image itself; another size is another copy.
    EXPECT_EQ (loadScaledSkinImage ("Backgrounds/tile.png", 8, 4), loadSkinImage ("Backgrounds/tile.png"));
    EXPECT_EQ (loadScaledSkinImage ("Backgrounds/tile.png", 4, 2).getBounds(), juce::Rectangle<int> (4, 2));
    EXPECT_EQ (ScaledSkinImageCache::size(), 3);

    // Missing files and sizes that cannot be are null, and nothing is kept for them.
    struct Case { const char* path; int width, height; };
    const Case nothing[] = { { "Backgrounds/none.png", 16, 8 }, { "", 16, 8 }, { "Backgrounds/tile.png", 0, 8 },
                             { "Backgrounds/tile.png", 16, -1 }, { "Backgrounds/tile.png", SkinImageCache::maxSide + 1, 8 } };

    for (auto& c : nothing)
        EXPECT_FALSE (loadScaledSkinImage (c.path, c.width, c.height).isValid()) << c.path << " " << c.width << "x" << c.height;

    EXPECT_EQ (ScaledSkinImageCache::size(), 3);

    // A reloaded file is scaled again from its new image.
    writeImage ("Backgrounds/tile.png", 8, 4, juce::Colours::blue);
    SkinImageCache::clear();
    const auto reloaded = loadScaledSkinImage ("Backgrounds/tile.png", 16, 8);
    EXPECT_NE (reloaded, scaled);
    EXPECT_EQ (reloaded.getPixelAt (8, 4), juce::Colours::blue);

    // Another skin folder starts with none.
    useSkin ("second");
    EXPECT_EQ (ScaledSkinImageCache::size(), 0);
    EXPECT_FALSE (loadScaledSkinImage ("Backgrounds/tile.png", 16, 8).isValid());
}

TEST_F (IconPathsTest, ACursorComesFromTheSkinsMouseCursorFolderElseIsTheNormalOne)
{
    EXPECT_TRUE (loadMouseCursor ("hand.png", 3, 3) == juce::MouseCursor::NormalCursor);

    writeImage ("MouseCursor/hand.png", 16, 16);
    const auto cursor = loadMouseCursor ("hand.png", 3, 3);
    EXPECT_TRUE (cursor != juce::MouseCursor::NormalCursor);

    // A hot spot outside the picture still makes a cursor.
    EXPECT_TRUE (loadMouseCursor ("hand.png", -5, 40) != juce::MouseCursor::NormalCursor);
}

//==============================================================================
TEST_F (IconPathsTest, TheLanguageChoiceOffersOnlyUsEnglishAndTheSkinChoiceWhatIsListed)
{
    LanguageChoice language;
    juce::StringArray choices ("left over");
    language.getChoices (choices);
    EXPECT_EQ (choices, juce::StringArray ("us-en"));
    EXPECT_EQ (language.getName(), "Language");

    SkinChoice skin ("Night");
    EXPECT_EQ (skin.getName(), "Skin");
    SkinChoice::setChoicesProvider ([] (juce::StringArray& list) { list.addArray ({}); });
    skin.getChoices (choices);
    EXPECT_TRUE (choices.isEmpty());
    SkinChoice::setChoicesProvider ({});
}

} // namespace
} // namespace flox::test
