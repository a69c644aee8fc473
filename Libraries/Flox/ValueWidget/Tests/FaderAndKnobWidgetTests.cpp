/*
 * Tests the fader and knob widgets, which draw a percentage as one frame of an image strip and
 * change it by mouse drags. The fixture writes strips whose colours encode the frame number, so a
 * test can set a value, render the widget off screen and read the frame back from a single pixel.
 * Drags are made from hand-built mouse events passed straight to the widget's handlers, and their
 * effect is read from the value and from the undo history. One test leaves the generated strips
 * aside and checks the images of the standard skin.
 */
#include "Flox/Core/Tests/ValueWidgetTestSupport.h"
#include "Flox/Utilities/SkinFiles.h"
#include "Flox/Utilities/SkinImageCache.h"
#include "Flox/ValueWidget/FaderWidget.h"
#include "Flox/ValueWidget/KnobWidget.h"

namespace flox::test
{
namespace
{

// The strip is 768 x 5 pixels in all. With 128 frames the highest index is 127, so each index fits
// in one 8-bit colour channel.
constexpr int stripFrames = 128, frameWidth = 6, frameHeight = 5;

/**
    Fader and knob widgets on the holder's "amount" (0.2 at the start), with a skin folder of the
    test's own whose strips "faderbig128.png" and "knobbig128.png" have 128 frames of 6 x 5, frame i
    filled with green i: a pixel tells which frame is drawn.
*/
class FaderAndKnobTest : public ValueWidgetTest
{
protected:
    FaderAndKnobTest()
    {
        // The random suffix gives each fixture a folder of its own, which matters because the
        // destructor deletes the folder with everything in it.
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                   .getChildFile ("FaderAndKnobTest-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));
        folder.createDirectory();

        // Frame i starts at x = 6 * i: frame 32 covers x = 192 to 197 and is filled with green 32.
        juce::Image strip (juce::Image::ARGB, frameWidth * stripFrames, frameHeight, true);
        for (int i = 0; i < stripFrames; ++i)
            strip.clear ({ i * frameWidth, 0, frameWidth, frameHeight }, juce::Colour ((juce::uint8) 0, (juce::uint8) i, (juce::uint8) 0));

        // Both names get the same strip, so the fader and the knob must show the same frame for
        // the same value. Each stream is closed at the end of its pass, so the files are complete
        // before the skin folder is set.
        for (auto* name : { "faderbig128.png", "knobbig128.png" })
        {
            juce::FileOutputStream out (folder.getChildFile (name));
            juce::PNGImageFormat().writeImageToStream (strip, out);
        }

        setStandardSkinsFolder (folder);
    }

    ~FaderAndKnobTest() override
    {
        // The order matters: the widgets go first, while their skin setup is still in place, then
        // the folder setting and the cached images, so that the next test does not meet this one's
        // strips. The files are deleted last, when nothing here needs them.
        releaseValueWidgets (widgets);
        setStandardSkinsFolder ({});
        SkinImageCache::clear();
        folder.deleteRecursively();
    }

    /** A widget of the class on amount, initialized, at its default size. */
    DraggableFrameStripWidget* open (const char* className)
    {
        // A null result is passed on, so that the caller's ASSERT_NE reports it in place of a
        // crash here.
        auto* widget = make<DraggableFrameStripWidget> (className, &holder->amount);

        if (widget != nullptr)
        {
            widget->initialize();
            int w = 0, h = 0;
            widget->computeDefaultSize (w, h);
            widget->setSize (w, h);
        }

        return widget;
    }

    /** The green of the widget's centre pixel: the frame drawn. */
    static int frameShown (juce::Component& widget)
    {
        // At scale 1 a snapshot pixel is a widget pixel, and PNG keeps colours exactly, so the
        // green read is the frame index. The widget has to be one frame in size: at 6 x 5 the
        // pixel read is (3, 2).
        auto image = widget.createComponentSnapshot (widget.getLocalBounds(), true, 1.0f);
        return image.getPixelAt (widget.getWidth() / 2, widget.getHeight() / 2).getGreen();
    }

    static juce::MouseEvent mouseAt (juce::Component& widget, juce::Point<float> position, juce::ModifierKeys modifiers)
    {
        // The press position is fixed at (3, 2), whatever position is passed, so distances that a
        // widget measures from the press are right only for gestures that begin there.
        const auto now = juce::Time::getCurrentTime();
        return { juce::Desktop::getInstance().getMainMouseSource(), position, modifiers,
                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                 &widget, &widget, now, { 3.0f, 2.0f }, now, 1, false };
    }

    /** Presses at (3, 2), drags by steps of 10 pixels to (3, 2) + offset, releases there. */
    static void drag (juce::Component& widget, juce::Point<float> offset, juce::ModifierKeys keys,
                      juce::ModifierKeys releaseKeys)
    {
        const juce::Point<float> start { 3.0f, 2.0f };
        const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
        // The left button's flag is combined with the modifier keys, as in a real press with a key
        // held down.
        widget.mouseDown (mouseAt (widget, start, left.withFlags (keys.getRawFlags())));

        // Ten equal moves cover the offset: for (0, -100) the pointer passes y = -8, then -18, and
        // ends at -98.
        for (int step = 1; step <= 10; ++step)
            widget.mouseDrag (mouseAt (widget, start + offset * (step / 10.0f), left.withFlags (keys.getRawFlags())));

        // The release carries releaseKeys alone, without the left button, so a test can let go
        // with other keys than it dragged with.
        widget.mouseUp (mouseAt (widget, start + offset, releaseKeys));
    }

    juce::File folder;
};

TEST_F (FaderAndKnobTest, TheFrameShownFollowsTheValueOnA128FrameStrip)
{
    auto* fader = open ("FaderWidget");
    auto* knob = open ("KnobWidget");
    ASSERT_NE (fader, nullptr);
    ASSERT_NE (knob, nullptr);
    EXPECT_EQ (fader->getWidth(), frameWidth) << "one frame's size";
    EXPECT_EQ (fader->getHeight(), frameHeight);

    struct Case { double value; int frame; };
    // The frame is the value times 128, rounded down: 0.25 gives 32, and 0.999 gives 127.87 and so
    // 127. The value 1.0 would give 128, one past the end, and is held at 127.
    const Case cases[] = { { 0.0, 0 }, { 0.25, 32 }, { 0.5, 64 }, { 0.999, 127 }, { 1.0, 127 } };

    for (auto& c : cases)
    {
        holder->amount.setValue (c.value);
        EXPECT_EQ (frameShown (*fader), c.frame) << c.value;
        EXPECT_EQ (frameShown (*knob), c.frame) << c.value;
    }

    // Not initialized: the first frame, whatever the value.
    fader->deinitialize();
    EXPECT_EQ (fader->getFrameIndex (stripFrames), 0);
}

TEST_F (FaderAndKnobTest, DragsMoveTheValueByTheirDirectionAndSpeedAsOneUndoableStep)
{
    const auto none = juce::ModifierKeys();
    const auto shift = juce::ModifierKeys (juce::ModifierKeys::shiftModifier);
    const auto ctrl = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier);
    const auto shiftCtrl = juce::ModifierKeys (juce::ModifierKeys::shiftModifier | juce::ModifierKeys::ctrlModifier);

