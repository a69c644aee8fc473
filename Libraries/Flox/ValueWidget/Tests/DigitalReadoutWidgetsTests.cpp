/*
 * Tests the digital display and the digital log, two widgets that draw a target's value as text,
 * mostly with small images painted on the spot. Each image region has its own flat colour, so a
 * single pixel read from a snapshot tells which background frame, glyph or band was drawn there.
 * The usual path is to write the images, make a widget on a field of the record, change that field
 * or call the widget's text handlers, and then look at pixels, lines, undo steps or reported
 * errors. The shared fixture supplies the record, the list of steps and the error list.
 */
#include "Flox/ValueWidget/Tests/ReadoutWidgetTestSupport.h"

namespace flox::test
{
namespace
{

// Supplies the two images these tests draw with. A test calls the writers before it makes its
// widget, so that the files are there when the widget comes to use them.
class DigitalReadoutTest : public ReadoutWidgetTest
{
protected:
    /** The display background: three 25 x 20 frames, frame i in frameColour (i). */
    void writeBackground()      { writeStrip ("Backgrounds/digital-display-3.png", 3, 25, 20, false); }

    /** A bitmap font of 95 cells of cellWidth x cellHeight, the glyph of a character filled with
        glyphColour (character). */
    void writeAlphabet (int cellWidth, int cellHeight)
    {
        // The final true clears the strip to transparent, and the loop below then fills all 95
        // cells edge to edge.
        juce::Image strip (juce::Image::ARGB, cellWidth * 95, cellHeight, true);

        // Cell i holds character 32 + i, from the space in cell 0 to '~' (126) in cell 94. With
        // cells 6 wide, 'A' (65) is cell 33 and starts at x 198.
        for (int i = 0; i < 95; ++i)
            strip.clear ({ i * cellWidth, 0, cellWidth, cellHeight }, glyphColour ((juce::juce_wchar) (32 + i)));

        writeImage ("unsizefont95.png", strip);
    }

