/*
 * Paints the image, gradient, logo and empty panel widgets over a plain canvas and compares single
 * pixels with known frame colours, after writing the needed images into the test's skin folder.
 * Registration, default sizes and the committed skin images are checked too. Images a widget needs
 * at creation must be written before it is made, and a program must exist before a logo is
 * initialised.
 */
#include "Flox/Core/StackLayout.h"
#include "Flox/Static/EmptyPanelWidget.h"
#include "Flox/Static/GradientWidget.h"
#include "Flox/Static/GripWidget.h"
#include "Flox/Static/ImageWidget.h"
#include "Flox/Static/LogoWidget.h"
#include "Flox/Utilities/Tests/SkinFolderTest.h"
#include "Flox/Utilities/UniformWidgetBackground.h"
#include "Zek/Application/Program.h"

namespace flox::test
{
namespace
{

// Fixture that keeps the widgets it makes alive: make takes one reference on each and records it,
// and the destructor gives them back, so a test can use the plain pointers until it ends.
class StaticWidgetsTest : public SkinFolderTest
{
protected:
    std::vector<zek::Object*> made;

    ~StaticWidgetsTest() override
    {
        // Widgets go in reverse order of creation. A derived destructor runs before its base's, so
        // they are released while the SkinFolderTest part still exists.
        for (auto it = made.rbegin(); it != made.rend(); ++it)
            (*it)->releaseReference (true);
    }

    /** A widget of that class, made through the class registry and held until the end of the test. */
    template <class T>
    T* make (const char* className)
    {
        auto* widget = dynamic_cast<T*> (createWidgetByClassName (className, nullptr));
        EXPECT_NE (widget, nullptr) << className;

        // Only a widget of the requested class is recorded, so the destructor can release each
        // entry without a null check.
        if (widget != nullptr)
        {
            widget->addReference();
            made.push_back (widget);
        }

        return widget;
    }

    /** The component painted alone over canvasColour. */
    static juce::Image paintOnCanvas (juce::Component& component)
    {
        auto canvas = makeCanvas (component.getWidth(), component.getHeight());
        juce::Graphics g (canvas);
        component.paint (g);
        return canvas;
    }

    /** The first and last rows holding a pixel for which test holds (an empty range when none). */
    template <class Test>
    static juce::Range<int> rowsWhere (const juce::Image& image, Test test)
    {
        // first is fixed by the first matching row and last follows each later one; -1 means no
        // match yet.
        int first = -1, last = -1;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (test (image.getPixelAt (x, y)))
                {
                    if (first < 0) first = y;
                    last = y;
                    break;
                }

        // The end is exclusive: matches in rows 34 to 65 give [34, 66).
        return first < 0 ? juce::Range<int>() : juce::Range<int> (first, last + 1);
    }
};

/** A program whose three logo images are opaque squares of the given sizes, in colours 0, 1, 2. */
class LogoProgram : public zek::Program
{
public:
    // The random suffix gives each program a name that is unlikely to repeat.
    explicit LogoProgram (std::array<int, 3> sizesToUse)
        : Program ("StaticWidgetsTest" + juce::String (juce::Random::getSystemRandom().nextInt (1000000))),
          sizes (sizesToUse)
    {
    }

    juce::Image getProgramImage (int index) override
    {
        ++numRequests;
        // The index is not checked here, so callers must stay within 0 to 2.
        const int size = sizes[(size_t) index];
        // The image starts uncleared because the next line fills every pixel.
        juce::Image image (juce::Image::RGB, size, size, false);
        image.clear (image.getBounds(), frameColour (index));
        return image;
    }

