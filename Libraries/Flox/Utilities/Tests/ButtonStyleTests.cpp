#include "Flox/Application/Tests/FloxTestSupport.h"
#include "Flox/Core/LegacyWidget.h"
#include "Flox/Utilities/IconPaths.h"
#include "Flox/Utilities/ImageButtonStyle.h"
#include "Flox/Utilities/LabeledImageButtonStyle.h"
#include "Flox/Utilities/SkinFiles.h"
#include "Flox/Utilities/SkinImageCache.h"
#include "Flox/Utilities/TextButtonStyle.h"
#include "Zek/Pointer/Attachable.h"
#include "Zek/Standard/Color.h"

namespace flox::test
{
namespace
{

//==============================================================================
/** The smallest button a style can decorate: a legacy widget holding the style in "style". */
class StyleTestButton : public LegacyWidget
{
public:
    StyleTestButton()   { style.setParent (this); }

    zek::OwnedPointer<ButtonStyle> style;

    void paint (juce::Graphics& g) override
    {
        ++paints;
        LegacyWidget::paint (g);
    }

    int paints = 0;

    /** Sets the style (held by "style") and the component's size. */
    ButtonStyle& use (ButtonStyle* newStyle, int width, int height)
    {
        style.set (newStyle, false);
        juce::Component::setSize (width, height);
        return *newStyle;
    }
};

class StyleTestButtonClass : public zek::CppClassOf<StyleTestButton, StyleTestButtonClass>
{
public:
    StyleTestButtonClass() : CppClassOf ({ "LegacyWidget", false, {},
                                           { ZEK_VARIABLE (StyleTestButton, style, "OwnedPointer(ButtonStyle)", false) } }) {}
};

/** A button that is a value widget: it shows a target object. */
class StyleTestValueButton : public StyleTestButton,
                             public zek::Attachable
{
};

class StyleTestValueButtonClass : public zek::CppClassOf<StyleTestValueButton, StyleTestValueButtonClass>
{
public:
    StyleTestValueButtonClass() : CppClassOf ({ "StyleTestButton", false }) {}
};

class StyleTestLibrary : public zek::Library
{
public:
    StyleTestLibrary()              { addRegistrations (rows); }
    ~StyleTestLibrary() override    { removeRegistrations (rows); }
    juce::String getLibraryName() const override    { return "ButtonStyleTests"; }

private:
    static inline const zek::LibraryRegistration rows[] =
    {
        zek::registerClass<StyleTestButtonClass>        ("StyleTestButton"),
        zek::registerClass<StyleTestValueButtonClass>   ("StyleTestValueButton"),
    };
};

// Opaque, clearly different colours: frame i of a strip is filled with styleStripColour (i).
juce::Colour styleStripColour (int index)
{
    static const juce::Colour colours[] = { juce::Colour (0xff2040c0), juce::Colour (0xff20c040),
                                            juce::Colour (0xffc02040), juce::Colour (0xffc0c020) };
    return colours[index % 4];
}

bool styleSameColour (juce::Colour a, juce::Colour b, int tolerance = 3)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
        && std::abs (a.getBlue() - b.getBlue()) <= tolerance && std::abs (a.getAlpha() - b.getAlpha()) <= tolerance;
}

/** The box around every pixel of an image that is not fully transparent (empty when none is). */
juce::Rectangle<int> styleInkBounds (const juce::Image& image)
{
    int left = image.getWidth(), top = image.getHeight(), right = -1, bottom = -1;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > 0)
            {
                left = juce::jmin (left, x);
                right = juce::jmax (right, x);
                top = juce::jmin (top, y);
                bottom = juce::jmax (bottom, y);
            }

    return right < 0 ? juce::Rectangle<int>() : juce::Rectangle<int> (left, top, right - left + 1, bottom - top + 1);
}

/** The box around the pixels of exactly that opaque colour (empty when there is none). */
juce::Rectangle<int> styleColourBounds (const juce::Image& image, juce::Colour colour)
{
    juce::Image mask (juce::Image::ARGB, image.getWidth(), image.getHeight(), true);

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y) == colour)
                mask.setPixelAt (x, y, juce::Colours::white);

    return styleInkBounds (mask);
}

/** The most opaque pixel (the first one found): the colour of a text's solid strokes. */
juce::Colour styleStrongestPixel (const juce::Image& image)
{
    juce::Colour strongest (0x00000000);

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > strongest.getAlpha())
                strongest = image.getPixelAt (x, y);

    return strongest;
}

//==============================================================================
/** The object model, the test buttons and a skins folder of its own into which each test writes
    its images. */
class ButtonStyleTest : public FloxModelTest
{
protected:
    ButtonStyleTest()
    {
        zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<StyleTestLibrary>());

        folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                   .getChildFile ("ButtonStyleTest-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));
        folder.createDirectory();
        setStandardSkinsFolder (folder);
    }

    ~ButtonStyleTest() override
    {
        buttons.clear();
        setStandardSkinsFolder ({});
        SkinImageCache::clear();
        clearIconPathCaches();
        folder.deleteRecursively();

        if (auto* topLevel = zek::TopLevelLibrary::getInstanceWithoutCreating())
        {
            topLevel->resetDefaultObjects();
            topLevel->removeLibrary ("ButtonStyleTests");
        }
    }

    /** A new button of that class, held until the end of the test. */
    template <class T = StyleTestButton>
    T& makeButton (const juce::String& className = "StyleTestButton")
    {
        auto* widget = dynamic_cast<T*> (createWidgetByClassName (className, nullptr));
        EXPECT_NE (widget, nullptr);
        buttons.push_back (std::make_unique<zek::OwnedPointer<Widget>> (widget));
        return *widget;
    }

    /** Writes a strip of frames of frameWidth x frameHeight, frame i filled with styleStripColour (i). */
    void writeStrip (const juce::String& path, int numFrames, int frameWidth, int frameHeight)
    {
        juce::Image strip (juce::Image::ARGB, frameWidth * numFrames, frameHeight, true);

        for (int i = 0; i < numFrames; ++i)
            strip.clear ({ i * frameWidth, 0, frameWidth, frameHeight }, styleStripColour (i));

        auto file = folder.getChildFile (path);
        file.getParentDirectory().createDirectory();
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (strip, out);
    }

    /** What the style paints on its button (a transparent canvas of the button's size). */
    static juce::Image paintStyle (StyleTestButton& button, bool mouseOver, bool down, bool dimmed)
    {
        juce::Image canvas (juce::Image::ARGB, button.getWidth(), button.getHeight(), true);
        juce::Graphics g (canvas);
        button.style->paint (g, mouseOver, down, dimmed);
        return canvas;
    }

    static juce::Image paintContentOnly (StyleTestButton& button, int state, bool dimmed)
    {
        juce::Image canvas (juce::Image::ARGB, button.getWidth(), button.getHeight(), true);
        juce::Graphics g (canvas);
        button.style->paintContent (g, state, dimmed);
        return canvas;
    }

    juce::File folder;
    std::vector<std::unique_ptr<zek::OwnedPointer<Widget>>> buttons;
};

//==============================================================================
TEST_F (ButtonStyleTest, AStyleFindsTheButtonThatHoldsItAndFallsBackWithoutOne)
{
    // Alone, a style has no button: it is 22 x 22, has no tooltip and paints nothing.
    TextButtonStyle loose ("Play");
    EXPECT_EQ (loose.findButton(), nullptr);
    int width = 0, height = 0;
    loose.getPreferredSize (width, height);
    EXPECT_EQ (juce::Point<int> (width, height), juce::Point<int> (22, 22));
    EXPECT_EQ (loose.getTooltip(), "");
    EXPECT_FALSE (loose.hasDefaultContent());

    juce::Image canvas (juce::Image::ARGB, 40, 20, true);
    {
        juce::Graphics g (canvas);
        loose.paint (g, true, true, false);
    }
    EXPECT_TRUE (styleInkBounds (canvas).isEmpty());

    // Held by a button's pointer variable, the style finds the button (two owners up).
    auto& button = makeButton();
    auto& style = button.use (new TextButtonStyle(), 60, 20);
    EXPECT_EQ (style.findButton(), &button);
    EXPECT_EQ (style.getButton(), &button);
}

TEST_F (ButtonStyleTest, TheContentStateFavoursHoverOverPressAndDimmingGreysTheIcon)
{
    // A four-frame icon of 8 x 8: each state shows its own frame, centred on the 20 x 12 button.
    writeStrip ("Icons/states-4.png", 4, 8, 8);
    auto& button = makeButton();
    button.use (new ImageButtonStyle ("Icons/states-4.png", ""), 20, 12);

    struct Case { bool over, down; int frame; };
    const Case cases[] = {
        { false, false, 0 },
        { true,  false, 1 },
        { true,  true,  1 },    // hovered while pressed: hover wins
        { false, true,  2 },    // pressed with the mouse outside
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("over ") + (c.over ? "yes" : "no") + ", down " + (c.down ? "yes" : "no"));
        const auto image = paintStyle (button, c.over, c.down, false);
        EXPECT_EQ (styleColourBounds (image, styleStripColour (c.frame)), juce::Rectangle<int> (6, 2, 8, 8));
        EXPECT_EQ (styleInkBounds (image), juce::Rectangle<int> (6, 2, 8, 8));
    }

    // Dimmed: the icon is greyed at opacity 0.4.
    const auto dimmed = paintStyle (button, false, false, true);
    const auto pixel = dimmed.getPixelAt (10, 6);
    EXPECT_NEAR (pixel.getAlpha(), 0.4 * 255, 2);
    EXPECT_EQ (pixel.getRed(), pixel.getGreen());
    EXPECT_EQ (pixel.getGreen(), pixel.getBlue());

    // A two-frame icon shows its last frame for the pressed state.
    writeStrip ("Icons/pair-2.png", 2, 8, 8);
    auto& pair = makeButton();
    pair.use (new ImageButtonStyle ("Icons/pair-2.png", ""), 8, 8);
    EXPECT_EQ (styleColourBounds (paintStyle (pair, false, true, false), styleStripColour (1)), juce::Rectangle<int> (0, 0, 8, 8));
}

