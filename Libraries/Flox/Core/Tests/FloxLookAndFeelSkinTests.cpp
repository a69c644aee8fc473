/*
 * Checks what FloxLookAndFeel computes and paints, and how getCurrentLanguage finds its answer.
 * The drawing tests paint into small transparent images through drawn and then read single pixels,
 * ink counts or a centroid, so no window is needed. The colour tests compare the table with values
 * derived again through shadeColour and JUCE's own colour arithmetic. The alert test runs a real
 * modal loop, with a timer that presses the key from inside it. Two tests change state shared by
 * the whole process, the default look and feel and the top-level library, and have to undo it
 * before they end.
 */
#include "Flox/Application/FloxService.h"
#include "Flox/Application/Tests/FloxTestSupport.h"
#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Core/SkinConfiguration.h"
#include "Flox/Utilities/LanguageChoice.h"
#include "Zek/Application/Program.h"

#include <functional>

namespace flox::test
{
namespace
{

using FloxLookAndFeelSkinTest = FloxModelTest;

// The three-argument constructor gives an opaque colour, so a fully covered pixel can be compared
// with it exactly.
juce::Colour rgb (juce::uint8 r, juce::uint8 g, juce::uint8 b)     { return juce::Colour (r, g, b); }

/** The pixels of an image that hold some ink. */
int countInk (const juce::Image& image)
{
    int inked = 0;

    // Faint antialiased edge pixels count as much as solid ones, so the result suits a test for
    // "nothing at all" better than a measure of area.
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            inked += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;

    return inked;
}

/** An image of width x height drawn by paint on a transparent background. */
juce::Image drawn (int width, int height, const std::function<void (juce::Graphics&)>& paint)
{
    // The last argument clears the pixels. Without it they would start undefined, and the alpha
    // checks would mean nothing.
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    paint (g);
    // juce::Image is a reference-counted handle, so returning it hands over the same pixels
    // without copying them.
    return image;
}

//==============================================================================
TEST_F (FloxLookAndFeelSkinTest, ASkinSetsTheColourTableAndLeavesOtherColoursAsTheV3LookHasThem)
{
    FloxLookAndFeel lookAndFeel;
    // A plain V3 look as the reference: ids outside the table are compared with it, not with fixed
    // colours.
    juce::LookAndFeel_V3 v3;

    // Until a skin is applied, the table holds the default skin's colours (V3's text is black, which
    // reads on no dark skin), its own ids included: nothing painted early finds none.
    const SkinConfiguration defaults;
    EXPECT_EQ (lookAndFeel.findColour (juce::Label::textColourId), defaults.activeText.getColour());
    EXPECT_EQ (lookAndFeel.findColour (juce::TextEditor::textColourId), defaults.activeText.getColour());
    EXPECT_EQ (lookAndFeel.findColour (juce::ComboBox::textColourId), defaults.activeText.getColour());
    EXPECT_EQ (lookAndFeel.findColour (juce::ResizableWindow::backgroundColourId), defaults.background.getColour());
    EXPECT_EQ (lookAndFeel.findColour (juce::PopupMenu::backgroundColourId), lookAndFeel.getShadedBackgroundColour (1));
    EXPECT_EQ (lookAndFeel.findColour (juce::GroupComponent::outlineColourId), v3.findColour (juce::GroupComponent::outlineColourId))
        << "outside the table";
    EXPECT_EQ (lookAndFeel.findColour (FloxLookAndFeel::backgroundColourId), defaults.background.getColour());
    EXPECT_EQ (lookAndFeel.findColour (FloxLookAndFeel::selectionColourId), defaults.selection.getColour());
    EXPECT_EQ (lookAndFeel.findColour (FloxLookAndFeel::inactiveTextColourId), defaults.inactiveText.getColour());
    EXPECT_EQ (lookAndFeel.findColour (FloxLookAndFeel::trackBackColourId), defaults.trackBack.getColour());

    SkinConfiguration skin;
    // The colours differ from one another, so a table entry filled from the wrong skin field
    // fails. The selection is translucent because its alpha matters below: withAlpha (0.35f)
    // replaces 102 with 89 and does not multiply the two.
    const auto background = rgb (40, 60, 80), trackBack = rgb (10, 20, 30), activeText = rgb (250, 240, 230),
               inactiveText = rgb (150, 140, 130), selection = rgb (171, 218, 77).withAlpha ((juce::uint8) 102),
               border = rgb (5, 6, 7);
    skin.background.setColour (background);
    skin.trackBack.setColour (trackBack);
    // No row below expects this colour. The popup menu's background must come from the shaded
    // background, and would fail here if it were read from menuBack.
    skin.menuBack.setColour (rgb (1, 2, 3));
    skin.activeText.setColour (activeText);
    skin.inactiveText.setColour (inactiveText);
    skin.selection.setColour (selection);
    skin.windowBorder.setColour (border);

    lookAndFeel.applySkinConfiguration (skin);

    // With the background (40, 60, 80), one brighter (0.2f) step moves each channel a sixth of the
    // way to 255, so blue goes 80, 109, 133 over the two steps.
    const auto b1 = lookAndFeel.shadeColour (background, 1);
    const auto b2 = lookAndFeel.shadeColour (background, 2);
    const auto none = juce::Colour (0x00000000);

    struct Expected { int colourId; juce::Colour colour; };

    const Expected table[] =
    {
        { FloxLookAndFeel::backgroundColourId,                  background },
        { FloxLookAndFeel::selectionColourId,                   selection },
        { FloxLookAndFeel::inactiveTextColourId,                inactiveText },
        { FloxLookAndFeel::trackBackColourId,                   trackBack },
        { juce::TextButton::buttonColourId,                     background },
        { juce::TextButton::buttonOnColourId,                   b1 },
        { juce::DrawableButton::backgroundColourId,             none },
        { juce::TextEditor::highlightColourId,                  selection.withAlpha (0.35f) },
        { juce::TextEditor::focusedOutlineColourId,             selection },
        { juce::TextEditor::shadowColourId,                     border.withAlpha (0.5f) },
        { juce::ScrollBar::thumbColourId,                       background.brighter (0.08f) },
        { juce::TreeView::dragAndDropIndicatorColourId,         selection.brighter (0.5f) },
        { juce::PopupMenu::backgroundColourId,                  b1 },
        { juce::PopupMenu::highlightedBackgroundColourId,       background },
        { juce::ComboBox::buttonColourId,                       activeText },
        { juce::Slider::thumbColourId,                          b2 },
        { juce::Slider::trackColourId,                          b1 },
        { juce::Slider::textBoxHighlightColourId,               selection.withAlpha (0.35f) },
        { juce::AlertWindow::outlineColourId,                   border },
        { juce::ProgressBar::foregroundColourId,                b2 },
        { juce::TooltipWindow::backgroundColourId,              b1.darker (0.1f) },
        { juce::TooltipWindow::outlineColourId,                 b1.brighter (0.2f) },
        { juce::Toolbar::separatorColourId,                     b1.brighter (0.35f) },
        { 0x1004502 /* the code editor's highlight */,          selection.withAlpha (0.35f) },
        { juce::TabbedButtonBar::tabTextColourId,               inactiveText },
        { juce::TabbedButtonBar::frontTextColourId,             activeText },
    };

    // The hex id in the message is the form in which JUCE's headers list colour ids, so a failing
    // row can be looked up there.
    for (auto& expected : table)
        EXPECT_EQ (lookAndFeel.findColour (expected.colourId), expected.colour) << juce::String::toHexString (expected.colourId);

    // One and two steps deeper differ: a dark background brightens.
    EXPECT_GT (b2.getBrightness(), b1.getBrightness());
    EXPECT_GT (b1.getBrightness(), background.getBrightness());

    // Ids the table leaves alone keep the V3 look's colours.
    for (int id : { (int) juce::GroupComponent::outlineColourId, (int) juce::Label::textWhenEditingColourId,
                     (int) juce::DocumentWindow::textColourId })
        EXPECT_EQ (lookAndFeel.findColour (id), v3.findColour (id)) << juce::String::toHexString (id);

    // A bright background shades darker: the slider thumb (two steps) is darker than its track (one).
    skin.background.setColour (rgb (200, 200, 200));
    // Applying a second skin to the same object must derive the shades anew from the new
    // background. Grey 200 divided by 1.2 gives 166 for the track, and once more 138 for the
    // thumb.
    lookAndFeel.applySkinConfiguration (skin);
    EXPECT_LT (lookAndFeel.findColour (juce::Slider::thumbColourId).getBrightness(),
               lookAndFeel.findColour (juce::Slider::trackColourId).getBrightness());
    // Comparing the two shades alone would not show that the first step already leaves the
    // background's own brightness, 200 of 255.
    EXPECT_LT (lookAndFeel.findColour (juce::Slider::trackColourId).getBrightness(), 200.0f / 255.0f);
}

TEST_F (FloxLookAndFeelSkinTest, ShadingBrightensUpToHalfBrightnessAndDarkensAbove)
{
    FloxLookAndFeel lookAndFeel;

    // Eight-bit colours have no brightness of exactly 0.5: 127 and 128 are the two sides of it.
    struct Case { juce::Colour colour; int steps; juce::Colour expected; };

    // JUCE takes the brightness from the largest channel, here red: 127 / 255 is 0.498 and 128 /
    // 255 is 0.502. The small green and blue values play no part in the choice.
    const auto atHalf = rgb (127, 40, 10), aboveHalf = rgb (128, 40, 10);

    // Zero steps must return the colour unchanged. In the last row, grey 120 becomes 142 after one
    // step, which is already above the middle; choosing the direction again at each step would
    // darken it from there and miss the expected value.
    const Case cases[] =
    {
        { atHalf,    0, atHalf },
        { atHalf,    1, atHalf.brighter (0.2f) },
        { atHalf,    3, atHalf.brighter (0.2f).brighter (0.2f).brighter (0.2f) },
        { aboveHalf, 1, aboveHalf.darker (0.2f) },
        { aboveHalf, 2, aboveHalf.darker (0.2f).darker (0.2f) },
        { rgb (0, 0, 0), 1, rgb (0, 0, 0).brighter (0.2f) },
        { rgb (255, 255, 255), 1, rgb (255, 255, 255).darker (0.2f) },
        // The direction is chosen once: a colour brightened past the middle keeps brightening.
        { rgb (120, 120, 120), 4, rgb (120, 120, 120).brighter (0.2f).brighter (0.2f).brighter (0.2f).brighter (0.2f) },
    };

    for (auto& c : cases)
        EXPECT_EQ (lookAndFeel.shadeColour (c.colour, c.steps), c.expected)
            << c.colour.toDisplayString (true) << " x" << c.steps;

    // The table above is built with brighter and darker themselves, so this checks separately that
    // the chosen direction really raises the brightness.
    EXPECT_GT (lookAndFeel.shadeColour (atHalf, 1).getBrightness(), atHalf.getBrightness());

    // The shaded background starts from whatever the table holds now, so setting the id directly
    // is enough and no skin has to be applied.
    lookAndFeel.setColour (FloxLookAndFeel::backgroundColourId, aboveHalf);
    EXPECT_EQ (lookAndFeel.getShadedBackgroundColour (2), aboveHalf.darker (0.2f).darker (0.2f));
}

TEST_F (FloxLookAndFeelSkinTest, AFlatGradientBoxHighlightsItsFirstHalfAlongItsDirectionUnlessItsOutlineFillsIt)
{
    FloxLookAndFeel lookAndFeel;
    const auto colour = rgb (40, 60, 90);

    // Paints a box 30 wide and 20 high at (5, 5), so it covers x from 5 to 35 and y from 5 to 25
    // of the image. The pixel positions below rely on these numbers.
    const auto box = [&] (float outline, bool vertical)
    {
        return drawn (40, 40, [&] (juce::Graphics& g)
        {
            lookAndFeel.drawFlatGradientBox (g, 5.0f, 5.0f, 30.0f, 20.0f, vertical, colour, outline, 1.0f);
        });
    };

    // An outline at least as thick as the box is wide or high leaves nothing to draw.
    struct Case { float outline; bool inked; };
    // Either side can rule the box out: 30 equals the width and 45 exceeds both sides, while 20
    // equals only the height and still leaves nothing. At 19 the outline is thinner than both, so
    // something is drawn.
    const Case cases[] = { { 30.0f, false }, { 45.0f, false }, { 20.0f, false }, { 19.0f, true }, { 1.0f, true } };

    for (auto& c : cases)
        EXPECT_EQ (countInk (box (c.outline, true)) > 0, c.inked) << "outline " << c.outline;

    // Vertical: bright at the top, plainer at the middle, the same across a row.
    const auto vertical = box (1.0f, true);
    // Row 7 lies just inside the top edge and row 15 is the middle of 5 to 25. The margin of 0.02,
    // about five of 255 levels, keeps rounding from passing as a highlight.
    EXPECT_GT (vertical.getPixelAt (20, 7).getBrightness(), vertical.getPixelAt (20, 15).getBrightness() + 0.02f);
    EXPECT_NEAR (vertical.getPixelAt (10, 7).getBrightness(), vertical.getPixelAt (28, 7).getBrightness(), 0.01f);

    // Horizontal: the same along x.
    const auto horizontal = box (1.0f, false);
    // Here x = 7 is just inside the left edge and x = 20 is the middle of 5 to 35.
    EXPECT_GT (horizontal.getPixelAt (7, 15).getBrightness(), horizontal.getPixelAt (20, 15).getBrightness() + 0.02f);
    EXPECT_NEAR (horizontal.getPixelAt (7, 8).getBrightness(), horizontal.getPixelAt (7, 20).getBrightness(), 0.01f);

    // Nothing is drawn outside the box but the half-pixel highlight edge and the outline's stroke.
    EXPECT_EQ (vertical.getPixelAt (2, 15).getAlpha(), 0);
    EXPECT_EQ (vertical.getPixelAt (20, 38).getAlpha(), 0);
}

TEST_F (FloxLookAndFeelSkinTest, ATrianglePointsItsWayAndShadesItsInsideByState)
{
    FloxLookAndFeel lookAndFeel;
    const auto base = rgb (64, 64, 64);
    // The triangle takes its base colour from this id, so it has to be set before anything is
    // painted. Grey 64 is dark, so the shading steps brighten it.
    lookAndFeel.setColour (juce::TextEditor::backgroundColourId, base);

    const auto triangle = [&] (int direction, bool highlighted, bool pressed)
    {
        return drawn (30, 30, [&] (juce::Graphics& g)
        {
            lookAndFeel.drawTriangle (g, { 0.0f, 0.0f, 30.0f, 30.0f }, direction, highlighted, pressed, 1.0f);
        });
    };

    // A head's ink lies mostly towards its base, behind the centre: the centroid tells the way.
    struct Way { int direction; float dx, dy; };
    // (dx, dy) points from the centre towards the triangle's base, with y growing downwards.
    // Direction 0 therefore points up, 1 right, 2 down and 3 left.
    const Way ways[] = { { 0, 0, 1 }, { 1, -1, 0 }, { 2, 0, -1 }, { 3, 1, 0 } };

    for (auto& way : ways)
    {
        SCOPED_TRACE (way.direction);
        const auto image = triangle (way.direction, false, false);
        double sumX = 0, sumY = 0, total = 0;

        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 30; ++x)
            {
                // Weighting by alpha lets half-covered edge pixels count by half, which keeps the
                // centroid steady on slanted edges.
                const auto weight = image.getPixelAt (x, y).getFloatAlpha();
                // Half a pixel is added to measure from pixel centres, which puts the middle of
                // the 30 pixel image at exactly 15.
                sumX += weight * (x + 0.5);
                sumY += weight * (y + 0.5);
                total += weight;
            }

        // Stops the test before the division below if nothing was painted.
        ASSERT_GT (total, 0.0);
        const auto cx = sumX / total - 15.0, cy = sumY / total - 15.0;
        // The projection onto the expected way has to be clear, and the next check bounds the
        // drift across it. For direction 1, with (-1, 0), this reads -cx and the next reads the
        // absolute value of cy.
        EXPECT_GT (cx * way.dx + cy * way.dy, 1.5);
        EXPECT_LT (std::abs (cx * way.dy) + std::abs (cy * way.dx), 0.5);

        // The size: two thirds of the side, so 20 pixels, well inside the 30.
        EXPECT_EQ (image.getPixelAt (2, 15).getAlpha(), 0);
        // Centred in 30 pixels, a 20 pixel head spans 5 to 25, so position 2 lies in the margin on
        // both axes.
        EXPECT_EQ (image.getPixelAt (15, 2).getAlpha(), 0);
    }

