/*
 * Exercises the text, measurement and painting of LabelStringWidget and LabelWidget. Text tests
 * change the caption or the target and read getText back. Drawing tests paint one widget into a
 * transparent image and reduce it to the range of rows that received pixels, so they check where
 * text lands and not the shape of its glyphs. Measuring tests compare computeDefaultSize with the
 * label's own font.
 */
#include "Flox/Application/Tests/FloxTestSupport.h"
#include "Flox/Static/LabelWidget.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Atomic/StringObject.h"

namespace flox::test
{
namespace
{

/** The rows of an image that hold any pixel that is not fully transparent. */
juce::Range<int> paintedRows (const juce::Image& image)
{
    // -1 stands for no painted row yet; first is set once, while last moves on with each painted
    // row.
    int first = -1, last = -1;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > 0)
            {
                if (first < 0) first = y;
                last = y;
                // One visible pixel settles the row, so only the inner loop is left and the scan
                // goes on with the next y.
                break;
            }

    // The end of a juce::Range is exclusive: painted rows 3 to 5 give [3, 6). An image without
    // visible pixels gives the empty range the tests ask about with isEmpty.
    return first < 0 ? juce::Range<int>() : juce::Range<int> (first, last + 1);
}

/** The widget painted alone into a transparent image of its size. */
juce::Image paintAlone (juce::Component& widget)
{
    // The last argument clears the image. Without it the untouched pixels would have undefined
    // alpha and paintedRows could not tell them from drawn ones.
    juce::Image image (juce::Image::ARGB, widget.getWidth(), widget.getHeight(), true);
    juce::Graphics g (image);
    // Calling paint directly draws the widget's own content only; JUCE would paint child
    // components separately.
    widget.paint (g);
    return image;
}

using LabelWidgetTest = FloxObjectsTest;

//==============================================================================
TEST_F (LabelWidgetTest, ALabelStringShowsItsTextTargetElseItsCaptionElseUnattached)
{
    auto* widget = make<LabelStringWidget> ("LabelStringWidget");
    ASSERT_NE (widget, nullptr);
    EXPECT_EQ (widget->getText(), "<unattached>");

    widget->caption.setValue ("Speed");
    EXPECT_EQ (widget->getText(), "Speed");

    auto* text = make<zek::StringObject> ("String");
    text->setValue ("hello");
    widget->setTarget (text, true);
    EXPECT_EQ (widget->getText(), "hello");
    // The target changes after it was attached, so a text copied once by setTarget would fail the
    // next check.
    text->setValue ("world");
    EXPECT_EQ (widget->getText(), "world");

    // The caption set earlier is still "Speed", so losing the target falls back to it and not to
    // "<unattached>".
    widget->clearTarget (true);
    EXPECT_EQ (widget->getText(), "Speed");
}

TEST_F (LabelWidgetTest, ALabelStringDeclaresItsDrawingVariablesWithTheirDefaults)
{
    auto* widget = make<LabelStringWidget> ("LabelStringWidget");
    ASSERT_NE (widget, nullptr);
    EXPECT_EQ (widget->justification.getValue(), (juce::int64) zek::Justification::bottomLeft);
    EXPECT_EQ (widget->textColor.getColour(), juce::Colours::white.withAlpha ((juce::uint8) 127));
    EXPECT_TRUE (widget->usesTargetFriendlyName.getValue());
    EXPECT_FALSE (widget->wordWrap.getValue());
    EXPECT_FALSE (widget->draggable.getValue());

    const char* names[] = { "fontSize", "justification", "textRotation", "textColor", "draggable", "wordWrap", "usesTargetFriendlyName" };
    // Inherited variables come first, so the base class's count is the index of the first own one:
    // fontSize is at first + 0 and usesTargetFriendlyName at first + 6. Reordering the
    // declarations breaks this test.
    const int first = ObjectValueWidgetClass::getInstance()->getNumVariables();

    for (int i = 0; i < (int) std::size (names); ++i)
        EXPECT_EQ (widget->getVariableDeclarationAt (first + i)->getName(), juce::String (names[i]));
}

TEST_F (LabelWidgetTest, TheTextIsDrawnInItsColourAtItsJustification)
{
    auto* widget = make<LabelStringWidget> ("LabelStringWidget");
    ASSERT_NE (widget, nullptr);
    // The qualified name picks JUCE's own setSize, whatever the widget classes declare under that
    // name.
    widget->juce::Component::setSize (200, 80);
    widget->caption.setValue ("Hg");
    widget->textColor.setColour (juce::Colour (0xff20c040));
    widget->fontSize.setValue (14);

    auto image = paintAlone (*widget);
    auto rows = paintedRows (image);
    ASSERT_FALSE (rows.isEmpty()) << "the text was drawn";
    // The widget is 80 pixels high, so its lower half starts at row 40.
    EXPECT_GE (rows.getStart(), 40) << "bottomLeft keeps it in the lower half";

    bool hasTextColour = false;
    // Glyph edges are blended, so one fully opaque pixel with strong green is enough: the colour's
    // green is 0xc0, which is 192 and above 150. The flag in both conditions ends the search at
    // the first hit.
    for (int y = rows.getStart(); y < rows.getEnd() && ! hasTextColour; ++y)
        for (int x = 0; x < image.getWidth() && ! hasTextColour; ++x)
            hasTextColour = image.getPixelAt (x, y).getAlpha() == 255 && image.getPixelAt (x, y).getGreen() > 150;
    EXPECT_TRUE (hasTextColour);

    widget->justification.setValue (zek::Justification::topLeft);
    rows = paintedRows (paintAlone (*widget));
    ASSERT_FALSE (rows.isEmpty());
    // The end is exclusive, so 40 still allows row 39, the last of the upper half.
    EXPECT_LE (rows.getEnd(), 40) << "topLeft keeps it in the upper half";

    widget->caption.setValue ({});
    widget->textColor.setColour (juce::Colours::transparentBlack);
    EXPECT_TRUE (paintedRows (paintAlone (*widget)).isEmpty()) << "a transparent colour draws nothing";
}

//==============================================================================
TEST_F (LabelWidgetTest, ALabelShowsItsCaptionAndFollowsIt)
{
    LabelWidget label ("Volume");
    EXPECT_EQ (label.getText(), "Volume");
    EXPECT_TRUE (label.usesCaption());

    // The text was already available before this call; attaching the caption as target is what the
    // initialisation adds.
    label.initializeContent();
    EXPECT_EQ (label.getTarget(), &label.caption) << "its value part is attached to its own caption";

    label.caption.setValue ("Gain");
    EXPECT_EQ (label.getText(), "Gain");

    // A caption that is empty stays empty: the label never shows "<unattached>".
    label.caption.setValue ({});
    EXPECT_EQ (label.getText(), "");

    const LabelWidget coloured ("Hot", juce::Colours::red);
    EXPECT_EQ (coloured.textColor.getColour(), juce::Colours::red);
    EXPECT_EQ (coloured.caption.getValue(), "Hot");

    const LabelWidget sized ("Big", 30, zek::Justification::middleCenter);
    EXPECT_EQ (sized.fontSize.getValue(), 30);
    EXPECT_EQ (sized.justification.getValue(), (juce::int64) zek::Justification::middleCenter);
}

TEST_F (LabelWidgetTest, ALabelMeasuresItsTextInItsFont)
{
    const juce::String shortText ("Warning: t"), longText ("Warning: the connection to the launcher was lost");

    // Two font sizes show that the measurements follow the font and are not fixed.
    for (const int size : { 12, 20 })
    {
        SCOPED_TRACE (size);
        LabelWidget shortLabel (shortText, size, zek::Justification::middleLeft);
        LabelWidget longLabel (longText, size, zek::Justification::middleLeft);

        int width = 0, height = 0;
        longLabel.computeDefaultSize (width, height);
        // The width is the text plus 5 pixels. The height is one and a half font heights with the
        // fraction cut off: a font height of 12.5 would give 18.75, hence 18.
        EXPECT_EQ (width, longLabel.getFont().getStringWidth (longText) + 5);
        EXPECT_EQ (height, (int) (longLabel.getFont().getHeight() * 1.5f));

        int shortWidth = 0, shortHeight = 0;
        shortLabel.computeDefaultSize (shortWidth, shortHeight);
        EXPECT_GT (width, shortWidth) << "a longer text makes a wider label";
        EXPECT_EQ (height, shortHeight);

        // The size its layout gives it holds the whole text.
        int laidOutWidth = 0, laidOutHeight = 0;
        longLabel.layoutOptions.getDefaultSize (laidOutWidth, laidOutHeight);
        EXPECT_GE (laidOutWidth, longLabel.getFont().getStringWidth (longText));

        // Turned a quarter, it stands on its side; half a turn lies flat again.
        longLabel.textRotation.setDegrees (90.0);
        int turnedWidth = 0, turnedHeight = 0;
        longLabel.computeDefaultSize (turnedWidth, turnedHeight);
        // width and height still hold the unturned measurement, so the swap is compared exactly.
        EXPECT_EQ (turnedWidth, height);
        EXPECT_EQ (turnedHeight, width);

        longLabel.textRotation.setDegrees (180.0);
        longLabel.computeDefaultSize (turnedWidth, turnedHeight);
        EXPECT_EQ (turnedWidth, width);
    }

    LabelWidget empty;
    // Starting at -1 proves that computeDefaultSize writes the zeros itself for an empty label.
    int width = -1, height = -1;
    empty.computeDefaultSize (width, height);
    EXPECT_EQ (width, 0);
    EXPECT_EQ (height, 0);
}

TEST_F (LabelWidgetTest, ALabelThatLostItsTargetAttachesToItsCaptionAgainWhenPainted)
{
    auto* label = make<LabelWidget> ("LabelWidget");
    ASSERT_NE (label, nullptr);
    EXPECT_EQ (label->getClass()->getDeclaredBaseClass(), zek::findClass ("LabelStringWidget"));
    label->caption.setValue ("Tempo");
    label->juce::Component::setSize (120, 30);

    label->clearTarget (true);
    // Painting is the step that has to restore the target, so getTarget is read only after the
    // image was made.
    const auto image = paintAlone (*label);
    EXPECT_EQ (label->getTarget(), &label->caption);
    EXPECT_FALSE (paintedRows (image).isEmpty());
}

} // namespace
} // namespace flox::test