TEST_F (ButtonStyleTest, PaintingWithAStateMakesADimmedButtonTranslucent)
{
    writeStrip ("Icons/states-4.png", 4, 8, 8);
    auto& button = makeButton();
    button.use (new ImageButtonStyle ("Icons/states-4.png", ""), 8, 8);

    juce::Image canvas (juce::Image::ARGB, 8, 8, true);
    juce::Graphics g (canvas);

    // The state given is the one drawn, whatever the mouse does.
    button.style->paintWithState (g, 2, true, false, false);
    EXPECT_EQ (canvas.getPixelAt (4, 4), styleStripColour (2));
    EXPECT_FLOAT_EQ (button.getAlpha(), 1.0f);

    button.style->paintWithState (g, 0, false, false, true);
    EXPECT_NEAR (button.getAlpha(), 0.4f, 0.01f);

    button.style->paintWithState (g, 0, false, false, false);
    EXPECT_FLOAT_EQ (button.getAlpha(), 1.0f);
}

TEST_F (ButtonStyleTest, TheBackgroundFrameFollowsTheMouseAndTheFrameCount)
{
    // Solid frames of 30 x 20, fitted to a 40 x 24 button: the whole button shows the frame's colour.
    writeStrip ("Backgrounds/one-1.png", 1, 30, 20);
    writeStrip ("Backgrounds/pair-2.png", 2, 30, 20);
    writeStrip ("Backgrounds/triple-3.png", 3, 30, 20);
    writeStrip ("Backgrounds/quad-4.png", 4, 30, 20);

    struct Case { const char* skin; bool over, down, dimmed; int frame; };
    const Case cases[] = {
        { "Backgrounds/triple-3.png", false, false, false, 0 },
        { "Backgrounds/triple-3.png", true,  false, false, 1 },
        { "Backgrounds/triple-3.png", true,  true,  false, 2 },   // pressed with the mouse over it
        { "Backgrounds/triple-3.png", false, true,  false, 2 },   // pressed with the mouse outside
        { "Backgrounds/triple-3.png", true,  true,  true,  0 },   // dimmed
        { "Backgrounds/triple-3.png", false, true,  true,  0 },
        { "Backgrounds/pair-2.png",   true,  false, false, 1 },
        { "Backgrounds/pair-2.png",   true,  true,  false, 1 },
        { "Backgrounds/pair-2.png",   false, true,  false, 0 },
        { "Backgrounds/pair-2.png",   true,  false, true,  0 },
        { "Backgrounds/one-1.png",    true,  true,  false, 0 },
        { "Backgrounds/quad-4.png",   true,  false, false, 0 },
        { "Backgrounds/quad-4.png",   false, true,  false, 0 },
    };

    auto& button = makeButton();
    auto& style = button.use (new ImageButtonStyle(), 40, 24);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.skin) + (c.over ? ", over" : "") + (c.down ? ", down" : "") + (c.dimmed ? ", dimmed" : ""));
        style.background.setValue (c.skin);
        const auto image = paintStyle (button, c.over, c.down, c.dimmed);

        for (auto point : { juce::Point<int> (0, 0), juce::Point<int> (20, 12), juce::Point<int> (39, 23) })
            EXPECT_EQ (image.getPixelAt (point.x, point.y), styleStripColour (c.frame)) << point.toString();
    }

    // Turned off, no background is drawn.
    style.usesBackground.setValue (false);
    EXPECT_TRUE (styleInkBounds (paintStyle (button, true, false, false)).isEmpty());
}