    // Gives each of the 95 characters a colour of its own, so a pixel identifies its glyph. Red is
    // twice the code and blue is 255 minus it: 'A' (65) gives 130, 200, 190. The highest code,
    // 126, doubles to 252, which still fits a byte; codes from 128 up would wrap in red.
    static juce::Colour glyphColour (juce::juce_wchar character)
    {
        return juce::Colour::fromRGB ((juce::uint8) (character * 2), 200, (juce::uint8) (255 - character));
    }
};

//==============================================================================
TEST_F (DigitalReadoutTest, TheBackgroundTilesALeftEndRepeatedMiddlesAndARightEnd)
{
    // Frames are 25 pixels wide, so a width holds width / 25 whole frames: 200 gives 8, being two
    // ends and six middles, and 60 gives 2, being the ends alone.
    writeBackground();
    struct Case { int width; std::vector<int> frames; };

    const Case cases[] =
    {
        { 200, { 0, 1, 1, 1, 1, 1, 1, 2 } },
        { 60, { 0, 2 } },       // the 10 pixels left over stay bare
        { 75, { 0, 1, 2 } },
        { 25, {} },             // one frame: no background at all
    };

    for (const auto& c : cases)
    {
        auto* display = make<DigitalDisplayWidget> ("DigitalDisplayWidget", &record->count, true, c.width, 20);
        ASSERT_NE (display, nullptr);
        const auto image = snapshot (*display);

        // x = 25 * i + 12 is the middle of cell i, well away from the seams between frames.
        for (int i = 0; i < (int) c.frames.size(); ++i)
            EXPECT_EQ (image.getPixelAt (25 * i + 12, 1), frameColour (c.frames[(size_t) i]))
                << "width " << c.width << ", cell " << i;

        const auto covered = 25 * (int) c.frames.size();

        // Looks for bare canvas right of the last frame. Width 60 checks x 50 and 55, width 25
        // checks from x 0 because nothing is covered, and 200 and 75 leave nothing to check.
        for (int x = covered; x < c.width; x += 5)
            EXPECT_EQ (image.getPixelAt (x, 1), canvasColour) << "width " << c.width << ", x " << x;
    }
}

TEST_F (DigitalReadoutTest, ItsDefaultSizeIsEightBackgroundFramesOnceTheDisplayExists)
{
    writeBackground();
    auto* display = make<DigitalDisplayWidget> ("DigitalDisplayWidget", &record->count, false);
    ASSERT_NE (display, nullptr);

    // -1 is no possible size, so finding it again shows that the call left both arguments alone.
    int width = -1, height = -1;
    display->computeDefaultSize (width, height);
    EXPECT_EQ (juce::Point<int> (width, height), juce::Point<int> (-1, -1)) << "no display yet: nothing set";

    // Shown 120 wide, the widget still reports 200, which is 8 frames of 25: the default follows
    // the background image and not the current size.
    showWidget (*display, 120, 20);
    display->computeDefaultSize (width, height);
    EXPECT_EQ (juce::Point<int> (width, height), juce::Point<int> (200, 20));
}

// Two displays of the same size tell the unit apart from the text: heading adds " deg" to its
// value, label adds nothing. The values are set after the displays are made, so the text must
// follow the change.
TEST_F (DigitalReadoutTest, ItShowsTheValueWithItsUnitInTheBitmapFontCentredLeft)
{
    writeAlphabet (6, 8);
    auto* display = make<DigitalDisplayWidget> ("DigitalDisplayWidget", &record->heading, true, 200, 20);
    auto* plain = make<DigitalDisplayWidget> ("DigitalDisplayWidget", &record->label, true, 200, 20);
    ASSERT_NE (display, nullptr);
    ASSERT_NE (plain, nullptr);

    record->heading.setValue (45.0);
    record->label.setValue ("A~");
    auto* face = display->getContentComponent();
    ASSERT_NE (face, nullptr);
    // The expected text is built from toString(), so the test does not depend on how 45.0 is
    // formatted.
    EXPECT_EQ (face->getText(), record->heading.toString() + " deg");
    EXPECT_EQ (plain->getContentComponent()->getText(), "A~");

    // Cells of 6 x 8 at the left, centred in 20 pixels: rows 6 to 13.
    const auto image = snapshot (*plain);
    // Cells are 6 wide, so x 2 lies in the first (0 to 5) and x 8 in the second (6 to 11).
    EXPECT_EQ (image.getPixelAt (2, 9), glyphColour ('A'));
    EXPECT_EQ (image.getPixelAt (8, 9), glyphColour ('~'));
    EXPECT_EQ (image.getPixelAt (2, 13), glyphColour ('A'));
    EXPECT_NE (image.getPixelAt (2, 5), glyphColour ('A')) << "above the cell";
    EXPECT_NE (image.getPixelAt (2, 14), glyphColour ('A')) << "below the cell";
    // x 14 is in the third cell (12 to 17). A text padded with spaces would show the colour of the
    // space glyph here.
    EXPECT_NE (image.getPixelAt (14, 9), glyphColour (' ')) << "nothing after the text";
}

TEST_F (DigitalReadoutTest, TypedTextBecomesTheNumberAsOneUndoableStep)
{
    auto* display = make<DigitalDisplayWidget> ("DigitalDisplayWidget", &record->count, true, 200, 20);
    ASSERT_NE (display, nullptr);
    display->editable.setValue (true);
    // Set directly on the field, this value leaves no undo step; the single step expected below
    // comes from the typed text.
    record->count.setValue (3);

    // On the screen, so that the editor can take the keyboard focus.
    display->addToDesktop (0);
    // The qualified name calls JUCE's own setVisible, whatever the widget class declares under
    // that name.
    display->juce::Component::setVisible (true);

    // A double-click opens the editor over the top with the plain value.
    const auto at = juce::Point<float> (10.0f, 10.0f);
    const auto now = juce::Time::getCurrentTime();
    const juce::MouseEvent click (juce::Desktop::getInstance().getMainMouseSource(), at, juce::ModifierKeys::leftButtonModifier,
                                  1.0f, 0.0f, 0.0f, 0.0f, 0.0f, display->getContentComponent(), display->getContentComponent(),
                                  now, at, now, 2, false);
    // The event is built by hand and JUCE does not dispatch it, so the test delivers it itself:
    // first to the content component, then to the display with the position made relative to it.
    display->getContentComponent()->mouseDoubleClick (click);
    display->mouseDoubleClick (click.getEventRelativeTo (display));
    EXPECT_TRUE (display->textEditor.isVisible());
    EXPECT_EQ (display->textEditor.getBounds(), juce::Rectangle<int> (0, 0, 200, 20));
    EXPECT_EQ (display->textEditor.getText(), record->count.toString());

    // The false keeps the editor from sending a text change message. The return key handler,
    // called next, is what applies the text.
    display->textEditor.setText ("2*(3+4)", false);
    display->textEditorReturnKeyPressed (display->textEditor);
    EXPECT_FALSE (display->textEditor.isVisible());
    // The text is evaluated as an expression: 2 * (3 + 4) = 14. The step's description keeps the
    // text as typed and not the result.
    EXPECT_EQ (record->count.getValue(), 14);
    ASSERT_EQ (steps().size(), 1) << steps().joinIntoString (" | ");
    EXPECT_EQ (steps()[0], display->getSetDescription ("2*(3+4)"));
    EXPECT_TRUE (steps()[0].endsWith (" to 2*(3+4)")) << steps()[0];
    EXPECT_TRUE (errors.isEmpty()) << errors.joinIntoString (" | ");
    display->removeFromDesktop();
}

// Calls textEntered directly, without going through the editor. A refused text leaves the old
// value, adds no undo step and reports one error, in the order of the calls.
TEST_F (DigitalReadoutTest, TextThatDoesNotReadChangesNothingAndIsReported)
{
    auto* count = make<DigitalDisplayWidget> ("DigitalDisplayWidget", &record->count, true, 200, 20);
    auto* label = make<DigitalDisplayWidget> ("DigitalDisplayWidget", &record->label, true, 200, 20);
    ASSERT_NE (count, nullptr);
    ASSERT_NE (label, nullptr);
    count->editable.setValue (true);
    label->editable.setValue (true);
    record->count.setValue (5);
    record->label.setValue ("old");

    count->textEntered ("x");
    label->textEntered ("new");     // a text is no number: nothing reads it

    EXPECT_EQ (record->count.getValue(), 5);
    EXPECT_EQ (record->label.getValue(), "old");
    EXPECT_TRUE (steps().isEmpty()) << steps().joinIntoString (" | ");
    EXPECT_EQ (errors, juce::StringArray ({ "Could not interpret string \"x\"", "Could not interpret string \"new\"" }));
}

// Displays start out not editable. The refusal is silent: neither an undo step nor an error
// appears.
TEST_F (DigitalReadoutTest, ANotEditableDisplayNeitherOpensTheEditorNorApplies)
{
    auto* display = make<DigitalDisplayWidget> ("DigitalDisplayWidget", &record->count, true, 200, 20);
    ASSERT_NE (display, nullptr);
    EXPECT_FALSE (display->editable.getValue());
    record->count.setValue (5);

    const auto at = juce::Point<float> (10.0f, 10.0f);
    const auto now = juce::Time::getCurrentTime();
    display->mouseDoubleClick (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at,
                                                 juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                                 display, display, now, at, now, 2, false));
    EXPECT_FALSE (display->textEditor.isVisible());

