/*
 * Tests buttons built as widgets: the mouse, key and focus rules of ButtonBasedWidget, its work
 * with a ButtonStyle, the value widget variant that follows its target, and Button and
 * HyperlinkButton on top. Mouse, key and paint handlers are called directly with made-up events;
 * the message loop is pumped where a repaint has to arrive. A recording style and a hooked widget
 * log the calls, which the tests compare with expected values. Much depends on initialize():
 * before it a plain ButtonBasedWidget is not editable, and a style given to it waits to be set up.
 */
#include "Flox/Core/Tests/ValueWidgetTestSupport.h"
#include "Flox/Utilities/ButtonBasedValueWidget.h"
#include "Flox/Utilities/ButtonBasedWidget.h"
#include "Flox/Utilities/Button.h"
#include "Flox/Utilities/ButtonContextMenus.h"
#include "Flox/Utilities/HyperlinkButton.h"
#include "Flox/Utilities/ImageButtonStyle.h"
#include "Flox/Utilities/TextButtonStyle.h"

namespace flox::test
{
namespace
{
//==============================================================================
/** A style that notes what it is asked to draw (no background skin) and how often it is set up. */
struct RecordingButtonStyle : ButtonStyle
{
    RecordingButtonStyle()    { usesBackground.setValue (false); }

    void initialize() override                          { ButtonStyle::initialize(); ++initializations; }
    // 64 x 18 differs from the 22 x 22 of a widget without a style, so a test can tell which of
    // the two supplied the size.
    void getPreferredSize (int& w, int& h) override     { w = 64; h = 18; }
    bool hasDefaultContent() override                   { return true; }
    void setContent (const juce::String&) override      {}
    void paintContent (juce::Graphics&, int state, bool dimmed) override   { painted.push_back ({ state, dimmed }); }

    int initializations = 0;
    // Pairs of state and dimmed, in the order of painting.
    std::vector<std::pair<int, bool>> painted;
};

/** Notes its hook calls, in order, and its paintings. */
template <class Base>
struct HookedButtonWidget : Base
{
    // The four hooks replace those of Base without calling them, so a test sees the calls but none
    // of the reactions Base may have.
    void pressed() override         { calls.add ("pressed"); }
    void clicked() override         { calls.add ("clicked"); }
    void mouseEntered() override    { calls.add ("entered"); }
    void mouseExited() override     { calls.add ("exited"); }

    void paint (juce::Graphics& g) override
    {
        ++paintings;
        Base::paint (g);
    }

    juce::StringArray calls;
    int paintings = 0;
};

using HookedPlainButton = HookedButtonWidget<ButtonBasedWidget<LegacyWidget>>;

// Builds a single-click event. The point passed in serves both as the current position and as the
// place where the mouse went down, and the event says it was not dragged, so a handler can learn
// that the mouse left the widget from the position alone.
juce::MouseEvent buttonMouseEvent (juce::Component& component, juce::Point<float> at, juce::ModifierKeys mods)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                             &component, &component, now, at, now, 1, false);
}

const juce::ModifierKeys leftPress (juce::ModifierKeys::leftButtonModifier);
const juce::ModifierKeys rightPress (juce::ModifierKeys::rightButtonModifier);