TEST_F (ButtonStyleTest, ADimmedTextButtonShowsTheFirstFrameUnderHalfTransparentText)
{
    writeStrip ("Backgrounds/triple-3.png", 3, 30, 20);

    auto& button = makeButton();
    auto& style = button.use (new TextButtonStyle ({}, zek::Justification::middleCenter, 30, 2), 80, 40);
    button.caption.setValue ("I");
    style.background.setValue ("Backgrounds/triple-3.png");

    // Over the opaque frame the text's own alpha shows in the blend: half white over the frame.
    const auto image = paintStyle (button, true, true, true);
    EXPECT_EQ (image.getPixelAt (1, 1), styleStripColour (0));

    const auto frame = styleStripColour (0);
    const auto text = juce::Colours::white.darker (0.5f);
    const auto expected = frame.interpolatedWith (text, 0.5f);
    bool found = false;

    for (int y = 0; y < image.getHeight() && ! found; ++y)
        for (int x = 0; x < image.getWidth() && ! found; ++x)
            found = styleSameColour (image.getPixelAt (x, y), expected, 4);

    EXPECT_TRUE (found) << "no pixel of " << expected.toDisplayString (true);
}

//==============================================================================
TEST_F (ButtonStyleTest, TheTextIsTheCaptionElseTheTargetNameElseTheButtonName)
{
    auto& button = makeButton();
    auto& style = static_cast<TextButtonStyle&> (button.use (new TextButtonStyle(), 60, 20));
    EXPECT_EQ (style.getText(), button.getName());
    EXPECT_TRUE (style.getText().isNotEmpty());

    button.caption.setValue ("Play");
    EXPECT_EQ (style.getText(), "Play");

    // A value widget shows the name of its target, without its parent's.
    auto& valueButton = makeButton<StyleTestValueButton> ("StyleTestValueButton");
    auto& valueStyle = static_cast<TextButtonStyle&> (valueButton.use (new TextButtonStyle(), 60, 20));
    EXPECT_EQ (valueStyle.getText(), "<detached>");

    auto& shown = makeButton();
    valueButton.setTarget (&shown.identifier, false);
    EXPECT_EQ (valueStyle.getText(), shown.identifier.getName());
    EXPECT_FALSE (valueStyle.getText().contains (" "));

    // The image styles' own tooltip is that name too; other buttons have none.
    auto& imageButton = makeButton<StyleTestValueButton> ("StyleTestValueButton");
    imageButton.use (new ImageButtonStyle(), 20, 20);
    imageButton.setTarget (&shown.identifier, false);
    EXPECT_EQ (imageButton.style->getTooltip(), shown.identifier.getName());

    auto& plain = makeButton();
    plain.use (new ImageButtonStyle(), 20, 20);
    EXPECT_EQ (plain.style->getTooltip(), "");
}

TEST_F (ButtonStyleTest, ATextGetsItselfAsTooltipOnlyWhenItDoesNotFitAndTheCustomOneWins)
{
    auto& button = makeButton();
    auto& style = static_cast<TextButtonStyle&> (button.use (new TextButtonStyle(), 10, 20));
    button.caption.setValue ("Open the show file");

    const auto textWidth = juce::Font (12.0f).getStringWidthFloat ("Open the show file");
    const int fits = (int) std::ceil (textWidth) + 2 * 8;

    struct Case { int width; const char* custom; bool uses; const char* expected; };
    const Case cases[] = {
        { fits,     "",     true,  "" },
        { fits - 1, "",     true,  "Open the show file" },
        { fits - 1, "Open", true,  "Open" },
        { fits,     "Open", true,  "Open" },
        { fits - 1, "Open", false, "" },
        { fits - 1, "",     false, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " pixels, custom \"" + c.custom + "\"");
        button.juce::Component::setSize (c.width, 20);
        style.customTooltip.setValue (c.custom);
        style.usesTooltip.setValue (c.uses);
        EXPECT_EQ (style.getTooltip(), c.expected);
    }

    // A wider margin leaves less room.
    button.juce::Component::setSize (fits, 20);
    style.customTooltip.setValue ("");
    style.usesTooltip.setValue (true);
    style.margin.setValue (9);
    EXPECT_EQ (style.getTooltip(), "Open the show file");
}

