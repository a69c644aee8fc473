/*
 * Checks that a GradientBitmap keeps its image in step with bitmapPath and stretches it into the
 * rectangle it is given. The path can be set directly, by the constructor, by copying or by
 * loading a saved state, and in each case the image has to follow without a further call.
 * releaseImage and reload drop the image and bring it back.
 */
#include "Flox/Utilities/GradientBitmap.h"
#include "Flox/Utilities/Tests/SkinFolderTest.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/State.h"

namespace flox::test
{
namespace
{

using GradientBitmapTest = SkinFolderTest;

TEST_F (GradientBitmapTest, APathLoadsTheImageWhichIsStretchedIntoTheRectangle)
{
    writeStrip ("Gradients/ramp.png", 2, 3, 5, false);   // 6 x 5: left half frame 0, right half frame 1

    GradientBitmap gradient;
    EXPECT_TRUE (gradient.getImage().isNull());

    gradient.bitmapPath.setValue ("Gradients/ramp.png");
    ASSERT_TRUE (gradient.getImage().isValid());
    EXPECT_EQ (gradient.getImageWidth(), 6);
    EXPECT_EQ (gradient.getImageHeight(), 5);

    auto canvas = makeCanvas (64, 32);
    {
        juce::Graphics g (canvas);
        gradient.paint (g, 10, 4, 40, 20);
    }

    EXPECT_TRUE (untouchedOutside (canvas, { 10, 4, 40, 20 }));
    // The rectangle spans x 10 to 49, so the two halves meet at 30. The samples lie near the outer
    // edges, clear of the seam where scaling may blend the colours.
    EXPECT_EQ (canvas.getPixelAt (12, 6), frameColour (0));
    EXPECT_EQ (canvas.getPixelAt (12, 22), frameColour (0));
    EXPECT_EQ (canvas.getPixelAt (47, 6), frameColour (1));
    EXPECT_EQ (canvas.getPixelAt (47, 22), frameColour (1));

    // Made with a path, it has its image at once.
    GradientBitmap made ("Gradients/ramp.png");
    EXPECT_EQ (made.getImageWidth(), 6);
}

TEST_F (GradientBitmapTest, AMissingImageOrAReleasedOneDrawsNothingVisible)
{
    writeStrip ("Gradients/ramp.png", 1, 4, 4, false);
    GradientBitmap gradient ("Gradients/ramp.png");
    ASSERT_EQ (gradient.getImageWidth(), 4);

    // Only the image goes; the path stays, which is what lets reload bring the image back below.
    gradient.releaseImage();
    EXPECT_TRUE (gradient.getImage().isNull());
    EXPECT_EQ (gradient.getImageWidth(), 0);
    EXPECT_EQ (gradient.getImageHeight(), 0);

    GradientBitmap missing ("Gradients/missing.png");
    EXPECT_EQ (missing.getImageWidth(), 0);

    auto canvas = makeCanvas (32, 32);
    {
        juce::Graphics g (canvas);
        // Painting does not load a released image again: the canvas stays untouched until reload
        // is called.
        gradient.paint (g, 0, 0, 32, 32);
        missing.paint (g, 0, 0, 32, 32);
    }

    EXPECT_TRUE (untouchedOutside (canvas, {}));

    // Reloading reads it again; an emptied path drops it.
    gradient.reload();
    EXPECT_EQ (gradient.getImageWidth(), 4);
    gradient.bitmapPath.setValue ({});
    EXPECT_TRUE (gradient.getImage().isNull());
    EXPECT_EQ (gradient.getImageWidth(), 0);
}

TEST_F (GradientBitmapTest, LoadingOrCopyingThePathLoadsTheImage)
{
    writeStrip ("Gradients/ramp.png", 1, 7, 3, false);
    GradientBitmap source ("Gradients/ramp.png");

    // Starts without a path, so a width of 7 can only come from the copied path having loaded the
    // image.
    GradientBitmap copy;
    ASSERT_TRUE (source.copyTo (copy));
    EXPECT_EQ (copy.getImageWidth(), 7);

    GradientBitmap loaded;
    zek::ToStringExecutionContext context;
    // The state is exported from source and read into an object with no path. The height of 3
    // shows that loading the variable fetched the image as well, with no call to reload.
    ASSERT_TRUE (zek::loadObjectFromState (loaded, context, zek::Object::exportState (source, false, false), false));
    EXPECT_EQ (loaded.bitmapPath.getValue(), "Gradients/ramp.png");
    EXPECT_EQ (loaded.getImageHeight(), 3);
}

} // namespace
} // namespace flox::test