    // "9" would read as a number, so only the editable flag can hold it back.
    display->textEntered ("9");
    EXPECT_EQ (record->count.getValue(), 5);
    EXPECT_TRUE (steps().isEmpty());
    EXPECT_TRUE (errors.isEmpty());
}

TEST_F (DigitalReadoutTest, ObjectsAreMadeFromTextOnlyForNumbers)
{
    juce::String message;
    auto* made = DigitalDisplayWidget::createObjectFromText (zek::findClass ("Integer"), "6*7", message);
    ASSERT_NE (made, nullptr) << message;
    EXPECT_EQ (made->toString(), "42");
    // The caller owns the object it gets back and has to release it.
    made->releaseReference (true);

    EXPECT_EQ (DigitalDisplayWidget::createObjectFromText (zek::findClass ("String"), "text", message), nullptr);
    EXPECT_EQ (message, "Could not interpret string \"text\"");

    // "1" is a valid number, so this failure comes from the class. Its message differs from the
    // one before, which shows that message is written anew.
    EXPECT_EQ (DigitalDisplayWidget::createObjectFromText (zek::findClass ("Number"), "1", message), nullptr);
    EXPECT_EQ (message, "Could not create object") << "an abstract class makes no instance";
}

//==============================================================================
TEST_F (DigitalReadoutTest, TheLogKeepsTheLinesThatFitAndDropsTheOldest)
{
    writeAlphabet (10, 20);
    auto* log = make<DigitalLogWidget> ("DigitalLogWidget", &record->count, true, 100, 40);
    ASSERT_NE (log, nullptr);
    // 40 pixels hold two cells of 20.
    EXPECT_EQ (log->getMaximumNumberOfLines(), 2);

    int width = 0, height = 0;
    log->computeDefaultSize (width, height);
    EXPECT_EQ (juce::Point<int> (width, height), juce::Point<int> (80, 40));

    record->count.setValue (1);
    record->count.setValue (2);
    EXPECT_EQ (std::vector<juce::String> (log->getLines().begin(), log->getLines().end()),
               (std::vector<juce::String> { "1", "2" }));

    record->count.setValue (3);
    EXPECT_EQ (std::vector<juce::String> (log->getLines().begin(), log->getLines().end()),
               (std::vector<juce::String> { "2", "3" })) << "the third change dropped the first";

    // The oldest line on top, the newest below it, each on a black band of one cell.
    const auto image = snapshot (*log);
    // Rows are 20 high, so y 10 and y 30 are the middles of the first and second line. x 5 is
    // inside the single digit and x 50 is right of it, where only the band shows.
    EXPECT_EQ (image.getPixelAt (5, 10), glyphColour ('2'));
    EXPECT_EQ (image.getPixelAt (5, 30), glyphColour ('3'));
    EXPECT_EQ (image.getPixelAt (50, 10), juce::Colour (0xff000000));
}

/** A log that marks the lines of negative values with a red band. */
class AlarmLog : public DigitalLogWidget
{
public:
    // Decides by the logged text, not by the target's value: a leading minus gives red, and other
    // lines keep the colour of the base class.
    juce::Colour getLineColour (const juce::String& line) override
    {
        return line.startsWith ("-") ? juce::Colour (0xffc00000) : DigitalLogWidget::getLineColour (line);
    }
};

// Describes AlarmLog to the class library and names DigitalLogWidget as its base, matching the C++
// inheritance.
struct AlarmLogClass : zek::CppClassOf<AlarmLog, AlarmLogClass>
{
    AlarmLogClass() : CppClassOf ({ "DigitalLogWidget", false }) {}
};

TEST_F (DigitalReadoutTest, EachLineSitsOnTheBandItsColourGives)
{
    writeAlphabet (10, 20);
    // The class has to be registered before make can find it by the name "AlarmLog". The library
    // looked up here must already exist, since the result is used unchecked.
    zek::TopLevelLibrary::getInstance()->findLibrary ("ReadoutWidgetTests")->addClass<AlarmLogClass> ("AlarmLog");
    auto* log = make<AlarmLog> ("AlarmLog", &record->count, true, 100, 60);
    ASSERT_NE (log, nullptr);

    record->count.setValue (1);
    record->count.setValue (-4);
    record->count.setValue (7);
    ASSERT_EQ (log->getLines().size(), 3u);

    // Lines "1", "-4" and "7" from the top; the band shows right of the short texts.
    const auto image = snapshot (*log);
    // "-4" is the longest text and ends at x 20, so x 60 meets bare band in all three rows.
    EXPECT_EQ (image.getPixelAt (60, 10), juce::Colour (0xff000000));
    EXPECT_EQ (image.getPixelAt (60, 30), juce::Colour (0xffc00000));
    EXPECT_EQ (image.getPixelAt (60, 50), juce::Colour (0xff000000));
    EXPECT_EQ (image.getPixelAt (5, 30), glyphColour ('-'));
}

// Three lines fit in 60 pixels, so a single line after a change of target means the old lines were
// cleared and not pushed out.
TEST_F (DigitalReadoutTest, ANewTargetStartsANewLogAndNoTargetLogsDashes)
{
    writeAlphabet (10, 20);
    auto* log = make<DigitalLogWidget> ("DigitalLogWidget", &record->heading, true, 100, 60);
    ASSERT_NE (log, nullptr);
    record->heading.setValue (12.0);
    EXPECT_EQ (log->getLines().back(), record->heading.toString() + " deg");

    // setTarget is followed by updateTarget before the lines are read; the new log then opens with
    // the current value of the new target.
    log->setTarget (&record->count, false);
    log->updateTarget();
    ASSERT_EQ (log->getLines().size(), 1u) << "a new log";
    EXPECT_EQ (log->getLines().front(), record->count.toString());

    log->setTarget (nullptr, false);
    log->updateTarget();
    ASSERT_EQ (log->getLines().size(), 1u);
    EXPECT_EQ (log->getLines().front(), " --- ");
}

// 19 / 20 leaves room for no line. With a limit of 0 even the newest line must not stay, which two
// changes in a row check.
TEST_F (DigitalReadoutTest, ALogShorterThanACellStaysEmpty)
{
    writeAlphabet (10, 20);
    auto* log = make<DigitalLogWidget> ("DigitalLogWidget", &record->count, true, 100, 19);
    ASSERT_NE (log, nullptr);
    EXPECT_EQ (log->getMaximumNumberOfLines(), 0);

    record->count.setValue (4);
    record->count.setValue (5);
    EXPECT_TRUE (log->getLines().empty());
}

} // namespace
} // namespace flox::test