/** Pumps the message loop until done() holds, for at most two seconds. */
template <class Condition>
bool pumpButtonLoopUntil (Condition done)
{
    // 100 rounds of 20 ms make the two seconds.
    for (int i = 0; i < 100 && ! done(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

    // Asked once more, so a condition that comes true during the last round still counts.
    return done();
}

// The fixture leaves the button uninitialized, so that a test can look at it before initialize()
// or choose the moment of the call. Tests that need a style and an editable button start with
// styleAndInitialize().
class ButtonBasedWidgetTest : public FloxModelTest
{
protected:
    ButtonBasedWidgetTest()
    {
        // The qualified call sets the component's size directly, past any setBounds of the widget.
        // The mouse tests rely on the 80 x 24: (5, 5) is inside, x = 90 and x = 120 are outside.
        button.juce::Component::setBounds (0, 0, 80, 24);
    }

    /** The button with a recording style, initialized. */
    RecordingButtonStyle& styleAndInitialize()
    {
        // The style is set before initialize(), so that the button's own initialization sets it
        // up, once. The returned reference is for use while the button still has this style.
        auto* style = new RecordingButtonStyle();
        button.style.set (style, true);
        button.initialize();
        button.setBounds (0, 0, 80, 24);     // the cell: shown, the widget takes its place there
        return *style;
    }

    HookedPlainButton button;
};

//==============================================================================
TEST_F (ButtonBasedWidgetTest, StartsNotEditableWithTheFocusOutlineAndIsEditableOnceInitialized)
{
    EXPECT_FALSE (button.isEditable.getValue());
    EXPECT_FALSE (button.mouseOver.getValue());
    EXPECT_FALSE (button.down.getValue());
    EXPECT_TRUE (button.paintRectangleWhenFocused.getValue());
    EXPECT_TRUE (button.getWantsKeyboardFocus());

    // Not yet editable: the mouse moves the states but calls no hook.
    button.mouseEnter (buttonMouseEvent (button, { 5, 5 }, {}));
    // The widget is still without a style here, so the states have to work without one.
    button.mouseDown (buttonMouseEvent (button, { 5, 5 }, leftPress));
    EXPECT_TRUE (button.mouseOver.getValue());
    EXPECT_TRUE (button.down.getValue());
    button.mouseUp (buttonMouseEvent (button, { 5, 5 }, leftPress));
    button.mouseExit (buttonMouseEvent (button, { 90, 5 }, {}));
    EXPECT_FALSE (button.down.getValue());
    EXPECT_TRUE (button.calls.isEmpty()) << button.calls.joinIntoString (", ");

    auto& style = styleAndInitialize();
    EXPECT_TRUE (button.isEditable.getValue());
    // Setting the style on the uninitialized button did not count; the one call comes from
    // button.initialize().
    EXPECT_EQ (style.initializations, 1);
    EXPECT_EQ (style.getButton(), &button);
}

TEST_F (ButtonBasedWidgetTest, TheMouseMakesItDownOverAndClickedOnlyWhenReleasedOverIt)
{
    styleAndInitialize();

    // over and down are the states after the step. calls holds the hooks called during that step,
    // joined by spaces, and is empty when none may be called.
    struct Step { const char* what; juce::Point<float> at; bool over, down; const char* calls; };
    const Step steps[] =
    {
        { "enter",      { 5, 5 },   true,  false, "entered" },
        { "leftDown",   { 5, 5 },   true,  true,  "pressed" },
        { "leftUp",     { 10, 8 },  true,  false, "clicked" },
        // Pressed inside, dragged out and released outside: down clears, no click.
        { "leftDown",   { 5, 5 },   true,  true,  "pressed" },
        { "drag",       { 120, 5 }, false, true,  "" },
        { "leftUp",     { 120, 5 }, false, false, "" },
        { "exit",       { 120, 5 }, false, false, "exited" },
        // The right button neither presses nor clicks; with no value widget around, no menu.
        { "enter",      { 5, 5 },   true,  false, "entered" },
        { "rightDown",  { 5, 5 },   true,  false, "" },
        { "rightUp",    { 5, 5 },   true,  false, "" },
        // A right press while the left one holds the button leaves it down.
        { "leftDown",   { 5, 5 },   true,  true,  "pressed" },
        { "rightDown",  { 5, 5 },   true,  true,  "" },
        { "rightUp",    { 5, 5 },   true,  true,  "" },
        { "leftUp",     { 5, 5 },   true,  false, "clicked" },
    };

    for (auto& step : steps)
    {
        // Cleared before each step, so that a hook called late shows up in the wrong row instead
        // of being hidden by earlier calls.
        button.calls.clear();
        const juce::String what (step.what);

        if (what == "enter")            button.mouseEnter (buttonMouseEvent (button, step.at, {}));
        else if (what == "exit")        button.mouseExit (buttonMouseEvent (button, step.at, {}));
        else if (what == "leftDown")    button.mouseDown (buttonMouseEvent (button, step.at, leftPress));
        else if (what == "drag")        button.mouseDrag (buttonMouseEvent (button, step.at, leftPress));
        else if (what == "leftUp")      button.mouseUp (buttonMouseEvent (button, step.at, leftPress));
        else if (what == "rightDown")   button.mouseDown (buttonMouseEvent (button, step.at, rightPress));
        else if (what == "rightUp")     button.mouseUp (buttonMouseEvent (button, step.at, rightPress));

        // In the drag step x = 120 lies outside the width of 80, so mouseOver clears without an
        // exit event, while the exited hook waits for the exit itself.
        EXPECT_EQ (button.mouseOver.getValue(), step.over) << what;
        EXPECT_EQ (button.down.getValue(), step.down) << what;
        EXPECT_EQ (button.calls.joinIntoString (" "), juce::String (step.calls)) << what;
    }

    // The call returns true when there was a menu to close, so false shows that the right clicks
    // above opened none.
    EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus());

    // Not editable: the states still follow the mouse, the hooks are silent.
    button.isEditable.setValue (false);
    button.calls.clear();
    button.mouseDown (buttonMouseEvent (button, { 5, 5 }, leftPress));
    EXPECT_TRUE (button.down.getValue());
    button.mouseUp (buttonMouseEvent (button, { 5, 5 }, leftPress));
    // The table ends with the mouse over the button, so mouseOver is still true here and this exit
    // has something to clear.
    button.mouseExit (buttonMouseEvent (button, { 90, 5 }, {}));
    EXPECT_FALSE (button.mouseOver.getValue());
    EXPECT_TRUE (button.calls.isEmpty()) << button.calls.joinIntoString (", ");
}

TEST_F (ButtonBasedWidgetTest, ReturnPressesThenClicksAndIsPassedOn)
{
    styleAndInitialize();

    // The mouse is elsewhere: the key alone does it, and the parent hears the key too.
    EXPECT_FALSE (button.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    // Return calls both hooks from the one key press, in the order of a mouse click.
    EXPECT_EQ (button.calls, juce::StringArray ({ "pressed", "clicked" }));
    // The key leaves no held state behind, as no release event would come to clear it.
    EXPECT_FALSE (button.down.getValue());

    button.calls.clear();
    // false again tells JUCE that the key was not used, but here no hook may be called either.
    EXPECT_FALSE (button.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));
    EXPECT_FALSE (button.keyPressed (juce::KeyPress ('a')));
    EXPECT_TRUE (button.calls.isEmpty()) << button.calls.joinIntoString (", ");
}

TEST_F (ButtonBasedWidgetTest, AHookThatDeletesTheWidgetOnReturnEndsTheKey)
{
    struct SelfDeleting : ButtonBasedWidget<LegacyWidget>
    {
        // The count is raised before the delete, because the pointer to it is a member of the
        // widget and is gone afterwards.
        void pressed() override     { ++*presses; delete this; }
        void clicked() override     { ++*clicks; }
        int* presses = nullptr;
        int* clicks = nullptr;
    };

    // The counters live outside the widget, so they can still be read once it has deleted itself.
    int presses = 0, clicks = 0;
    // Held by a plain pointer because the pressed hook deletes the widget; an owner here would
    // delete it a second time.
    auto* widget = new SelfDeleting();
    widget->presses = &presses;
    widget->clicks = &clicks;

    // After pressed() returns, keyPressed must notice that the widget is gone, and must return
    // without calling clicked() or reading a member.
    EXPECT_FALSE (widget->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (presses, 1);
    EXPECT_EQ (clicks, 0);
}

TEST_F (ButtonBasedWidgetTest, NotEditableStopsWantingTheFocusAndEditableRestoresOnlyWhatWasWanted)
{
    struct Case { bool wantedAtInitialization; bool editable; bool wants; };
    const Case cases[] =
    {
        { true,  false, false },
        { true,  true,  true },
        { false, false, false },
        { false, true,  false },    // not given back: it was not wanted when the widget was shown
    };

    for (auto& c : cases)
    {
        // A new widget for each row, since the focus wish noted at initialization must not carry
        // over to the next.
        HookedPlainButton widget;
        widget.setWantsKeyboardFocus (c.wantedAtInitialization);
        // initialize() is where the widget becomes editable and where the wish that later counts
        // is taken, so the wish has to be set before it.
        widget.initialize();
        ASSERT_TRUE (widget.isEditable.getValue());
        EXPECT_EQ (widget.getWantsKeyboardFocus(), c.wantedAtInitialization) << "becoming editable keeps the wish";

        // Each row passes through not editable first. Row two then gets its focus wish back, while
        // row four, which becomes editable as well, stays at false because there was no wish to
        // restore.
        widget.isEditable.setValue (false);
        widget.isEditable.setValue (c.editable);
        EXPECT_EQ (widget.getWantsKeyboardFocus(), c.wants) << c.wantedAtInitialization << " " << c.editable;
    }
}

TEST_F (ButtonBasedWidgetTest, TheStylePaintsTheMouseStatesAndDimsWhenNotEditable)
{
    auto& style = styleAndInitialize();

    // The expected state is 0 with neither flag, 1 whenever the mouse is over and 2 when the
    // button is down without the mouse over it. dimmed is the reverse of editable and does not
    // alter the state: over and down give 1 in both cases.
    struct Case { bool over, down, editable; int state; bool dimmed; };
    const Case cases[] =
    {
        { false, false, true,  0, false },
        { true,  false, true,  1, false },
        { true,  true,  true,  1, false },     // the mouse over wins over pressed
        { false, true,  true,  2, false },     // pressed with the mouse outside
        { true,  true,  false, 1, true },
        { false, false, false, 0, true },
    };

    juce::Image image (juce::Image::ARGB, 80, 24, true);

    for (auto& c : cases)
    {
        // The variables are set directly rather than through mouse events, which makes each
        // combination easy to reach, whatever the row before left behind.
        button.mouseOver.setValue (c.over);
        button.down.setValue (c.down);
        button.isEditable.setValue (c.editable);
        // Emptied after the variables are set, so that the list holds just the painting asked for
        // below.
        style.painted.clear();

        juce::Graphics g (image);
        // Painting straight into an image needs no window and no message loop.
        button.paint (g);

        // An ASSERT rather than an EXPECT, because the lines below read the first entry, which
        // must exist.
        ASSERT_EQ (style.painted.size(), 1u);
        EXPECT_EQ (style.painted[0].first, c.state) << c.over << c.down << c.editable;
        EXPECT_EQ (style.painted[0].second, c.dimmed) << c.over << c.down << c.editable;
    }
}

TEST_F (ButtonBasedWidgetTest, WithoutAStyleItPaintsItsBackgroundMeasures22AndHasNoTooltip)
{
    // Initialized without a style on purpose: size, tooltip and painting must all cope with a null
    // style.
    button.initialize();
    ASSERT_EQ (button.style.get(), nullptr);

    int w = 0, h = 0;
    button.computeDefaultSize (w, h);
    EXPECT_EQ (std::make_pair (w, h), std::make_pair (22, 22));
    EXPECT_EQ (button.getTooltip(), juce::String());

    // The image starts out cleared, so an alpha of 0 in its middle means that nothing visible was
    // painted there.
    juce::Image image (juce::Image::ARGB, 80, 24, true);
    juce::Graphics g (image);
    button.paint (g);
    EXPECT_EQ (image.getPixelAt (40, 12).getAlpha(), 0);

    // With a style: its size and its tooltip.
    auto* style = new RecordingButtonStyle();
    style->customTooltip.setValue ("Open");
    button.style.set (style, true);
    // The same variables as before: the style has to overwrite the 22 x 22 they still hold.
    button.computeDefaultSize (w, h);
    EXPECT_EQ (std::make_pair (w, h), std::make_pair (64, 18));
    EXPECT_EQ (button.getTooltip(), "Open");
    // The custom text stays set; switching usesTooltip off is enough to give an empty tooltip.
    style->usesTooltip.setValue (false);
    EXPECT_EQ (button.getTooltip(), juce::String());
}

TEST_F (ButtonBasedWidgetTest, ANewStyleIsInitializedAndRepaintsAStyleChangeOnlyRepaints)
{
    auto& first = styleAndInitialize();

    // Repaint requests turn into paint calls once the component has a window and is visible.
    button.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    button.juce::Component::setVisible (true);
    ASSERT_TRUE (pumpButtonLoopUntil ([&] { return button.paintings > 0; })) << "the widget was never painted";

    // A style variable: a repaint, no new initialization.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    // Reset after 100 ms of pumping, so that paintings left over from showing the window are not
    // taken for the effect of the tooltip change.
    button.paintings = 0;
    first.customTooltip.setValue ("Open the file");
    EXPECT_TRUE (pumpButtonLoopUntil ([&] { return button.paintings > 0; }));
    EXPECT_EQ (first.initializations, 1);

    // A new style: initialized at once (it finds its button), then painted.
    auto* second = new RecordingButtonStyle();
    button.paintings = 0;
    button.style.set (second, true);
    // Checked before the loop is pumped again: the setup happens inside style.set, because the
    // button itself is already initialized.
    EXPECT_EQ (second->initializations, 1);
    EXPECT_EQ (second->getButton(), &button);
    // Both parts are needed: the widget was painted, and it was the new style that drew its
    // content.
    EXPECT_TRUE (pumpButtonLoopUntil ([&] { return button.paintings > 0 && ! second->painted.empty(); }));

    // Each of the states repaints.
    for (auto* state : { &button.mouseOver, &button.down, &button.isEditable })
    {
        button.paintings = 0;
        // The value is flipped rather than set to a fixed one, so that it is a real change
        // whatever the variable held before.
        state->setValue (! state->getValue());
        EXPECT_TRUE (pumpButtonLoopUntil ([&] { return button.paintings > 0; }));
    }

    // A widget not yet shown leaves its new style to its own initialization.
    HookedPlainButton hidden;
    auto* waiting = new RecordingButtonStyle();
    // The same call as for the second style above, but on a widget whose initialize() has not run,
    // so the count stays 0 until it does.
    hidden.style.set (waiting, true);
    EXPECT_EQ (waiting->initializations, 0);
    hidden.initialize();
    EXPECT_EQ (waiting->initializations, 1);

    // The window is closed before the fixture destroys the button.
    button.removeFromDesktop();
}

TEST_F (ButtonBasedWidgetTest, TheTooltipIsCentredFourPixelsUnderTheWidget)
{
    auto& style = styleAndInitialize();
    button.setBounds (300, 200, 80, 24);
    // This has to be the font the widget measures its tips with, or the expected widths below
    // would be off.
    const juce::Font tipFont (13.0f, juce::Font::bold);

    // A short tip, one wider than the widget, and one capped at 400 pixels.
    for (const auto& tip : juce::StringArray { "Go", "Opens the show file", juce::String::repeatedString ("Long tip ", 60) })
    {
        style.customTooltip.setValue (tip);
        // The text width plus 14 pixels, cut to whole pixels and limited to 400.
        const auto tipWidth = juce::jmin ((int) (tipFont.getStringWidthFloat (tip) + 14.0f), 400);

        // Starts at a point no case expects, so a call that leaves the position alone fails.
        juce::Point<int> position { 1, 2 };
        button.adjustTooltipPosition (position);

        // y is 200 + 24 + 4 = 228. x centres the tip on the widget: for the capped tip (80 - 400)
        // * 0.5 = -160, so x = 140, left of the widget's own edge at 300.
        EXPECT_EQ (position, juce::Point<int> (300 + (int) ((80 - tipWidth) * 0.5), 228)) << tip;
    }

    EXPECT_EQ (PositionableTooltipClient::getTipWidth (juce::String::repeatedString ("Long tip ", 60)), 400);
}

//==============================================================================
using ButtonBasedValueWidgetTest = ValueWidgetTest;
using HookedValueButton = HookedButtonWidget<ButtonBasedValueWidget<BooleanValueWidget>>;

TEST_F (ButtonBasedValueWidgetTest, IsEditableWhileItsTargetIs)
{
    HookedValueButton widget;
    // The target is set before initialize(), which then takes isEditable from it; flag is a target
    // that may be changed.
    widget.setTarget (&holder->flag, false);
    widget.initialize();
    EXPECT_TRUE (widget.isEditable.getValue());
    EXPECT_TRUE (widget.getWantsKeyboardFocus());

    // A read-only target: not editable, no focus.
    widget.setTarget (&holder->locked, false);
    // After a new target the test calls updateTarget() before it looks at isEditable again.
    widget.updateTarget();
    EXPECT_FALSE (widget.isEditable.getValue());
    EXPECT_FALSE (widget.getWantsKeyboardFocus());

    // The target is still the read-only one, yet the widget becomes editable: editabilityChanged
    // goes by its argument and does not ask the target.
    widget.editabilityChanged (true);
    EXPECT_TRUE (widget.isEditable.getValue());
    widget.editabilityChanged (false);
    EXPECT_FALSE (widget.isEditable.getValue());

    // No target: not editable, clicks call nothing.
    widget.setTarget (&holder->flag, false);
    widget.updateTarget();
    // Editable again first, so that the false after clearTarget is a change and not left over from
    // the calls above.
    EXPECT_TRUE (widget.isEditable.getValue());
    widget.clearTarget (false);
    widget.updateTarget();
    EXPECT_FALSE (widget.isEditable.getValue());

    // The size puts (5, 5) inside the widget, so the silence of the hooks comes from the missing
    // target and not from a click that missed.
    widget.juce::Component::setBounds (0, 0, 40, 20);
    widget.mouseDown (buttonMouseEvent (widget, { 5, 5 }, leftPress));
    widget.mouseUp (buttonMouseEvent (widget, { 5, 5 }, leftPress));
    EXPECT_TRUE (widget.calls.isEmpty()) << widget.calls.joinIntoString (", ");
}

TEST_F (ButtonBasedValueWidgetTest, ShownWithAReadOnlyTargetItIsNotEditable)
{
    HookedValueButton widget;
    // Here the target is read-only from the start. A plain button becomes editable in
    // initialize(); this variant must let the target decide, and must give up the focus as well.
    widget.setTarget (&holder->locked, false);
    widget.initialize();
    EXPECT_FALSE (widget.isEditable.getValue());
    EXPECT_FALSE (widget.getWantsKeyboardFocus());
}

//==============================================================================
namespace buttonwidgetlisteners
{
    /** A listener object of a button's selection: notes every event. */
    struct NotingListener : zek::Object, ButtonListener
    {
        // Each event adds one word to the same list, so the tests can compare the order across
        // kinds of event.
        void buttonMouseEntered (Button&) override  { heard.add ("entered"); }
        void buttonMouseExited (Button&) override   { heard.add ("exited"); }
        void buttonPressed (Button&) override       { heard.add ("pressed"); }
        void buttonClicked (Button&) override       { heard.add ("clicked"); }

        juce::StringArray heard;
    };
}

using PushButtonTest = ButtonBasedWidgetTest;

TEST_F (PushButtonTest, ButtonsTellTheirListenersOfTheMouseAndOfPressesAndClicksWhileEditable)
{
    buttonwidgetlisteners::NotingListener first, second;
    // An object without the ButtonListener interface, which addListener has to turn away.
    zek::Boolean notAListener;

    Button plain (&first, "open");
    EXPECT_EQ (plain.identifier.getValue(), "open");
    // A Button is editable as soon as it is constructed, unlike the bare ButtonBasedWidget, which
    // waits for initialize().
    EXPECT_TRUE (plain.isEditable.getValue());

    // Only listeners join, each once, at the end.
    plain.addListener (&first);
    plain.addListener (&notAListener);
    plain.addListener (&second);
    EXPECT_EQ (plain.listeners.getObjects(), (std::vector<zek::Object*> { &first, &second }));

    plain.initialize();
    plain.setBounds (0, 0, 60, 20);
    plain.mouseEnter (buttonMouseEvent (plain, { 5, 5 }, {}));
    plain.mouseDown (buttonMouseEvent (plain, { 5, 5 }, leftPress));
    plain.mouseUp (buttonMouseEvent (plain, { 5, 5 }, leftPress));
    // Return with the mouse over the button: it adds a second pair of pressed and clicked.
    EXPECT_FALSE (plain.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    plain.mouseExit (buttonMouseEvent (plain, { 90, 5 }, {}));

    // The first pair comes from the mouse, the second from the Return key, and the exit closes the
    // list.
    const juce::StringArray all { "entered", "pressed", "clicked", "pressed", "clicked", "exited" };
    EXPECT_EQ (first.heard, all);
    EXPECT_EQ (second.heard, all);

    // Not editable: nothing is heard.
    first.heard.clear();
    plain.isEditable.setValue (false);
    plain.mouseEnter (buttonMouseEvent (plain, { 5, 5 }, {}));
    plain.mouseDown (buttonMouseEvent (plain, { 5, 5 }, leftPress));
    plain.mouseUp (buttonMouseEvent (plain, { 5, 5 }, leftPress));
    // The hooks are called directly here, past the mouse handling, so they must check isEditable
    // themselves before telling the listeners.
    plain.pressed();
    plain.clicked();
    plain.mouseExit (buttonMouseEvent (plain, { 90, 5 }, {}));
    EXPECT_TRUE (first.heard.isEmpty()) << first.heard.joinIntoString (", ");

    plain.removeListener (&first);
    // Removing an object that never joined changes nothing; second stays in the list.
    plain.removeListener (&notAListener);
    EXPECT_EQ (plain.listeners.getObjects(), (std::vector<zek::Object*> { &second }));
}

TEST_F (PushButtonTest, AListenerObjectThatDeletesTheButtonStopsTheOthersHearingIt)
{
    struct Deleting : buttonwidgetlisteners::NotingListener
    {
        // The event is noted first, because reset() destroys the button and b refers to nothing
        // afterwards.
        void buttonClicked (Button& b) override     { NotingListener::buttonClicked (b); owner->reset(); }
        std::unique_ptr<Button>* owner = nullptr;
    };

    // Held by pointer so that the listener can delete it from inside its own callback.
    auto button = std::make_unique<Button>();
    Deleting first;
    buttonwidgetlisteners::NotingListener second;
    first.owner = &button;
    button->addListener (&first);
    button->addListener (&second);

    // pressed reaches both listeners. clicked reaches first, which deletes the button; the round
    // of listeners must stop there, and keyPressed must still return false without touching the
    // dead button.
    EXPECT_FALSE (button->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));

    EXPECT_EQ (button, nullptr);
    EXPECT_EQ (first.heard, juce::StringArray ({ "pressed", "clicked" }));
    // second comes after first in the list, so it hears the press but not the click.
    EXPECT_EQ (second.heard, juce::StringArray ({ "pressed" }));
}

TEST_F (PushButtonTest, ButtonsDrawThroughTheirStyleDimmedWhenNotEditable)
{
    Button plain;
    // The style a Button brings along by itself, replaced below by the recording one.
    EXPECT_NE (dynamic_cast<ImageButtonStyle*> (plain.style.get()), nullptr);

    auto* style = new RecordingButtonStyle();
    plain.style.set (style, true);
    plain.initialize();
    plain.setBounds (0, 0, 60, 20);

    juce::Image image (juce::Image::ARGB, 60, 20, true);
    {
        juce::Graphics g (image);
        plain.paint (g);
        plain.isEditable.setValue (false);
        plain.paint (g);
    }

    // The mouse is not involved, so the state is 0 both times and the change of isEditable shows
    // in dimmed alone.
    EXPECT_EQ (style->painted, (std::vector<std::pair<int, bool>> { { 0, false }, { 0, true } }));

    int w = 0, h = 0;
    // The size comes from the style, as it does for the bare ButtonBasedWidget.
    plain.computeDefaultSize (w, h);
    EXPECT_EQ (std::make_pair (w, h), std::make_pair (64, 18));
}

TEST_F (PushButtonTest, AHyperlinkButtonShowsItsTextAndOpensWebAndMailAddresses)
{
    HyperlinkButton link ("https://example.com/manual", "Manual");
    EXPECT_EQ (link.caption.getValue(), "Manual");
    EXPECT_EQ (link.url.getValue(), "https://example.com/manual");
    EXPECT_NE (dynamic_cast<TextButtonStyle*> (link.style.get()), nullptr);
    EXPECT_TRUE (link.isEditable.getValue());

    // Even without an address or a caption the link has its text style.
    HyperlinkButton bare;
    EXPECT_EQ (bare.caption.getValue(), juce::String());
    EXPECT_NE (dynamic_cast<TextButtonStyle*> (bare.style.get()), nullptr);

    // opened is the address that would be opened; an empty string means that the text is refused.
    struct Row { const char* url; const char* opened; };
    const Row rows[] =
    {
        { "https://example.com/manual", "https://example.com/manual" },
        { "someone@example.com",        "mailto:someone@example.com" },     // an at sign and no colon: mail
        { "mailto:someone@example.com", "mailto:someone@example.com" },
        { "",                           "" },
        { "user@host:22",               "" },                               // a colon: not mail, no scheme
        { "javascript:alert(1)",        "" },
        { "some one@example.com",       "" },
    };

    // getAddressToOpen is static and just works out the address, so the test starts no browser or
    // mail program. The last row has an at sign and no colon, like the mail address in row two,
    // but the space in it rules it out.
    for (auto& row : rows)
        EXPECT_EQ (HyperlinkButton::getAddressToOpen (row.url), juce::String (row.opened)) << row.url;
}

} // namespace
} // namespace flox::test