    std::array<int, 3> sizes;
    int numRequests = 0;
};

//==============================================================================
TEST_F (StaticWidgetsTest, TheStaticLibraryRegistersItsWidgetsWithTheirVariables)
{
    const struct { const char* name; std::vector<const char*> variables; } classes[] = {
        { "ImageWidget",      { "skin", "semiTransparent" } },
        { "GradientWidget",   { "skin" } },
        { "GripWidget",       { "skin" } },
        { "LogoWidget",       {} },
        { "EmptyPanelWidget", {} },
    };

    // The listed classes derive directly from LegacyWidget, so this count is the index of their
    // first own variable: skin of ImageWidget is at inherited + 0, semiTransparent at inherited +
    // 1.
    const int inherited = zek::findClass ("LegacyWidget")->getNumVariables();

    for (const auto& c : classes)
    {
        SCOPED_TRACE (c.name);
        auto* cls = zek::findClass (c.name);
        ASSERT_NE (cls, nullptr);
        EXPECT_EQ (cls->getDeclaredBaseClass(), zek::findClass ("LegacyWidget"));
        // The count is asserted before the loop below reads declarations by index, so a class with
        // too few variables stops the test here.
        ASSERT_EQ (cls->getNumVariables(), inherited + (int) c.variables.size());

        for (size_t i = 0; i < c.variables.size(); ++i)
            EXPECT_EQ (cls->getVariableDeclarationAt (inherited + (int) i)->getName(), juce::String (c.variables[i]));

        EXPECT_NE (make<Widget> (c.name), nullptr) << "creatable";
    }

    EXPECT_EQ (make<GripWidget> ("GripWidget")->skin.bitmapPath.getValue(), "gripbutton2.png");
    EXPECT_EQ (make<ImageWidget> ("ImageWidget")->skin.bitmapPath.getValue(), "");
}

//==============================================================================
TEST_F (StaticWidgetsTest, AnImageShowsTheSecondFrameCentredAndHalfAsStrongWhenSemiTransparent)
{
    // Two frames of 10 x 8 each; the default size expected below is that of one frame, not of the
    // whole strip.
    writeStrip ("pictures/strip2.png", 2, 10, 8, false);
    writeStrip ("pictures/single.png", 1, 12, 6, false);

    auto* image = make<ImageWidget> ("ImageWidget");
    image->skin.bitmapPath.setValue ("pictures/strip2.png");
    int width = 0, height = 0;
    image->computeDefaultSize (width, height);
    EXPECT_EQ (width, 10);
    EXPECT_EQ (height, 8);

    // The odd sizes leave 21 and 13 pixels to share, so the test also fixes that half pixels round
    // down.
    image->juce::Component::setSize (31, 21);
    auto canvas = paintOnCanvas (*image);
    // (31 - 10) / 2 = 10, (21 - 8) / 2 = 6.
    EXPECT_EQ (canvas.getPixelAt (10, 6), frameColour (1));
    // The frame's last pixel: 10 + 10 - 1 = 19 and 6 + 8 - 1 = 13.
    EXPECT_EQ (canvas.getPixelAt (19, 13), frameColour (1));
    EXPECT_TRUE (untouchedOutside (canvas, { 10, 6, 10, 8 }));

    image->semiTransparent.setValue (true);
    const auto half = paintOnCanvas (*image).getPixelAt (12, 9);
    EXPECT_NE (half, frameColour (1));
    EXPECT_LT (half.getBrightness(), frameColour (1).getBrightness()) << "half the frame over the black canvas";
    EXPECT_GT (half.getBrightness(), 0.0f);

    image->semiTransparent.setValue (false);
    EXPECT_EQ (paintOnCanvas (*image).getPixelAt (12, 9), frameColour (1));

    // A single image shows its only frame.
    image->skin.bitmapPath.setValue ("pictures/single.png");
    // The 12 x 6 image starts at (31 - 12) / 2 = 9 and (21 - 6) / 2 = 7, so (15, 10) lies well
    // inside it.
    EXPECT_EQ (paintOnCanvas (*image).getPixelAt (15, 10), frameColour (0));

    // A missing image: 100 x 100, and nothing over the background.
    image->skin.bitmapPath.setValue ("pictures/missing.png");
    image->computeDefaultSize (width, height);
    EXPECT_EQ (width, 100);
    EXPECT_EQ (height, 100);
    // With an empty rectangle no pixel of the canvas may have changed.
    EXPECT_TRUE (untouchedOutside (paintOnCanvas (*image), {}));
}

TEST_F (StaticWidgetsTest, AGradientIsStretchedOverTheWholeWidget)
{
    juce::Image twoBands (juce::Image::ARGB, 4, 16, true);
    twoBands.clear ({ 0, 0, 4, 8 }, frameColour (2));
    twoBands.clear ({ 0, 8, 4, 8 }, frameColour (4));
    writeImage ("gradients/bands.png", twoBands);

    auto* gradient = make<GradientWidget> ("GradientWidget");
    int width = 0, height = 0;
    gradient->computeDefaultSize (width, height);
    EXPECT_EQ (width, 100) << "no image yet";
    EXPECT_EQ (height, 100);

    gradient->skin.bitmapPath.setValue ("gradients/bands.png");
    gradient->computeDefaultSize (width, height);
    EXPECT_EQ (width, 4);
    EXPECT_EQ (height, 16);

    gradient->juce::Component::setSize (60, 40);
    // Stretching 16 rows to 40 scales by 2.5, so the bands meet at y 8 * 2.5 = 20. The samples at
    // rows 15 and 25 keep 5 pixels away from that edge, where scaling may blend the colours.
    const auto canvas = paintOnCanvas (*gradient);
    EXPECT_EQ (canvas.getPixelAt (1, 1), frameColour (2));
    EXPECT_EQ (canvas.getPixelAt (58, 15), frameColour (2));
    EXPECT_EQ (canvas.getPixelAt (1, 38), frameColour (4));
    EXPECT_EQ (canvas.getPixelAt (58, 25), frameColour (4));
}

TEST_F (StaticWidgetsTest, ALogoDrawsTheLargestProgramImageThatFitsOffsetFromTheCentre)
{
    auto* logo = make<LogoWidget> ("LogoWidget");
    logo->juce::Component::setSize (150, 100);
    EXPECT_TRUE (untouchedOutside (paintOnCanvas (*logo), {})) << "no images before initialization";

    // The program has to exist before initialize, which requests the three images from it.
    LogoProgram program ({ 60, 40, 10 });
    logo->initialize();
    EXPECT_EQ (program.numRequests, 3);

    // min (150, 100) - 50 = 50: image 1 (40 wide) is the first narrower than that.
    const struct { int width, height, index; } cases[] = {
        { 150, 100, 1 }, { 200, 111, 0 }, { 200, 110, 1 }, { 80, 80, 2 }, { 60, 200, -1 },
    };

    // The comparison is strict. 200 x 111 leaves 61, so the 60 wide image fits; 200 x 110 leaves
    // 60, which is not enough, and the 40 wide one is taken. 80 x 80 leaves 30 for the 10 wide
    // image, and 60 x 200 leaves 10, for which even that is too wide.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        logo->juce::Component::setSize (c.width, c.height);
        const auto canvas = paintOnCanvas (*logo);

        if (c.index < 0)
        {
            EXPECT_TRUE (untouchedOutside (canvas, {})) << "nothing fits: only the background";
            // An index of -1 must not reach the lookup in sizes below.
            continue;
        }

        const int size = program.sizes[(size_t) c.index];
        // The logo sits 25 pixels right of and below the centre: in 150 x 100 the 40 wide image
        // starts at 55 + 25 = 80 and 30 + 25 = 55. As its size is under the smaller side less 50,
        // it still ends inside the widget.
        const juce::Rectangle<int> where ((c.width - size) / 2 + 25, (c.height - size) / 2 + 25, size, size);
        EXPECT_EQ (canvas.getPixelAt (where.getX(), where.getY()), frameColour (c.index));
        EXPECT_EQ (canvas.getPixelAt (where.getRight() - 1, where.getBottom() - 1), frameColour (c.index));
        EXPECT_TRUE (untouchedOutside (canvas, where));
    }