TEST_F (ButtonStyleTest, TextColoursDarkenWhenHoveredPressedOrDimmedAndFadeWhenDimmed)
{
    auto& button = makeButton();
    // Made through its class, as a loaded style is: the colour option then holds its colour value.
    auto* made = dynamic_cast<TextButtonStyle*> (zek::findClass ("TextButtonStyle")->createObject());
    ASSERT_NE (made, nullptr);
    made->fontSize.setValue (40);
    made->margin.setValue (4);
    auto& style = static_cast<TextButtonStyle&> (button.use (made, 60, 50));
    button.caption.setValue ("I");

    const auto darkWhite = juce::Colours::white.darker (0.5f);
    ASSERT_NEAR (darkWhite.getRed(), 170, 1);

    struct Case { int state; bool dimmed; juce::Colour expected; };
    const Case cases[] = {
        { 0, false, juce::Colours::white },
        { 1, false, darkWhite },
        { 2, false, darkWhite },
        { 0, true,  darkWhite.withAlpha (0.5f) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("state ") + juce::String (c.state) + (c.dimmed ? ", dimmed" : ""));
        const auto pixel = styleStrongestPixel (paintContentOnly (button, c.state, c.dimmed));
        EXPECT_TRUE (styleSameColour (pixel, c.expected)) << pixel.toDisplayString (true) << " for " << c.expected.toDisplayString (true);
    }

    // An enabled text colour replaces the white.
    style.textColor.enabled.setValue (true);
    auto* colour = dynamic_cast<zek::Color*> (style.textColor.getValue());
    ASSERT_NE (colour, nullptr);
    colour->setColour (juce::Colour (0xff30c060));
    EXPECT_TRUE (styleSameColour (styleStrongestPixel (paintContentOnly (button, 0, false)), juce::Colour (0xff30c060)));
}

TEST_F (ButtonStyleTest, TextIsPlacedByTheJustificationInsideTheMarginsAndSplitAtLineBreaks)
{
    const int size = 20, margin = 6, width = 120, height = 40;
    const juce::Font font ((float) size);
    const int textWidth = font.getStringWidth ("Wide");

    auto& button = makeButton();
    auto& style = static_cast<TextButtonStyle&> (button.use (new TextButtonStyle ({}, zek::Justification::middleLeft, size, margin),
                                                             width, height));
    button.caption.setValue ("Wide");

    // Left: the ink starts at the margin (a glyph may start a pixel or two inside its advance).
    auto ink = styleInkBounds (paintContentOnly (button, 0, false));
    EXPECT_GE (ink.getX(), margin);
    EXPECT_LE (ink.getX(), margin + 3);
    // Vertically, inside the box of the font's height centred on the button.
    EXPECT_GE (ink.getY(), (height - size) / 2);
    EXPECT_LE (ink.getBottom(), (height - size) / 2 + size + 1);

    style.justification.setValue (zek::Justification::middleRight);
    ink = styleInkBounds (paintContentOnly (button, 0, false));
    EXPECT_LE (ink.getRight(), width - margin + 1);
    EXPECT_GE (ink.getRight(), width - margin - 4);
    EXPECT_GE (ink.getX(), width - margin - textWidth - 1);

    // Two lines, laid out from the top: the first baseline one font height and a margin down, the
    // second line a font height below it (not one line centred on the button).
    style.justification.setValue (zek::Justification::middleLeft);
    button.juce::Component::setSize (width, 80);
    const auto oneLine = styleInkBounds (paintContentOnly (button, 0, false));
    button.caption.setValue ("Wide\nWide");
    ink = styleInkBounds (paintContentOnly (button, 0, false));
    EXPECT_GE (ink.getX(), margin);
    EXPECT_LE (ink.getX(), margin + 3);
    EXPECT_GE (ink.getY(), margin);
    EXPECT_LE (ink.getY(), size + margin - oneLine.getHeight() + 2);
    EXPECT_GE (ink.getHeight(), oneLine.getHeight() + size - 2);
}

TEST_F (ButtonStyleTest, TextSizesFollowTheMeasuredTextAndFontSize)
{
    auto& button = makeButton();
    auto& style = static_cast<TextButtonStyle&> (button.use (new TextButtonStyle ({}, zek::Justification::middleCenter, 15, 5), 60, 20));
    button.caption.setValue ("Record");

    int width = 0, height = 0;
    style.getPreferredSize (width, height);
    EXPECT_EQ (width, juce::Font (15.0f).getStringWidth ("Record") + 10);
    EXPECT_EQ (height, 15);

    // A change of the font size tells the layouts that the button's size changed.
    EXPECT_FALSE (button.defaultSizeChangedTrigger.isPending());
    style.fontSize.setValue (20);
    EXPECT_TRUE (button.defaultSizeChangedTrigger.isPending());
    button.defaultSizeChangedTrigger.untrig();
}