    // A direction outside 0 to 3 draws nothing, even with both state flags set.
    for (auto direction : { 4, -1 })
        EXPECT_EQ (countInk (triangle (direction, true, true)), 0) << direction;

    // The outer triangle in the text editor's background, the inner one shaded by state.
    struct State { bool highlighted, pressed; int steps; };
    // Pressed wins over highlighted: the inside is two steps from the base at rest and four when
    // highlighted, but one when pressed, whether or not it is highlighted too.
    const State states[] = { { false, false, 2 }, { true, false, 4 }, { false, true, 1 }, { true, true, 1 } };

    for (auto& state : states)
    {
        // Pointing up, (15, 16) falls in the inner triangle and (15, 23) in the rim below it. Both
        // are fully covered, so the colours can be compared exactly.
        const auto image = triangle (0, state.highlighted, state.pressed);
        EXPECT_EQ (image.getPixelAt (15, 16), lookAndFeel.shadeColour (base, state.steps))
            << state.highlighted << state.pressed;
        EXPECT_EQ (image.getPixelAt (15, 23), base);
    }
}

//==============================================================================
/**
    Answers the alert window that shows next by pressing a key in it. A box the key does not answer
    is dismissed with -1 right after, and one that does not close is dismissed after ten seconds, so
    that no test is left waiting.
*/
class AlertKeyPresser : private juce::Timer
{
public:
    // Has to be created before the alert is shown: showing it blocks, and this timer then fires
    // from within the modal loop.
    explicit AlertKeyPresser (juce::KeyPress keyToPress) : key (keyToPress)     { startTimer (10); }
    ~AlertKeyPresser() override                                                 { stopTimer(); }

