/*
 * Tests small buttons by sending them mouse events and checking clicks, toggle states, opened
 * menus, icon images and painted pixels. The fixture registers a sample class and a menu class, so
 * that a right release can open a menu, and the menu notes its target in a static list that the
 * tests read back. The fixture also installs its own look-and-feel as the default and has to
 * withdraw it before that member is destroyed. Icon files are written to the skin folder before
 * the buttons that show them are made. The drag speed test stands apart and needs no fixture.
 */
#include "Flox/Core/EnclosingValueWidget.h"
#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Core/ObjectMenu.h"
#include "Flox/Utilities/BrowseButton.h"
#include "Flox/Utilities/DragSpeedFactor.h"
#include "Flox/Utilities/DrawableToggleButton.h"
#include "Flox/Utilities/ExpandButton.h"
#include "Flox/Utilities/GlyphBasedButton.h"
#include "Flox/Utilities/IconBasedButton.h"
#include "Flox/Utilities/Tests/SkinFolderTest.h"

#include <gtest/gtest.h>

namespace flox::test
{
namespace
{
//==============================================================================
/** A target class whose menu notes the target of every opening. */
class SmallButtonSample : public zek::Object {};

struct SmallButtonSampleMenu : public ObjectMenu
{
    // Adds no items: being asked to fill the menu is taken as the sign that it opens, and for
    // which target.
    void fill (ObjectMenuBuilder&) override   { openedOn.push_back (getTarget()); }
    // Static because the tests have no menu object in hand to ask. It outlives each test, so the
    // fixture's constructor empties it.
    static inline std::vector<zek::Object*> openedOn;
};

// Shared base for the class registrations below. The id is used in the type alone, so two
// registrations of the same Type would still be distinct classes.
template <class Type, int id>
struct SmallButtonTestClass : public zek::CppClassOf<Type, SmallButtonTestClass<Type, id>>
{
    explicit SmallButtonTestClass (const char* base)
        : zek::CppClassOf<Type, SmallButtonTestClass<Type, id>> ({ base, false }) {}
};

// The base given as text mirrors the C++ base: SmallButtonSampleMenu derives from ObjectMenu and
// passes "ObjectMenu". Keep the two in step.
struct SmallButtonSampleClass : SmallButtonTestClass<SmallButtonSample, 1>          { SmallButtonSampleClass() : SmallButtonTestClass ("Object") {} };
struct SmallButtonSampleMenuClass : SmallButtonTestClass<SmallButtonSampleMenu, 2>  { SmallButtonSampleMenuClass() : SmallButtonTestClass ("ObjectMenu") {} };

class SmallButtonTestLibrary : public zek::Library
{
public:
    SmallButtonTestLibrary()
    {
        // The fixture looks the sample up by this text with findClass, so a change here has to be
        // made there too.
        addClass<SmallButtonSampleClass> ("SmallButtonSample");
        addClass<SmallButtonSampleMenuClass> ("SmallButtonSampleMenu");
    }