    struct Case { const char* widget; juce::Point<float> offset; juce::ModifierKeys keys; double value; };
    // One pixel is worth 0.001. Shift divides that by ten and Ctrl multiplies it by ten, but both
    // together give a hundredth, so 100 pixels add 0.001. The knob adds movement to the right and
    // upwards: (100, 100) cancels out, and 50 to the left with Shift takes off 0.005.
    const Case cases[] = {
        { "FaderWidget", { 0.0f, -100.0f },   none,          0.3 },    // up 100: + 0.1
        { "FaderWidget", { 0.0f, -100.0f },   shift,         0.21 },   // with Shift: + 0.01
        { "FaderWidget", { 0.0f, -10.0f },    ctrl,          0.3 },    // with Ctrl: ten times faster
        { "FaderWidget", { 0.0f, -100.0f },   shiftCtrl,     0.201 },  // both: a hundredth
        { "FaderWidget", { 0.0f, 100.0f },    none,          0.1 },    // down lowers it
        { "FaderWidget", { 300.0f, 0.0f },    none,          0.2 },    // sideways: nothing
        { "FaderWidget", { 0.0f, -1000.0f },  none,          1.0 },    // clamped at the top
        { "FaderWidget", { 0.0f, 1000.0f },   none,          0.0 },    // and at the bottom
        { "KnobWidget",  { 100.0f, 0.0f },    none,          0.3 },    // right 100: + 0.1
        { "KnobWidget",  { 0.0f, -100.0f },   none,          0.3 },    // up 100: + 0.1
        { "KnobWidget",  { 100.0f, 100.0f },  none,          0.2 },    // right and down: unchanged
        { "KnobWidget",  { -50.0f, 0.0f },    shift,         0.195 },  // left, slowly
    };