TEST_F (ButtonStyleTest, ContentIsSetOnlyWhenThereIsAButtonAndSomethingToSet)
{
    // The constructor's text waits for the button: shown at once, and the button's caption once the
    // style is initialized with it (a caption of its own would win).
    auto& button = makeButton();
    auto& style = static_cast<TextButtonStyle&> (button.use (new TextButtonStyle ("Stop"), 60, 20));
    EXPECT_EQ (button.caption.getValue(), "");
    EXPECT_EQ (style.getText(), "Stop");
    EXPECT_TRUE (style.hasDefaultContent());
    style.initialize();
    EXPECT_EQ (button.caption.getValue(), "Stop");

    auto& captioned = makeButton();
    captioned.caption.setValue ("Own");
    auto& waiting = static_cast<TextButtonStyle&> (captioned.use (new TextButtonStyle ("Stop"), 60, 20));
    waiting.initialize();
    EXPECT_EQ (captioned.caption.getValue(), "Own");

    button.caption.setValue ("");

    style.setContent ("");
    EXPECT_EQ (button.caption.getValue(), "");

    style.setContent ("Go");
    EXPECT_EQ (button.caption.getValue(), "Go");
    EXPECT_FALSE (style.hasDefaultContent());

    style.setContent ("");
    EXPECT_EQ (button.caption.getValue(), "Go");

    // An image style's content is its icon: the icon's bitmap follows, and the button's size changes.
    writeStrip ("Icons/wide.png", 1, 30, 10);
    auto& imageButton = makeButton();
    auto& image = static_cast<ImageButtonStyle&> (imageButton.use (new ImageButtonStyle(), 40, 20));
    EXPECT_TRUE (image.hasDefaultContent());
    int width = 0, height = 0;
    image.getPreferredSize (width, height);
    EXPECT_EQ (juce::Point<int> (width, height), juce::Point<int> (22, 22));

    image.setContent ("Icons/wide.png");
    EXPECT_EQ (image.overlay.getValue(), "Icons/wide.png");
    EXPECT_EQ (image.getOverlayBitmap().bitmapPath.getValue(), "Icons/wide.png");
    EXPECT_TRUE (imageButton.defaultSizeChangedTrigger.isPending());
    imageButton.defaultSizeChangedTrigger.untrig();
    image.getPreferredSize (width, height);
    EXPECT_EQ (juce::Point<int> (width, height), juce::Point<int> (30, 10));
    EXPECT_FALSE (image.hasDefaultContent());
}

TEST_F (ButtonStyleTest, AnIconIsDefaultContentWhenItIsTheClassIconOfTheTargetOrOfTheButton)
{
    writeStrip ("Class/StyleTestButton.png", 1, 4, 4);
    writeStrip ("Class/String.png", 1, 4, 4);
    clearIconPathCaches();

    auto& button = makeButton();
    auto& style = static_cast<ImageButtonStyle&> (button.use (new ImageButtonStyle(), 20, 20));

    struct Case { const char* overlay; bool expected; };
    for (const auto& c : { Case { "", true }, Case { "Class/StyleTestButton.png", true },
                           Case { "Class/String.png", false }, Case { "Icons/other.png", false } })
    {
        SCOPED_TRACE (c.overlay);
        style.overlay.setValue (c.overlay);
        EXPECT_EQ (style.hasDefaultContent(), c.expected);
    }

    // A value widget's default icon is its target's class icon (a String here), not its own.
    auto& valueButton = makeButton<StyleTestValueButton> ("StyleTestValueButton");
    auto& valueStyle = static_cast<ImageButtonStyle&> (valueButton.use (new ImageButtonStyle(), 20, 20));
    valueButton.setTarget (&button.identifier, false);

    valueStyle.overlay.setValue ("Class/String.png");
    EXPECT_TRUE (valueStyle.hasDefaultContent());
    valueStyle.overlay.setValue ("Class/StyleTestButton.png");
    EXPECT_FALSE (valueStyle.hasDefaultContent());
}

TEST_F (ButtonStyleTest, ImageStylesAreBuiltWithTheirIconAndBackground)
{
    writeStrip ("Icons/icon.png", 1, 12, 6);

    ImageButtonStyle withBackground ("Icons/icon.png", "Backgrounds/plain.png");
    EXPECT_TRUE (withBackground.usesBackground.getValue());
    EXPECT_EQ (withBackground.background.getValue(), "Backgrounds/plain.png");

    ImageButtonStyle withoutBackground ("Icons/icon.png", "");
    EXPECT_FALSE (withoutBackground.usesBackground.getValue());

    // The icon given to the constructor is the icon's bitmap too.
    int width = 0, height = 0;
    withoutBackground.getPreferredSize (width, height);
    EXPECT_EQ (juce::Point<int> (width, height), juce::Point<int> (12, 6));

    // Loaded from a State, the icon follows as well.
    ImageButtonStyle loaded;
    ASSERT_TRUE (withoutBackground.copyTo (loaded));
    EXPECT_EQ (loaded.getOverlayBitmap().bitmapPath.getValue(), "Icons/icon.png");
    EXPECT_FALSE (loaded.usesBackground.getValue());
}