    // The fixture's destructor removes the library by this name, so both must match.
    juce::String getLibraryName() const override    { return "SmallButtonsTests"; }
};

// Builds a single-click event at (3, 3), which lies inside the 20 x 20 buttons of these tests. The
// press position and time equal the current ones and the drag flag is false, so the release is not
// taken for the end of a drag.
juce::MouseEvent smallButtonMouse (juce::Component& component, juce::ModifierKeys::Flags button)
{
    const juce::Point<float> at (3.0f, 3.0f);
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, juce::ModifierKeys (button),
                             1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component, now, at, now, 1, false);
}

/** A press and release of one mouse button on the button. */
void pressAndRelease (juce::Button& button, juce::ModifierKeys::Flags mouseButton)
{
    juce::Component& component = button;     // the mouse callbacks are protected in juce::Button
    component.mouseDown (smallButtonMouse (button, mouseButton));
    // The release still carries the mouse button, as JUCE's own mouseUp events do; this is how a
    // right release can be told from a left one.
    component.mouseUp (smallButtonMouse (button, mouseButton));
}

// Counts clicks as listeners receive them. The button does not own it, so it has to be removed
// before it goes out of scope.
struct ClickCounter : juce::Button::Listener
{
    void buttonClicked (juce::Button*) override     { ++clicks; }
    int clicks = 0;
};

/** The library's look-and-feel as the default, a skin folder for icons, and the sample classes. */
class SmallButtonsTest : public SkinFolderTest
{
protected:
    SmallButtonsTest()
    {
        // The library must be in place before the sample's class is looked up by name below.
        zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<SmallButtonTestLibrary>());
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
        sample = zek::findClass ("SmallButtonSample")->createObject();
        // The fixture's own reference, given back in the destructor, keeps the sample alive while
        // the value widgets that point to it come and go.
        sample->addReference();
        SmallButtonSampleMenu::openedOn.clear();
    }

    ~SmallButtonsTest() override
    {
        sample->releaseReference (true);
        // The lookAndFeel member is destroyed right after this body, so it must stop being the
        // default first. Null brings back JUCE's own default.
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);

        // Asks without creating, so that tearing down does not build a top-level library just to
        // remove something from it.
        if (auto* topLevel = zek::TopLevelLibrary::getInstanceWithoutCreating())
        {
            // Default objects go first: one made from a class of this library would otherwise
            // outlast it.
            topLevel->resetDefaultObjects();
            topLevel->removeLibrary ("SmallButtonsTests");
        }
    }

    /** What the button paints at w x h, on a cleared canvas. */
    static juce::Image paintOf (juce::Component& component, int w, int h)
    {
        // The new bounds stay on the component afterwards. It needs no parent or window, as
        // paintEntireComponent draws it and its children straight into g.
        component.setBounds (0, 0, w, h);
        juce::Image image (juce::Image::ARGB, w, h, true);
        juce::Graphics g (image);
        component.paintEntireComponent (g, false);
        return image;
    }

    // Compares exactly, without tolerance, so an expected image has to come from the same drawing
    // calls as the painted one.
    static bool sameImages (const juce::Image& a, const juce::Image& b)
    {
        // Sizes go first because the loops cover just a's area, and a larger b with the same
        // top-left part would pass.
        if (a.getBounds() != b.getBounds())
            return false;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;

        return true;
    }

    /** The image a drawable button would show, drawn at its own size; invalid for none. */
    static juce::Image imageOf (juce::Drawable* drawable)
    {
        // A null drawable and one of another kind both fail the cast. Reading a pixel of the
        // invalid image gives a transparent colour, so a colour check on it fails instead of
        // crashing.
        auto* image = dynamic_cast<juce::DrawableImage*> (drawable);
        return image != nullptr ? image->getImage() : juce::Image();
    }

    FloxLookAndFeel lookAndFeel;
    zek::Object* sample = nullptr;
};

//==============================================================================
TEST (DragSpeedFactor, CtrlSpeedsUpShiftSlowsDownBothSlowMostOtherKeysDoNothing)
{
    using M = juce::ModifierKeys;
    // Ctrl alone gives 10 and Shift alone 0.1, but together they give 0.01 and not their product
    // of 1, so the pair is a case of its own. Alt and the mouse buttons change nothing: with all
    // four held the factor is still 0.01.
    const struct { int mods; double factor; } cases[] =
    {
        { 0,                                            1.0 },
        { M::shiftModifier,                             0.1 },
        { M::ctrlModifier,                              10.0 },
        { M::ctrlModifier | M::shiftModifier,           0.01 },
        { M::altModifier,                               1.0 },
        { M::altModifier | M::shiftModifier,            0.1 },
        { M::altModifier | M::ctrlModifier,             10.0 },
        { M::leftButtonModifier | M::ctrlModifier | M::shiftModifier | M::altModifier, 0.01 },
        { M::rightButtonModifier,                       1.0 },
    };

    for (auto& c : cases)
        EXPECT_DOUBLE_EQ (getDragSpeedFactor (M (c.mods)), c.factor) << "modifiers " << c.mods;
}