    logo->deinitialize();
    // Image 1 was drawn at this size in the loop, so an untouched canvas now comes from the
    // missing images and not from a lack of room.
    logo->juce::Component::setSize (150, 100);
    EXPECT_TRUE (untouchedOutside (paintOnCanvas (*logo), {})) << "the images go with the content";
}

TEST_F (StaticWidgetsTest, ALogoOfTheBaseProgramIsItsSmallPlainImage)
{
    zek::Program program ("StaticWidgetsTest" + juce::String (juce::Random::getSystemRandom().nextInt (1000000)));

    LogoWidget logo;
    logo.initialize();

    for (int index = 0; index < 3; ++index)
    {
        SCOPED_TRACE (index);
        const auto& image = logo.getLogoImage (index);
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), 4);
        EXPECT_EQ (image.getHeight(), 4);

        // Every pixel of the three images is compared with one pixel of image 0, so they must
        // share a single colour.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ (image.getPixelAt (x, y), logo.getLogoImage (0).getPixelAt (0, 0));
    }

    // This widget is a local that make does not hold, so the test itself pairs initialize with
    // deinitialize, before the logo and then the program are destroyed.
    logo.deinitialize();
}

//==============================================================================
TEST_F (StaticWidgetsTest, AnEmptyPanelShowsTheCrossAndItsCaptionBelowOnItsDarkBackground)
{
    // The icon is written before the panel is made, because getIcon is expected to be valid right
    // after creation.
    juce::Image cross (juce::Image::ARGB, 32, 32, true);
    cross.clear (cross.getBounds(), frameColour (2));
    writeImage ("cross.png", cross);

    auto* panel = make<EmptyPanelWidget> ("EmptyPanelWidget");
    EXPECT_EQ (panel->caption.getValue(), "Empty panel");
    EXPECT_TRUE (panel->usesCaption());
    ASSERT_TRUE (panel->getIcon().isValid());

    auto* background = dynamic_cast<UniformWidgetBackground*> (panel->background.get());
    ASSERT_NE (background, nullptr);
    EXPECT_EQ (background->color.getColour(), juce::Colour (0xff0d0e0e));
    EXPECT_EQ (background->getParent(), &panel->background) << "the panel owns its background";

    panel->juce::Component::setSize (200, 100);
    // The area starts at the icon's height, 32, and ends at 150, which is 50 below the panel. Its
    // middle, 32 + 118 / 2 = 91, is where the caption is centred.
    EXPECT_EQ (panel->getCaptionArea(), juce::Rectangle<int> (0, 32, 200, 118));

    const auto canvas = paintOnCanvas (*panel);
    EXPECT_EQ (canvas.getPixelAt (2, 2), juce::Colour (0xff0d0e0e));
    // The icon, unscaled and centred: (84, 34) to (116, 66).
    EXPECT_EQ (canvas.getPixelAt (84, 34), frameColour (2));
    EXPECT_EQ (canvas.getPixelAt (115, 65), frameColour (2));
    // One pixel to the left of the icon and one below it still show the background, which rules
    // out a scaled or shifted icon.
    EXPECT_EQ (canvas.getPixelAt (83, 34), juce::Colour (0xff0d0e0e));
    EXPECT_EQ (canvas.getPixelAt (84, 66), juce::Colour (0xff0d0e0e));

    // The caption, light grey, centred 25 pixels below the icon's bottom (y 91).
    const auto captionRows = rowsWhere (canvas, [] (juce::Colour c) { return c.getRed() > 60 && c.getRed() == c.getBlue(); });
    // The background cannot match the filter: its red is 0x0d, which is 13 and below 60.
    ASSERT_FALSE (captionRows.isEmpty());
    EXPECT_GE (captionRows.getStart(), 66);
    EXPECT_NEAR ((captionRows.getStart() + captionRows.getEnd()) / 2.0, 91.0, 3.0);

    // White at alpha 0.6 over the background gives at most 153 + 5.2, and 2 more are allowed for
    // rounding, so the limit is 160 after the cast.
    for (int y = captionRows.getStart(); y < captionRows.getEnd(); ++y)
        for (int x = 0; x < 200; ++x)
            EXPECT_LE (canvas.getPixelAt (x, y).getRed(), (juce::uint8) (0.6 * 255 + 0.4 * 0x0d + 2)) << "white at alpha 0.6";
}