TEST_F (ButtonStyleTest, TheBackgroundSkinFollowsTheBackgroundFromInitialization)
{
    auto& button = makeButton();
    auto& style = button.use (new ImageButtonStyle(), 20, 20);
    EXPECT_EQ (style.backgroundSkin.bitmapPath.getValue(), "");

    style.initialize();
    EXPECT_EQ (style.backgroundSkin.bitmapPath.getValue(), "Backgrounds/default-button-3.png");

    style.background.setValue ("Backgrounds/other-2.png");
    EXPECT_EQ (style.backgroundSkin.bitmapPath.getValue(), "Backgrounds/other-2.png");
}

TEST_F (ButtonStyleTest, AnInitializedTextStyleTakesTheFocusAndWatchesTheCaption)
{
    auto& button = makeButton();
    auto& style = static_cast<TextButtonStyle&> (button.use (new TextButtonStyle(), 60, 20));
    EXPECT_FALSE (button.getWantsKeyboardFocus());
    EXPECT_FALSE (style.isObserving (button.caption));

    style.initialize();
    EXPECT_TRUE (button.getWantsKeyboardFocus());
    EXPECT_TRUE (style.isObserving (button.caption));
    EXPECT_EQ (style.backgroundSkin.bitmapPath.getValue(), "Backgrounds/default-button-3.png");
}

TEST_F (ButtonStyleTest, TheButtonIsRepaintedWhenItsCaptionOrItsBackgroundSwitchChanges)
{
    auto& button = makeButton();
    auto& style = button.use (new TextButtonStyle(), 60, 20);
    style.initialize();

    // Inside a window (a window of its own would repaint when its title, the caption, changes).
    juce::Component window;
    window.setBounds (0, 0, 80, 40);
    window.addAndMakeVisible (button);
    window.addToDesktop (0);
    window.setVisible (true);

    auto pumpUntilPainted = [&] (int atLeast)
    {
        for (int i = 0; i < 300 && button.paints < atLeast; ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

        return button.paints >= atLeast;
    };

    button.repaint();
    ASSERT_TRUE (pumpUntilPainted (1));

    // The window's first exposures are over once a quiet spell has gone by without a paint.
    for (int quiet = 0, last = button.paints, round = 0; quiet < 30 && round < 500; last = button.paints, ++round)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        quiet = button.paints == last ? quiet + 1 : 0;
    }

    int before = button.paints;
    button.caption.setValue ("Loop");
    EXPECT_TRUE (pumpUntilPainted (before + 1));

    before = button.paints;
    style.usesBackground.setValue (false);
    EXPECT_TRUE (pumpUntilPainted (before + 1));

    window.removeChildComponent (&button);
    window.removeFromDesktop();
}

//==============================================================================
TEST_F (ButtonStyleTest, ALabelSitsBesideTheIconOnlyForTheSideJustifications)
{
    // A 16 x 16 icon in its first colour; the label is grey in state 0.
    writeStrip ("Icons/icon-1.png", 1, 16, 16);
    const auto iconColour = styleStripColour (0);

    struct Case { juce::int64 justification; bool beside; };
    const Case cases[] = {
        { zek::Justification::middleCenter, false }, { zek::Justification::middleLeft, true },
        { zek::Justification::middleRight, true },   { zek::Justification::topCenter, false },
        { zek::Justification::topLeft, false },      { zek::Justification::topRight, false },
        { zek::Justification::bottomCenter, false }, { zek::Justification::bottomLeft, true },
        { zek::Justification::bottomRight, true },
    };

    const juce::String label ("Mix");
    const int labelWidth = juce::Font (12.0f).getStringWidth (label);

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("justification " + juce::String (c.justification));
        auto& button = makeButton();
        auto* style = new LabeledImageButtonStyle();
        style->overlay.setValue ("Icons/icon-1.png");
        style->justification.setValue (c.justification);
        style->usesBackground.setValue (false);
        button.use (style, 10, 10);
        button.caption.setValue (label);
        EXPECT_EQ (style->isLabelBesideIcon(), c.beside);

        // The preferred size follows the painting: beside, the label's width is added; under, the
        // font's height and three margins.
        int width = 0, height = 0;
        style->getPreferredSize (width, height);

        if (c.beside)
            EXPECT_EQ (juce::Point<int> (width, height), juce::Point<int> (16 + labelWidth + 2 + 20, 16));
        else
            EXPECT_EQ (juce::Point<int> (width, height), juce::Point<int> (juce::jmax (16, labelWidth + 2), 16 + 12 + 3));

        // At that size the icon and the whole label are drawn, where the justification puts them.
        button.juce::Component::setSize (width, height);
        const auto image = paintContentOnly (button, 0, false);
        const auto icon = styleColourBounds (image, iconColour);
        // (Beside the label, the icon is placed two pixels above its centred position, as the
        // style always places it: its top row may lie outside a button only as tall as the icon.)
        ASSERT_EQ (icon.getWidth(), 16);
        ASSERT_GE (icon.getHeight(), 15);

        juce::Image labelOnly (juce::Image::ARGB, width, height, true);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (! icon.contains (x, y))
                    labelOnly.setPixelAt (x, y, image.getPixelAt (x, y));

        const auto ink = styleInkBounds (labelOnly);
        ASSERT_FALSE (ink.isEmpty());
        EXPECT_TRUE (juce::Rectangle<int> (width, height).contains (ink));

        if (c.beside)
            EXPECT_GE (ink.getX(), icon.getRight());
        else
            EXPECT_GE (ink.getY(), icon.getBottom());
    }
}