    // Meant to be read once the alert has returned. pressed tells that an alert was found and sent
    // the key, handled whether the alert accepted it.
    bool pressed = false, handled = false;

private:
    juce::KeyPress key;
    // Counts the callbacks that sent no key, at 10 ms each, so the limit of 1000 is about ten
    // seconds.
    int ticks = 0;

    // Modal components are indexed from the front, so the topmost alert is found first. Other
    // modal components are skipped, and the result is null while no alert is up.
    static juce::AlertWindow* findShownAlert()
    {
        auto& modal = *juce::ModalComponentManager::getInstance();

        for (int i = 0; i < modal.getNumModalComponents(); ++i)
            if (auto* alert = dynamic_cast<juce::AlertWindow*> (modal.getModalComponent (i)))
                return alert;

        return nullptr;
    }

    void timerCallback() override
    {
        auto* alert = findShownAlert();

        if (alert != nullptr && ! pressed)
        {
            // Set before the key is sent, so that no later tick sends it a second time.
            pressed = true;
            // Goes through Component, where keyPressed is public; the virtual call still reaches
            // the alert's own handling. Calling it directly also makes the result independent of
            // keyboard focus.
            handled = static_cast<juce::Component*> (alert)->keyPressed (key);

            // The two buttons answer 1 and 0, so -1 cannot be mistaken for either.
            if (! handled)
                alert->exitModalState (-1);

            return;
        }

        // The count also runs while no alert is up, but there is something to dismiss only once
        // one is found.
        if (++ticks > 1000 && alert != nullptr)
            alert->exitModalState (-1);
    }
};

TEST_F (FloxLookAndFeelSkinTest, ANoThenYesAlertAnswersOneForEscapeAndNAndZeroForYOnly)
{
    FloxLookAndFeel lookAndFeel;
    // The alert is shown without an associated component, so JUCE has the default look and feel
    // create it. Without this line the test would exercise JUCE's own key shortcuts.
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);