TEST_F (StaticWidgetsTest, AnEmptyPanelWithoutItsIconCentresTheCaptionLower)
{
    auto* panel = make<EmptyPanelWidget> ("EmptyPanelWidget");
    // This test writes no cross.png into the skin folder, so the panel has no valid icon.
    EXPECT_FALSE (panel->getIcon().isValid());
    panel->juce::Component::setSize (200, 100);
    EXPECT_EQ (panel->getCaptionArea(), juce::Rectangle<int> (0, 0, 200, 150));

    const auto rows = rowsWhere (paintOnCanvas (*panel), [] (juce::Colour c) { return c.getRed() > 60; });
    ASSERT_FALSE (rows.isEmpty());
    // The area from 0 to 150 has its middle at 75, which is 25 below the middle of the 100 pixel
    // high panel.
    EXPECT_NEAR ((rows.getStart() + rows.getEnd()) / 2.0, 75.0, 3.0);
}

TEST_F (StaticWidgetsTest, TheCommittedSkinHoldsTheImagesOfTheStaticWidgets)
{
    // The folder is switched before the panel and the grip are built, so that they find their
    // images in the committed skin.
    setStandardSkinsFolder (juce::File (FLOX_TEST_RESOURCES_FOLDER).getChildFile ("Skins/standard"));

    EmptyPanelWidget panel;
    ASSERT_TRUE (panel.getIcon().isValid()) << "cross.png";
    EXPECT_TRUE (panel.getIcon().hasAlphaChannel());

    GripWidget grip;
    int width = 0, height = 0;
    grip.computeDefaultSize (width, height);
    EXPECT_EQ (grip.skin.getNumFrames(), 2);
    // The two frames lie side by side, so one frame is half the image wide.
    EXPECT_EQ (width, grip.skin.getImage().getWidth() / 2);
}

} // namespace
} // namespace flox::test