TEST_F (ButtonStyleTest, ALabelledButtonTooNarrowForItsIconShowsTheLabelAlone)
{
    writeStrip ("Icons/icon-1.png", 1, 16, 16);

    auto& button = makeButton();
    auto* style = new LabeledImageButtonStyle();
    style->overlay.setValue ("Icons/icon-1.png");
    style->justification.setValue (zek::Justification::middleLeft);
    button.use (style, 10, 30);
    button.caption.setValue ("ab");

    const auto image = paintContentOnly (button, 0, false);
    EXPECT_TRUE (styleColourBounds (image, styleStripColour (0)).isEmpty());
    EXPECT_FALSE (styleInkBounds (image).isEmpty());

    // Grey in state 0; white when hovered; half-transparent when dimmed.
    EXPECT_TRUE (styleSameColour (styleStrongestPixel (image).withAlpha ((juce::uint8) 255), juce::Colour (0xff808080)));
    EXPECT_EQ (styleStrongestPixel (paintContentOnly (button, 1, false)).getRed(), 255);
    const auto dimmed = styleStrongestPixel (paintContentOnly (button, 0, true));
    EXPECT_LE (dimmed.getAlpha(), 128);
    EXPECT_GE (dimmed.getRed(), 250);

    // Without a caption the custom tooltip is the label; with neither, nothing is drawn.
    button.caption.setValue ("");
    EXPECT_EQ (style->getLabel(), "");
    EXPECT_TRUE (styleInkBounds (paintContentOnly (button, 0, false)).isEmpty());
    style->customTooltip.setValue ("ab");
    EXPECT_EQ (style->getLabel(), "ab");
    EXPECT_FALSE (styleInkBounds (paintContentOnly (button, 0, false)).isEmpty());
}

TEST_F (ButtonStyleTest, ALabelledButtonShorterThanItsIconAndLabelScalesThemOrDropsTheLabel)
{
    writeStrip ("Icons/icon-1.png", 1, 16, 16);

    auto& button = makeButton();
    auto* style = new LabeledImageButtonStyle();
    style->overlay.setValue ("Icons/icon-1.png");
    style->justification.setValue (zek::Justification::topLeft);
    button.use (style, 40, 20);
    button.caption.setValue ("ab");

    // 20 pixels: more than the icon, less than icon, font and three margins: the icon alone.
    auto image = paintContentOnly (button, 0, false);
    EXPECT_EQ (styleColourBounds (image, styleStripColour (0)).getWidth(), 16);
    EXPECT_EQ (styleInkBounds (image), styleColourBounds (image, styleStripColour (0)));

    // Shorter than the icon: the label alone, no icon.
    button.juce::Component::setSize (40, 12);
    image = paintContentOnly (button, 0, false);
    EXPECT_TRUE (styleColourBounds (image, styleStripColour (0)).isEmpty());
    EXPECT_FALSE (styleInkBounds (image).isEmpty());

    // Taller than needed: both, the label below the icon.
    button.juce::Component::setSize (40, 62);
    image = paintContentOnly (button, 0, false);
    const auto icon = styleColourBounds (image, styleStripColour (0));
    EXPECT_EQ (icon.getWidth(), 16);
    EXPECT_GT (styleInkBounds (image).getBottom(), icon.getBottom());
}

TEST_F (ButtonStyleTest, ChangesOfTheLabelLayoutResizeTheButton)
{
    auto& button = makeButton();
    auto* style = new LabeledImageButtonStyle();
    button.use (style, 40, 20);

    for (auto* variable : std::initializer_list<zek::Object*> { &style->fontSize, &style->margin, &style->justification })
    {
        SCOPED_TRACE (style->getVariableDeclaration (*variable) != nullptr ? style->getVariableDeclaration (*variable)->getName() : "?");
        EXPECT_FALSE (button.defaultSizeChangedTrigger.isPending());
        variable->changed();
        EXPECT_TRUE (button.defaultSizeChangedTrigger.isPending());
        button.defaultSizeChangedTrigger.untrig();
    }
}

} // namespace
} // namespace flox::test