    for (auto& c : cases)
    {
        const juce::String name = juce::String (c.widget) + " by " + c.offset.toString() + " keys " + juce::String (c.keys.getRawFlags());
        // The value is reset before the history is cleared, so the reset cannot show up among the
        // steps counted below.
        holder->amount.setValue (0.2);
        service.history.clear ("Open");
        auto* widget = open (c.widget);
        ASSERT_NE (widget, nullptr);

        drag (*widget, c.offset, c.keys, c.keys);

        EXPECT_NEAR (holder->amount.getValue(), c.value, 1e-9) << name;
        EXPECT_FALSE (widget->isDragging()) << name;

        // A drag that ends where it began must leave no undo step; this covers the sideways fader
        // and the knob dragged right and down.
        if (std::abs (c.value - 0.2) < 1e-9)
        {
            EXPECT_TRUE (steps().isEmpty()) << name << ": " << steps().joinIntoString ("; ");
            continue;
        }

        // The ten moves of a drag have to arrive as a single step, so that one undo returns to
        // 0.2.
        ASSERT_EQ (steps().size(), 1) << name << ": " << steps().joinIntoString ("; ");
        EXPECT_TRUE (steps()[0].startsWith ("Set ")) << steps()[0];
        service.history.undo();
        EXPECT_NEAR (holder->amount.getValue(), 0.2, 1e-9) << name << ": undo goes back to where the drag started";
    }
}

TEST_F (FaderAndKnobTest, AltOnReleaseRestoresTheStartAndARightPressStartsNoDrag)
{
    auto* fader = open ("FaderWidget");
    ASSERT_NE (fader, nullptr);
    service.history.clear ("Open");

    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    // Alt is held at the release only, so the moves before it run as in a plain drag, which would
    // have ended at 0.3.
    drag (*fader, { 0.0f, -100.0f }, {}, juce::ModifierKeys (juce::ModifierKeys::altModifier));
    EXPECT_NEAR (holder->amount.getValue(), 0.2, 1e-9) << "the drag was cancelled";
    EXPECT_FALSE (fader->isDragging());

    // A right press, drag and release change nothing.
    const auto right = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);
    fader->mouseDown (mouseAt (*fader, { 3.0f, 2.0f }, right));
    EXPECT_FALSE (fader->isDragging());
    fader->mouseDrag (mouseAt (*fader, { 3.0f, -100.0f }, right));
    fader->mouseUp (mouseAt (*fader, { 3.0f, -100.0f }, right));
    EXPECT_NEAR (holder->amount.getValue(), 0.2, 1e-9);