//==============================================================================
TEST_F (SmallButtonsTest, ARightReleaseOpensTheEnclosingValueWidgetsMenuWithoutClickingALeftClickClicks)
{
    // Where the button sits decides which value widget, if any, is found above it.
    // insideAChildWidget puts one more widget in between, so looking at the direct parent alone
    // would not be enough.
    enum class Place { valueWidget, insideAChildWidget, valueWidgetWithoutTarget, noWidget };
    const struct Case { Place place; juce::ModifierKeys::Flags button; bool menu; int clicks; } cases[] =
    {
        { Place::valueWidget,              juce::ModifierKeys::rightButtonModifier, true,  0 },
        { Place::valueWidget,              juce::ModifierKeys::leftButtonModifier,  false, 1 },
        { Place::insideAChildWidget,       juce::ModifierKeys::rightButtonModifier, true,  0 },
        { Place::valueWidgetWithoutTarget, juce::ModifierKeys::rightButtonModifier, false, 0 },
        { Place::valueWidgetWithoutTarget, juce::ModifierKeys::leftButtonModifier,  false, 1 },
        { Place::noWidget,                 juce::ModifierKeys::rightButtonModifier, false, 0 },
    };

    for (auto& c : cases)
    {
        // Without a target the widget still encloses the button but has nothing to open a menu
        // for. The right release then does nothing at all, and is not turned into a click.
        ObjectValueWidget valueWidget (c.place == Place::valueWidgetWithoutTarget ? nullptr : sample);
        LegacyWidget child;
        juce::Component plain;
        valueWidget.addChildWidget (child);

        // One button of each kind: a drawable button, and a toggling plain button.
        IconBasedButton icon ("Icon", "", 14);
        BrowseButton browse;

        for (juce::Button* button : { (juce::Button*) &icon, (juce::Button*) &browse })
        {
            // The casts give the branches one common type, so that the reference binds to the
            // chosen component itself.
            auto& parent = c.place == Place::noWidget ? plain
                         : c.place == Place::insideAChildWidget ? (juce::Component&) child
                         : (juce::Component&) valueWidget;
            parent.addAndMakeVisible (*button);
            button->setBounds (0, 0, 20, 20);

            ClickCounter counter;
            button->addListener (&counter);
            // Emptied for each button, so an opening caused by the icon button is not counted for
            // the browse button.
            SmallButtonSampleMenu::openedOn.clear();
            const bool wasOn = button->getToggleState();

            pressAndRelease (*button, c.button);

            const auto where = juce::String ((int) c.place) + ", button " + juce::String ((int) c.button) + ", "
                             + juce::String (button == &icon ? "icon" : "browse");
            // Comparing the whole list checks the target and the number of openings at once: a
            // menu opened twice would leave two entries.
            EXPECT_EQ (SmallButtonSampleMenu::openedOn, c.menu ? std::vector<zek::Object*> { sample }
                                                               : std::vector<zek::Object*>()) << where;
            EXPECT_EQ (counter.clicks, c.clicks) << where;
            // Of the two, only the browse button toggles, and only in the cases that expect a
            // click. The icon button must keep its state even when clicked.
            EXPECT_EQ (button->getToggleState() != wasOn, button == &browse && c.clicks == 1) << where;
            // A right press that opens a menu must not leave the button looking pressed after the
            // release.
            EXPECT_NE (button->getState(), juce::Button::buttonDown) << where;

            // The counter ends with this pass, before the buttons do, so it is detached while both
            // exist.
            button->removeListener (&counter);
            parent.removeChildComponent (button);
        }

        // The child is declared after the value widget and is destroyed before it, so it is taken
        // out first.
        valueWidget.removeChildWidget (child);
    }

    // A button that clicks on the press: a right press neither clicks nor toggles it.
    ObjectValueWidget valueWidget (sample);
    BrowseButton onPress;
    onPress.setTriggeredOnMouseDown (true);
    valueWidget.addAndMakeVisible (onPress);
    onPress.setBounds (0, 0, 20, 20);
    ClickCounter counter;
    onPress.addListener (&counter);
    pressAndRelease (onPress, juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (counter.clicks, 0);
    EXPECT_FALSE (onPress.getToggleState());
    // The list was last emptied for the noWidget case, which opens nothing, so the single entry
    // comes from this right press.
    EXPECT_EQ (SmallButtonSampleMenu::openedOn.size(), 1u);
    pressAndRelease (onPress, juce::ModifierKeys::leftButtonModifier);
    // Both a press and a release were sent, so a count of 1 also shows that the release does not
    // click a second time.
    EXPECT_EQ (counter.clicks, 1);
    onPress.removeListener (&counter);

    // A click made while the right button is held (a triggered click takes the keys of the moment)
    // does not reach the button's own click; without it, it does.
    struct CountingIcon : IconBasedButton
    {
        CountingIcon() : IconBasedButton ("Icon", "", 14) {}
        // Overrides the button's own click and does not use a listener, because that call is what
        // must be held back.
        void clicked() override     { ++clicks; }
        int clicks = 0;
    } icon;

    // The held right button comes first. If its click got through, the total checked at the end
    // would be 2 and not 1.
    for (int mods : { (int) juce::ModifierKeys::rightButtonModifier, 0 })
    {
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys (mods);
        icon.triggerClick();

        // triggerClick just posts a message, so the message loop has to run before the click
        // happens, and before the next pass changes the modifiers. Ten rounds of 5 ms allow about
        // 50 ms.
        for (int i = 0; i < 10; ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }

    // currentModifiers is static in JUCE, so a value left here would carry over into later tests.
    juce::ModifierKeys::currentModifiers = {};
    EXPECT_EQ (icon.clicks, 1);
}

//==============================================================================
TEST_F (SmallButtonsTest, IconButtonsShowTheirSkinImageAndNothingForAMissingOne)
{
    // Red is 6 pixels wide and blue 7, so a width can tell the icons apart as well as a colour.
    auto red = makeCanvas (6, 6);
    red.clear (red.getBounds(), juce::Colours::red);
    auto blue = makeCanvas (7, 7);
    blue.clear (blue.getBounds(), juce::Colours::blue);
    writeImage ("Icons/red.png", red);
    writeImage ("Icons/blue.png", blue);

    // With a tooltip, the text serves as both name and tooltip, and the icon is drawn on a button
    // background.
    IconBasedButton withTooltip ("Open the file", "Icons/red.png", 14);
    EXPECT_EQ (withTooltip.getName(), "Open the file");
    EXPECT_EQ (withTooltip.getTooltip(), "Open the file");
    EXPECT_EQ (withTooltip.getStyle(), juce::DrawableButton::ImageOnButtonBackground);
    EXPECT_EQ (withTooltip.getEdgeIndent(), 2);
    EXPECT_EQ (imageOf (withTooltip.getNormalImage()).getPixelAt (2, 2), juce::Colours::red);
    EXPECT_EQ (withTooltip.getOverImage(), withTooltip.getNormalImage()) << "JUCE's stand-in for a missing over image";

    // Without a tooltip, the icon path becomes the name, the tooltip stays empty and the style is
    // ImageFitted.
    IconBasedButton named ("Icons/blue.png", 14);
    EXPECT_EQ (named.getName(), "Icons/blue.png");
    EXPECT_EQ (named.getTooltip(), "");
    EXPECT_EQ (named.getStyle(), juce::DrawableButton::ImageFitted);
    EXPECT_EQ (named.getEdgeIndent(), 2);
    EXPECT_EQ (imageOf (named.getNormalImage()).getWidth(), 7);
    EXPECT_EQ (imageOf (named.getOverImage()).getPixelAt (1, 1), juce::Colours::blue);

    // Both images must be replaced; an old over image would show blue again under the mouse.
    named.setIcon ("Icons/red.png", 14);
    EXPECT_EQ (imageOf (named.getNormalImage()).getPixelAt (1, 1), juce::Colours::red);
    EXPECT_EQ (imageOf (named.getOverImage()).getPixelAt (1, 1), juce::Colours::red);

    // No name, or a name without an image: no image.
    IconBasedButton noName ("Tip", "", 14);
    IconBasedButton missing ("Tip", "Icons/missing.png", 14);
    EXPECT_EQ (noName.getNormalImage(), nullptr);
    EXPECT_EQ (missing.getNormalImage(), nullptr);
    // A missing icon clears the previous one, so the red image does not stay on the button.
    named.setIcon ("Icons/missing.png", 14);
    EXPECT_EQ (named.getNormalImage(), nullptr);
    EXPECT_EQ (named.getOverImage(), nullptr);
}

TEST_F (SmallButtonsTest, AToggleButtonShowsItsOffIconUntilAClickTurnsItOn)
{
    auto off = makeCanvas (5, 5);
    off.clear (off.getBounds(), juce::Colours::red);
    auto on = makeCanvas (5, 5);
    on.clear (on.getBounds(), juce::Colours::green);
    writeImage ("off.png", off);
    writeImage ("on.png", on);

    juce::Component parent;
    DrawableToggleButton button ("Solo", "off.png", "on.png", 14);
    parent.addAndMakeVisible (button);
    button.setBounds (0, 0, 20, 20);
    EXPECT_EQ (button.getTooltip(), "Solo");

    EXPECT_FALSE (button.getToggleState());
    // DrawableButton's getters choose by toggle state, so the same three calls return the off
    // images here and the on images after the click. All three are checked so that neither
    // hovering nor pressing shows the wrong icon.
    EXPECT_EQ (imageOf (button.getNormalImage()).getPixelAt (1, 1), juce::Colours::red);
    EXPECT_EQ (imageOf (button.getOverImage()).getPixelAt (1, 1), juce::Colours::red);
    EXPECT_EQ (imageOf (button.getDownImage()).getPixelAt (1, 1), juce::Colours::red);

    pressAndRelease (button, juce::ModifierKeys::leftButtonModifier);
    EXPECT_TRUE (button.getToggleState());
    EXPECT_EQ (imageOf (button.getNormalImage()).getPixelAt (1, 1), juce::Colours::green);
    EXPECT_EQ (imageOf (button.getOverImage()).getPixelAt (1, 1), juce::Colours::green);
    EXPECT_EQ (imageOf (button.getDownImage()).getPixelAt (1, 1), juce::Colours::green);

    pressAndRelease (button, juce::ModifierKeys::leftButtonModifier);
    EXPECT_FALSE (button.getToggleState());
    EXPECT_EQ (imageOf (button.getCurrentImage()).getPixelAt (1, 1), juce::Colours::red);
}

//==============================================================================
/** A look-and-feel with a glyph typeface: the default font's. */
struct GlyphLookAndFeel : FloxLookAndFeel
{
    juce::Typeface::Ptr getGlyphTypeface() override     { return juce::Font (20.0f).getTypefacePtr(); }
};

TEST_F (SmallButtonsTest, AGlyphButtonFillsTheGlyphOutlineOfTheGlyphTypefaceAndHasNoImageWithoutOne)
{
    // Made while the fixture's look-and-feel is the default, so there is no glyph typeface. The
    // button stays enabled and keeps its tooltip.
    GlyphBasedButton plain ('A', "Add");
    EXPECT_EQ (plain.getNormalImage(), nullptr);
    EXPECT_TRUE (plain.isEnabled());
    EXPECT_EQ (plain.getTooltip(), "Add");

    GlyphLookAndFeel glyphs;
    glyphs.setColour (juce::DrawableButton::textColourId, juce::Colours::orange);
    // Set before the next button is made: it has no parent to take a look-and-feel from, so it
    // uses the default.
    juce::LookAndFeel::setDefaultLookAndFeel (&glyphs);

    // The button takes a glyph number of the typeface, which need not equal the character code, so
    // the typeface is asked for its number for "A".
    juce::Array<int> glyphCodes;
    juce::Array<float> offsets;
    glyphs.getGlyphTypeface()->getGlyphPositions ("A", glyphCodes, offsets);
    ASSERT_EQ (glyphCodes.size(), 1);

    GlyphBasedButton shown (glyphCodes[0], "Add");
    auto* path = dynamic_cast<juce::DrawablePath*> (shown.getNormalImage());
    ASSERT_NE (path, nullptr);
    EXPECT_FALSE (path->getPath().isEmpty());
    EXPECT_EQ (path->getFill().colour, juce::Colours::orange);

    // glyphs ends with this test, so the fixture's look-and-feel becomes the default again first.
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
}

//==============================================================================
TEST_F (SmallButtonsTest, AnExpandButtonFollowsItsBooleanAndWritesItsClicksToIt)
{
    // Finds out which way the painted triangle points by drawing each of the four directions with
    // the look-and-feel and returning the one that matches pixel for pixel, or -1 if none does.
    auto paintedDirection = [this] (ExpandButton& button)
    {
        auto painted = paintOf (button, 16, 16);

        for (int direction = 0; direction < 4; ++direction)
        {
            juce::Image expected (juce::Image::ARGB, 16, 16, true);
            juce::Graphics g (expected);
            // The area a 16 x 16 button is expected to use. A triangle drawn anywhere else matches
            // no direction and gives -1.
            lookAndFeel.drawTriangle (g, { -1.0f, 1.0f, 15.0f, 14.0f }, direction, false, false, 1.0f);

            if (sameImages (painted, expected))
                return direction;
        }

        return -1;
    };

    auto flag = std::make_unique<zek::Boolean>();
    juce::Component parent;
    // Direction 1 is drawn while the Boolean is false and 2 while it is true, as the checks below
    // show.
    ExpandButton button (flag.get(), 1, 2);
    parent.addAndMakeVisible (button);
    ClickCounter counter;
    button.addListener (&counter);

    EXPECT_EQ (button.getTooltip(), "Collapse/expand");
    EXPECT_FALSE (button.getWantsKeyboardFocus());
    EXPECT_FALSE (button.getToggleState());
    EXPECT_EQ (paintedDirection (button), 1);

    // Changed elsewhere: down, without a click.
    flag->setValue (true);
    // No message loop runs in between, so the button has to follow the Boolean at once.
    EXPECT_TRUE (button.getToggleState());
    EXPECT_EQ (paintedDirection (button), 2);
    EXPECT_EQ (counter.clicks, 0);

    // A click writes the Boolean.
    pressAndRelease (button, juce::ModifierKeys::leftButtonModifier);
    EXPECT_FALSE (button.getToggleState());
    EXPECT_FALSE (flag->getValue());
    EXPECT_EQ (counter.clicks, 1);

    // A right click neither toggles nor writes.
    pressAndRelease (button, juce::ModifierKeys::rightButtonModifier);
    EXPECT_FALSE (flag->getValue());

    // Its Boolean gone, it keeps its state and toggles on its own.
    flag.reset();
    // The button must have let go of the deleted Boolean by now, or this click would write to
    // freed memory. It was off after the earlier left click, so it turns on.
    pressAndRelease (button, juce::ModifierKeys::leftButtonModifier);
    EXPECT_TRUE (button.getToggleState());
    button.removeListener (&counter);

    // Made on a set Boolean, it starts expanded.
    zek::Boolean set;
    set.setValue (true);
    ExpandButton expanded (&set, 1, 2);
    EXPECT_TRUE (expanded.getToggleState());
}

//==============================================================================
/** An image effect that notes what it is handed and draws it as it is. */
struct RecordingEffect : juce::ImageEffectFilter
{
    void applyEffect (juce::Image& image, juce::Graphics& g, float scale, float alpha) override
    {
        // Assigning a juce::Image shares its pixels, so a real copy is taken; later drawing into
        // the caller's image cannot change what was recorded.
        handed = image.createCopy();
        scaleFactor = scale;
        alphaGiven = alpha;
        // Passing the image on unchanged lets the dots reach the button's painting, which the
        // comparison with the bare box relies on.
        g.drawImageAt (image, 0, 0);
    }

    juce::Image handed;
    // Starting at 0 means that the expected values of 1 can come only from a call.
    float scaleFactor = 0.0f, alphaGiven = 0.0f;
};

struct EffectLookAndFeel : FloxLookAndFeel
{
    // The effect is a member handed out by pointer, so it is valid only as long as this
    // look-and-feel.
    juce::ImageEffectFilter* getImageEffect() override  { return &effect; }
    RecordingEffect effect;
};

TEST_F (SmallButtonsTest, ABrowseButtonShowsItsDotsOffAndOnlyItsBoxOnWithoutAnImageEffect)
{
    BrowseButton button;
    EXPECT_EQ (button.getTooltip(), "Browse");
    EXPECT_EQ (button.getName(), "");

    // The expected picture of a button that is on: the box alone, drawn with the look-and-feel's
    // own call at the painted size of 24 x 18, so that it can be compared exactly.
    juce::Image box (juce::Image::ARGB, 24, 18, true);
    {
        juce::Graphics g (box);
        lookAndFeel.drawFlatGradientBox (g, 0.0f, 0.0f, 24.0f, 18.0f, true, lookAndFeel.getShadedBackgroundColour (1),
                                         1.0f, 1.0f);
    }

    const auto off = paintOf (button, 24, 18);
    EXPECT_FALSE (sameImages (off, box)) << "the dots show";

    juce::Component parent;
    parent.addAndMakeVisible (button);
    pressAndRelease (button, juce::ModifierKeys::leftButtonModifier);
    ASSERT_TRUE (button.getToggleState());
    EXPECT_TRUE (sameImages (paintOf (button, 24, 18), box)) << "only the box";

    // With an effect, the dots are handed to it on a clear image of the painted area.
    EffectLookAndFeel withEffect;
    // Given to this button alone. It is still on from the click above, so any difference from the
    // bare box comes from the effect.
    button.setLookAndFeel (&withEffect);
    const auto on = paintOf (button, 24, 18);
    // withEffect is declared after the button and is destroyed first, so the button has to let go
    // of it.
    button.setLookAndFeel (nullptr);

    ASSERT_TRUE (withEffect.effect.handed.isValid());
    EXPECT_EQ (withEffect.effect.handed.getBounds(), juce::Rectangle<int> (0, 0, 24, 18));
    EXPECT_EQ (withEffect.effect.scaleFactor, 1.0f);
    EXPECT_EQ (withEffect.effect.alphaGiven, 1.0f);
    EXPECT_EQ (withEffect.effect.handed.getPixelAt (0, 0).getAlpha(), 0) << "cleared";
    EXPECT_FALSE (sameImages (on, box)) << "the dots drawn through the effect";

    // The clear pixel at (0, 0) would also be found in an empty image, so at least one pixel that
    // is not clear must turn up.
    bool dotsHanded = false;

    for (int y = 0; y < 18; ++y)
        for (int x = 0; x < 24; ++x)
            dotsHanded = dotsHanded || withEffect.effect.handed.getPixelAt (x, y).getAlpha() != 0;

    EXPECT_TRUE (dotsHanded);
}

} // namespace
} // namespace flox::test
