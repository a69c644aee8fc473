/*
 * Paints widget backgrounds into small transparent images and reads single pixels back, and also
 * creates backgrounds by class name to check copying, saving and attaching. A pixel with alpha 0
 * is one that no paint call reached. Most tests run on the FloxModelTest fixture; the plain TEST
 * does without it, because it needs the bitmap class to be unregistered.
 */
#include "Flox/Application/Tests/FloxTestSupport.h"
#include "Flox/Core/DebugRefreshRateWidgetBackground.h"
#include "Flox/Core/SkinnedWidgetBackground.h"
#include "Flox/Core/UniformWidgetBackground.h"
#include "Zek/Atomic/StringObject.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/State.h"
#include "Zek/Pointer/ObjectSpace.h"

namespace flox::test
{
namespace
{
using WidgetBackgroundTest = FloxModelTest;

TEST_F (WidgetBackgroundTest, AUniformBackgroundFillsTheGivenAreaOnly)
{
    UniformWidgetBackground background (juce::Colours::blue);

    juce::Image image (juce::Image::ARGB, 20, 10, true);
    {
        juce::Graphics g (image);
        background.paint (g, { 5, 0, 10, 10 });
    }

    // The area starts at x = 5 and is 10 wide, so it covers columns 5 to 14. Columns 4 and 15 are
    // its nearest neighbours and must stay transparent.
    EXPECT_EQ (image.getPixelAt (4, 5).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (5, 5), juce::Colours::blue);
    EXPECT_EQ (image.getPixelAt (14, 9), juce::Colours::blue);
    EXPECT_EQ (image.getPixelAt (15, 5).getAlpha(), 0);

    // Without an area: the whole region the graphics may draw into.
    juce::Image whole (juce::Image::ARGB, 8, 8, true);
    {
        juce::Graphics g (whole);
        static_cast<WidgetBackground&> (background).paint (g);
    }
    EXPECT_EQ (whole.getPixelAt (0, 0), juce::Colours::blue);
    EXPECT_EQ (whole.getPixelAt (7, 7), juce::Colours::blue);
}

TEST_F (WidgetBackgroundTest, TheColourIsAVariableCopiedWithTheBackground)
{
    std::unique_ptr<zek::Object> created (zek::findClass ("UniformWidgetBackground")->createObject());
    ASSERT_NE (created, nullptr);

    auto* colour = dynamic_cast<zek::ColorWithAlpha*> (created->findVariable ("color"));
    ASSERT_NE (colour, nullptr);
    colour->setColour (juce::Colours::green);

    UniformWidgetBackground copy;
    // The copy is default-made, so green can only have come from the source's "color" variable.
    ASSERT_TRUE (created->copyTo (copy));
    EXPECT_EQ (copy.color.getColour(), juce::Colours::green);
}

TEST_F (WidgetBackgroundTest, TheSkinOfASkinnedBackgroundIsAFittedBitmapItOwnsAndSaves)
{
    auto* cls = zek::findClass ("SkinnedWidgetBackground");
    std::unique_ptr<zek::Object> background (cls->createObject());
    ASSERT_NE (background, nullptr);

    auto* skin = background->findVariable ("skin");
    ASSERT_NE (skin, nullptr);
    EXPECT_EQ (skin->getClassName(), "FittedSkinBitmap");
    // Parent and getSkin() are both checked, so the variable, the owned child and the accessor's
    // result are one and the same object.
    EXPECT_EQ (skin->getParent(), background.get());
    EXPECT_EQ (static_cast<SkinnedWidgetBackground&> (*background).getSkin(), skin);

    auto* path = dynamic_cast<zek::StringObject*> (skin->findVariable ("bitmapPath"));
    ASSERT_NE (path, nullptr);
    // Changes a value two levels down, so that the round trip has something nested to lose; with
    // an untouched skin, equals could pass on defaults alone.
    path->setValue ("Backgrounds/panel-1.png");

    const auto state = zek::Object::exportState (*background, true, true);
    ASSERT_NE (state, nullptr);

    juce::String reports;
    zek::ToStringExecutionContext context (reports);
    std::unique_ptr<zek::Object> loaded (cls->createObjectFromState (context, state, nullptr));
    ASSERT_NE (loaded, nullptr) << reports;
    EXPECT_TRUE (loaded->equals (*background)) << state->toText();
    // Equal content must not mean a shared object: the loaded background has a skin of its own.
    EXPECT_NE (loaded->findVariable ("skin"), skin);
}

TEST_F (WidgetBackgroundTest, ASkinnedBackgroundJoinsAnObjectSpaceWithItsSkin)
{
    zek::ObjectSpace space ("test");
    auto* background = static_cast<SkinnedWidgetBackground*> (zek::findClass ("SkinnedWidgetBackground")->createObject());
    ASSERT_NE (background, nullptr);
    space.setRootObject (background, true);

    ASSERT_TRUE (background->isAttached());
    ASSERT_NE (background->getSkin(), nullptr);
    EXPECT_TRUE (background->getSkin()->isAttached());
    EXPECT_EQ (background->getSkin()->getSpace(), background->getSpace());
}

TEST (SkinnedWidgetBackground, HasNoSkinWhileTheBitmapClassIsNotRegistered)
{
    // No fixture has registered the library here, so the background finds no class for its skin.
    // Painting must then leave the image untouched.
    SkinnedWidgetBackground background;
    EXPECT_EQ (background.getSkin(), nullptr);

    juce::Image image (juce::Image::ARGB, 4, 4, true);
    juce::Graphics g (image);
    background.paint (g, image.getBounds());
    EXPECT_EQ (image.getPixelAt (1, 1).getAlpha(), 0);
}

TEST_F (WidgetBackgroundTest, TheRefreshRateBackgroundChangesColourAtEveryPaint)
{
    DebugRefreshRateWidgetBackground background;
    juce::Image image (juce::Image::ARGB, 4, 4, true);
    juce::Array<juce::Colour> seen;

    for (int i = 0; i < 3; ++i)
    {
        // Wipes the previous colour, so that the sampled pixel comes from this paint alone.
        image.clear (image.getBounds());
        juce::Graphics g (image);
        background.paint (g, image.getBounds());
        seen.addIfNotAlreadyThere (image.getPixelAt (1, 1));
    }

    EXPECT_EQ (background.getNumPaints(), 3);
    // Duplicates are not added, so three entries mean three different colours. A background
    // switching between two colours would give 2.
    EXPECT_EQ (seen.size(), 3);
}

} // namespace
} // namespace flox::test