    struct Case { const char* first; const char* second; juce::KeyPress key; int expected; };

    // An expected 1 is the first button, 0 the second and -1 no answer. The last row shows that
    // the pair is matched by case: "no" with "Yes" keeps Return for the first button.
    const Case cases[] =
    {
        { "No",  "Yes", juce::KeyPress (juce::KeyPress::escapeKey), 1 },
        { "No",  "Yes", juce::KeyPress ('n'),                       1 },
        { "No",  "Yes", juce::KeyPress ('N'),                       1 },
        { "No",  "Yes", juce::KeyPress ('y'),                       0 },
        { "No",  "Yes", juce::KeyPress (juce::KeyPress::returnKey), -1 },    // answers nothing
        // Any other pair keeps JUCE's keys: Return and the first letter for the first, Escape and
        // the first letter for the second.
        { "Yes", "No",  juce::KeyPress (juce::KeyPress::returnKey), 1 },
        { "Yes", "No",  juce::KeyPress ('y'),                       1 },
        { "Yes", "No",  juce::KeyPress (juce::KeyPress::escapeKey), 0 },
        { "Yes", "No",  juce::KeyPress ('n'),                       0 },
        { "no",  "Yes", juce::KeyPress (juce::KeyPress::returnKey), 1 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.first) + "/" + c.second + " key " + c.key.getTextDescription());