    // A right release in the middle of a left drag does not end it.
    fader->mouseDown (mouseAt (*fader, { 3.0f, 2.0f }, left));
    // From y = 2 to y = -48 is 50 pixels up, which adds 0.05 to 0.2.
    fader->mouseDrag (mouseAt (*fader, { 3.0f, -48.0f }, left));
    fader->mouseUp (mouseAt (*fader, { 3.0f, -48.0f }, right));
    EXPECT_TRUE (fader->isDragging());
    fader->mouseUp (mouseAt (*fader, { 3.0f, -48.0f }, {}));
    EXPECT_NEAR (holder->amount.getValue(), 0.25, 1e-9);
    EXPECT_FALSE (fader->isDragging());

    // Not initialized: a press starts nothing.
    fader->deinitialize();
    fader->mouseDown (mouseAt (*fader, { 3.0f, 2.0f }, left));
    EXPECT_FALSE (fader->isDragging());
}

TEST_F (FaderAndKnobTest, TheClassesAreDeclaredWithTheirSkinAndTheBaseIsAbstract)
{
    // The target is of a kind the class accepts, so the null result comes from the class being
    // abstract.
    EXPECT_EQ (instantiateValueWidget (zek::findClass ("DraggablePercentageValueWidget"), &holder->amount, nullptr), nullptr);

    struct Case { const char* name; const char* image; };
    for (auto& c : { Case { "FaderWidget", "faderbig128.png" }, Case { "KnobWidget", "knobbig128.png" } })
    {
        auto* cls = zek::findClass (c.name);
        ASSERT_NE (cls, nullptr) << c.name;
        EXPECT_TRUE (cls->inheritsFrom (zek::findClass ("DraggablePercentageValueWidget"))) << c.name;
        EXPECT_TRUE (cls->inheritsFrom (zek::findClass ("PercentageValueWidget"))) << c.name;
        auto* widget = make<DraggableFrameStripWidget> (c.name, &holder->amount);
        ASSERT_NE (widget, nullptr) << c.name;
        EXPECT_EQ (widget->skin.bitmapPath.getValue(), c.image) << c.name;
    }
}

TEST_F (FaderAndKnobTest, TheDefaultSkinHasStripsOf128DistinctFrames)
{
    // Replaces the folder set by the constructor. The cache is emptied as well, so that the
    // strips, which have the same file names in both folders, are read from the resources.
    setStandardSkinsFolder (juce::File (FLOX_TEST_RESOURCES_FOLDER).getChildFile ("Skins/standard"));
    SkinImageCache::clear();

    // Frames of 24 x 96 for the fader, 32 x 32 for the knob: a strip of another frame count
    // would be cut into frames of another width.
    struct Case { const char* name; int width, height; };
    for (auto& c : { Case { "FaderWidget", 24, 96 }, Case { "KnobWidget", 32, 32 } })
    {
        const auto* name = c.name;
        auto* widget = open (name);
        ASSERT_NE (widget, nullptr);
        // The image is loaded explicitly so that the frame count below is that of the strip on
        // disk.
        widget->skin.loadImage();
        ASSERT_EQ (widget->skin.getNumFrames(), stripFrames) << name;
        int width = 0, height = 0;
        widget->computeDefaultSize (width, height);
        EXPECT_EQ (juce::Point<int> (width, height), juce::Point<int> (c.width, c.height)) << name;
        widget->setSize (width, height);

        // The lowest, middle and highest values draw different pictures.
        juce::StringArray pictures;
        // Each picture is encoded as PNG and kept as hex text, and a text already in the list is
        // not added again. Three entries at the end therefore mean that no two of the three values
        // look alike.
        for (double value : { 0.0, 0.5, 1.0 })
        {
            holder->amount.setValue (value);
            auto image = widget->createComponentSnapshot (widget->getLocalBounds(), true, 1.0f);
            juce::MemoryOutputStream out;
            juce::PNGImageFormat().writeImageToStream (image, out);
            pictures.addIfNotAlreadyThere (juce::String::toHexString (out.getData(), (int) out.getDataSize(), 0));
        }
        EXPECT_EQ (pictures.size(), 3) << name;
    }
}

} // namespace
} // namespace flox::test