        AlertKeyPresser presser (c.key);
        // Blocks until a key or the presser's dismissal closes the alert. For Return on No/Yes,
        // the key goes unhandled, the presser exits with -1, and that becomes the result.
        const auto result = juce::AlertWindow::show (juce::MessageBoxOptions()
                                                        .withIconType (juce::MessageBoxIconType::QuestionIcon)
                                                        .withTitle ("Question")
                                                        .withMessage ("Go on?")
                                                        .withButton (c.first)
                                                        .withButton (c.second));
        EXPECT_TRUE (presser.pressed);
        EXPECT_EQ (presser.handled, c.expected >= 0);
        EXPECT_EQ (result, c.expected);
    }

    // The look and feel is a local object, so the default must stop pointing at it before it is
    // destroyed.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

TEST_F (FloxLookAndFeelSkinTest, AComboBoxShowsItsOutlineAndArrowsWhileEnabledAndNeverSqueezesItsText)
{
    FloxLookAndFeel lookAndFeel;
    // Outline, background and button get colours far apart, so a single pixel tells which part was
    // painted there.
    lookAndFeel.setColour (juce::ComboBox::backgroundColourId, rgb (30, 30, 30));
    lookAndFeel.setColour (juce::ComboBox::outlineColourId, rgb (200, 0, 0));
    lookAndFeel.setColour (juce::ComboBox::buttonColourId, rgb (230, 230, 230));

    juce::ComboBox box;
    box.setLookAndFeel (&lookAndFeel);

    // The enabled state is read from the box during drawing, so it is set first. The button covers
    // x from 60 to 80 over the full height of 20.
    const auto paint = [&] (bool enabled)
    {
        box.setEnabled (enabled);
        return drawn (80, 20, [&] (juce::Graphics& g)
        {
            lookAndFeel.drawComboBox (g, 80, 20, false, 60, 0, 20, 20, box);
        });
    };

    const auto enabled = paint (true), disabled = paint (false);
    EXPECT_EQ (enabled.getPixelAt (0, 10), rgb (200, 0, 0));
    EXPECT_EQ (enabled.getPixelAt (30, 10), rgb (30, 30, 30));

    // The arrows darken the button's middle column, in both halves, only while enabled.
    for (int y : { 6, 13 })
    {
        // Column 62 is plain button near its left edge and column 70 its middle, where the arrows
        // are. The difference is positive when the middle is darker, and near zero without arrows.
        const auto darkening = [y] (const juce::Image& image)
        {
            return image.getPixelAt (62, y).getBrightness() - image.getPixelAt (70, y).getBrightness();
        };

        EXPECT_GT (darkening (enabled), 0.3f) << y;
        EXPECT_NEAR (darkening (disabled), 0.0f, 0.05f) << y;
    }

    // The created label belongs to the caller, so the unique_ptr deletes it.
    std::unique_ptr<juce::Label> label (lookAndFeel.createComboBoxTextBox (box));
    ASSERT_NE (label, nullptr);
    // A minimum scale of 1 keeps the label from compressing long text horizontally to make it fit.
    EXPECT_EQ (label->getMinimumHorizontalScale(), 1.0f);
    EXPECT_TRUE (label->getText().isEmpty());

    box.setLookAndFeel (nullptr);
}

//==============================================================================
class LanguageService : public FloxService {};

// Describes LanguageService to the library below, which registers it under that name. The
// constructor names FloxService, the service's C++ base.
class LanguageServiceClass : public zek::CppClassOf<LanguageService, LanguageServiceClass>
{
public:
    LanguageServiceClass() : CppClassOf ({ "FloxService", true }) {}
};

class LanguageServiceLibrary : public zek::Library
{
public:
    LanguageServiceLibrary()            { addRegistrations (rows); }
    // Undoes the constructor, undeclaring while the registrations are still in place and only then
    // removing them.
    ~LanguageServiceLibrary() override  { undeclare(); removeRegistrations (rows); }

    // The test's last line removes the library by this name, so the two strings have to stay the
    // same.
    juce::String getLibraryName() const override    { return "LanguageServiceTest"; }

private:
    // Static, so the same rows are there for both the constructor and the destructor, whatever the
    // instance's lifetime.
    static constexpr zek::LibraryRegistration rows[] = { zek::registerClass<LanguageServiceClass> ("LanguageService") };
};

TEST_F (FloxLookAndFeelSkinTest, TheCurrentLanguageIsTheServicesLanguageChoiceMadeAndFilledWhenMissingOrEmpty)
{
    // Without a UI service: the language a new choice offers first, and nothing is kept.
    EXPECT_EQ (getCurrentLanguage(), "us-en");

    // Registered before the program and the service exist, and removed only after the block below
    // has destroyed both.
    zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<LanguageServiceLibrary>());
    {
        zek::Program program ("FloxLanguageTest");
        LanguageService service;
        program.addService (service);
        // Adding the service to a program is what makes it the current one. The rest of the test
        // depends on that, so it stops here otherwise.
        ASSERT_EQ (FloxService::getCurrent(), &service);

        const zek::StringObject key ("languageChoice");
        EXPECT_EQ (service.userObjects.find (key), nullptr);

        // The lookup also writes: the key was missing just before, and this call stores a new
        // choice under it.
        EXPECT_EQ (getCurrentLanguage(), "us-en");
        // The cast gives null both for a missing object and for one of another type, so the
        // assertion below covers both. The pointer is only borrowed from userObjects.
        auto* stored = dynamic_cast<LanguageChoice*> (service.userObjects.find (key));
        ASSERT_NE (stored, nullptr);
        EXPECT_EQ (stored->getValue(), "us-en");

        // A chosen language is the answer, and the same object stays.
        stored->setValue ("xx-yy");
        EXPECT_EQ (getCurrentLanguage(), "xx-yy");
        EXPECT_EQ (service.userObjects.find (key), stored);

        // An emptied choice is filled again.
        stored->setValue ({});
        EXPECT_EQ (getCurrentLanguage(), "us-en");
        // The default is written back into the emptied object, not merely returned.
        EXPECT_EQ (stored->getValue(), "us-en");

        // The service is declared after the program and so is destroyed first; it has to leave the
        // program before that.
        program.removeService (service);
    }

    auto* topLevel = zek::TopLevelLibrary::getInstance();
    // The top-level library is one shared instance, so the test's class would otherwise carry over
    // into later tests. The default objects are reset while the library is still registered.
    topLevel->resetDefaultObjects();
    topLevel->removeLibrary ("LanguageServiceTest");
}

} // namespace
} // namespace flox::test
