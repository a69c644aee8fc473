/*
 * Drives command buttons through painted pixels, simulated mouse and key input, and deletion
 * watches. The fixture takes a reference on what its helpers create and gives it back in its
 * destructor, widgets before commands, so most tests never release anything themselves. Tests
 * about ownership create their objects directly, since an extra reference held by the fixture
 * would hide a deletion. Runs are read in two ways: from the command's own counter, and from a
 * shared counter that can still be read once the command is gone.
 */
#include "Flox/ValueWidget/Tests/MenuAndCommandTestSupport.h"
#include "Flox/Utilities/ImageButtonStyle.h"
#include "Flox/ValueWidget/CommandDefaultWidget.h"
#include "Flox/ValueWidget/OwnedCommandWidget.h"
#include "Zek/Core/ObjectExporter.h"

namespace flox::test
{
namespace
{

class CommandWidgetTest : public MenuAndCommandTest
{
protected:
    /** A command button over command, counted until the end of the test and shown at 20 x 20. */
    CommandDefaultWidget* makeCommandWidget (ObjectCommand* command, bool owns = false, bool show = true)
    {
        // The zero is the command id, which getCommandId returns; the ownership test below passes
        // 42 there instead.
        auto* widget = new CommandDefaultWidget (command, 0, owns);
        widget->addReference();
        widgets.push_back (widget);

        if (show)
            showWidget (*widget);

        return widget;
    }

    /** A probe command over the record's value that the test holds until its end. */
    ProbeCommand* heldCommand (const juce::String& icon = {})
    {
        // Returned with a reference already taken, so a test must not release it again. A widget
        // that owns its command has to be given a plain makeProbeCommand instead.
        auto* command = makeProbeCommand (&record->value);
        command->icon = icon;
        command->addReference();
        commands.push_back (command);
        return command;
    }

    // Widgets are released first, so they let go of their commands while the fixture still holds
    // those.
    ~CommandWidgetTest() override
    {
        for (auto* w : widgets)
            w->releaseReference();

        // The list is not declared in this class and lives on after this destructor, so it must
        // not keep pointers that were just released.
        widgets.clear();

        for (auto* c : commands)
            c->releaseReference();
    }

    // Falls back to a text that matches no icon path, so a button with another kind of style fails
    // the comparison instead of crashing the test.
    static juce::String overlayOf (CommandDefaultWidget& widget)
    {
        auto* style = dynamic_cast<ImageButtonStyle*> (widget.style.get());
        return style != nullptr ? style->overlay.getValue() : juce::String ("<no image style>");
    }

    std::vector<ObjectCommand*> commands;
};

//==============================================================================
TEST_F (CommandWidgetTest, TheIconFrameShowsTheTickedStateElseTheHover)
{
    writeStrip ("Icons/state-2.png", 2, 10, 10, false);

    // The expected frame follows ticked if the command has a ticked state, and otherwise the
    // hover. So { true, false, true } gives 0 although the pointer is over the button, while {
    // false, false, true } gives 1.
    struct Case { bool tickedState, ticked, over; int frame; };
    const Case cases[] =
    {
        { true,  false, false, 0 },
        { true,  true,  false, 1 },
        { true,  false, true,  0 },    // a command with a ticked state ignores the hover
        { true,  true,  true,  1 },
        { false, false, false, 0 },
        { false, false, true,  1 },
        { false, true,  false, 0 },    // ticked means nothing without a ticked state
    };

    for (auto& c : cases)
    {
        // A new command and button for each row, so no ticked or hover state carries over from the
        // row before.
        auto* command = heldCommand ("Icons/state-2.png");
        command->tickedState = c.tickedState;
        command->ticked.setValue (c.ticked);
        auto* widget = makeCommandWidget (command);
        widget->mouseOver.setValue (c.over);

        // The middle of the 20 x 20 button, where the 10 x 10 icon is drawn.
        const auto pixel = paintOnCanvas (*widget).getPixelAt (10, 10);
        EXPECT_TRUE (closeColours (pixel, frameColour (c.frame)))
            << c.tickedState << c.ticked << c.over << " gave " << pixel.toDisplayString (true);
    }
}

TEST_F (CommandWidgetTest, ATickedOneFrameIconIsTintedWithTheSelectionColourAtAlphaThirtyPercent)
{
    writeStrip ("Icons/one.png", 1, 10, 10, false);
    writeStrip ("Icons/two-2.png", 2, 10, 10, false);
    const juce::Colour selection (0xff3060f0);
    lookAndFeel.setColour (FloxLookAndFeel::selectionColourId, selection);

    // The tint needs a one-frame icon, ticked and an editable button together; tickedState makes
    // no difference to it, as the first two rows show.
    struct Case { const char* icon; bool tickedState, ticked, editable, tinted; };
    const Case cases[] =
    {
        { "Icons/one.png",   true,  true,  true,  true },
        { "Icons/one.png",   false, true,  true,  true },    // with or without a ticked state
        { "Icons/one.png",   true,  false, true,  false },
        { "Icons/two-2.png", true,  true,  true,  false },   // two frames show the state themselves
        { "Icons/one.png",   true,  true,  false, false },   // not while the button is not editable
    };

    for (auto& c : cases)
    {
        auto* command = heldCommand (c.icon);
        command->tickedState = c.tickedState;
        command->ticked.setValue (c.ticked);
        auto* widget = makeCommandWidget (command);
        widget->isEditable.setValue (c.editable);

        const auto canvas = paintOnCanvas (*widget);
        // Over an opaque colour the result is about 30 % selection and 70 % of what lies beneath:
        // red 48 (0x30) over a red of 255 gives roughly 193.
        const auto tint = selection.withAlpha (0.3f);
        const auto corner = canvas.getPixelAt (1, 1);
        const auto centre = canvas.getPixelAt (10, 10);
        // Among these rows just the two-frame one is expected to show frame 1; the one-frame icons
        // have nothing but frame 0 to show, ticked or not.
        const auto iconColour = c.tickedState && c.ticked && juce::String (c.icon).contains ("-2") ? frameColour (1) : frameColour (0);

        // Over the whole button: the bare canvas in the corner, the icon in the middle.
        EXPECT_TRUE (closeColours (corner, c.tinted ? canvasColour.overlaidWith (tint) : canvasColour))
            << c.icon << c.ticked << c.editable << " corner " << corner.toDisplayString (true);

        // For the button that is not editable the test pins down the corner alone and leaves the
        // icon's colour open.
        if (c.editable)
            EXPECT_TRUE (closeColours (centre, c.tinted ? iconColour.overlaidWith (tint) : iconColour))
                << c.icon << c.ticked << " centre " << centre.toDisplayString (true);
    }
}

TEST_F (CommandWidgetTest, ACommandThatCannotRunIsDimmedAndAClickRunsOnlyOneThatCan)
{
    // A command can run if it is enabled and its target is either unlocked or not needed, that is
    // enabled && (! locked || runsWithout). The dimmed column is the opposite of that, and runs is
    // 1 exactly where dimmed is false.
    struct Case { bool enabled, locked, runsWithout, dimmed; int runs; };
    const Case cases[] =
    {
        { true,  false, false, false, 1 },
        { false, false, false, true,  0 },
        { true,  true,  false, true,  0 },     // its target is read-only
        { true,  true,  true,  false, 1 },     // a command that runs without an editable target
        { false, true,  true,  true,  0 },
    };

    for (auto& c : cases)
    {
        // The record is shared by all rows, so its lock is set anew each time, to false as well as
        // to true.
        record->lock.setValue (c.locked);
        auto* command = heldCommand();
        command->enabled.setValue (c.enabled);
        command->runsWithout = c.runsWithout;
        auto* widget = makeCommandWidget (command);

        // The picture itself is not needed here; what counts is the component's alpha after
        // painting, 0.4 for a dimmed button.
        paintOnCanvas (*widget);
        EXPECT_FLOAT_EQ (widget->getAlpha(), c.dimmed ? 0.4f : 1.0f) << c.enabled << c.locked << c.runsWithout;

        leftClick (*widget);
        // The counter belongs to this row's own command, so it starts afresh and is compared with
        // 0 or 1, not with a running total.
        EXPECT_EQ (command->runs, c.runs) << c.enabled << c.locked << c.runsWithout;
    }
}

TEST_F (CommandWidgetTest, WithoutACommandOrOutsideTheButtonOrWithTheRightButtonNothingRuns)
{
    auto* command = heldCommand();
    auto* widget = makeCommandWidget (command);

    // Pressed inside the button but let go at x = 40, beyond its width of 20, which must cancel
    // the click.
    leftClick (*widget, { 5, 5 }, { 40, 5 });
    const juce::ModifierKeys right (juce::ModifierKeys::rightButtonModifier);
    widget->mouseDown (mouseAt (*widget, { 5, 5 }, right));
    widget->mouseUp (mouseAt (*widget, { 5, 5 }, right));
    // One check covers both the click dragged outside and the right click, as neither may have
    // raised the counter.
    EXPECT_EQ (command->runs, 0);

    // The Return key runs it as a click does.
    widget->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_EQ (command->runs, 1);

    // No command: the widget exists (it handles a null target), paints only its background and
    // does nothing when clicked.
    EXPECT_TRUE (zek::findClass ("CommandDefaultWidget")->getBooleanAttribute ("handlesNullTarget", false));
    auto* empty = makeCommandWidget (nullptr);
    leftClick (*empty);
    EXPECT_TRUE (untouchedOutside (paintOnCanvas (*empty), {}));
    // The shared counter still stands at the one run from the Return key, so the click on the
    // empty button added nothing.
    EXPECT_EQ (probeCommandRuns, 1);
}

TEST_F (CommandWidgetTest, TheIconIsTheCommandsUnlessTheUserReplacedItUntilEnabledOrTickedChange)
{
    // Without an icon of its own a command shows its class's.
    writeStrip ("Class/ProbeCommand.png", 1, 10, 10, false);
    EXPECT_EQ (overlayOf (*makeCommandWidget (heldCommand())), "Class/ProbeCommand.png");

    // No strips are written for these two paths, because the test compares the path in the style
    // and not what is painted.
    auto* first = heldCommand ("Icons/a.png");
    auto* second = heldCommand ("Icons/b.png");
    auto* widget = makeCommandWidget (first);
    EXPECT_EQ (overlayOf (*widget), "Icons/a.png");

    // A style the user gave another icon keeps it when the target changes...
    dynamic_cast<ImageButtonStyle*> (widget->style.get())->overlay.setValue ("Icons/mine.png");
    // The overlay no longer equals the first command's "Icons/a.png", which marks it as the user's
    // choice, so the switch to the second command leaves it alone.
    widget->setTarget (second, true);
    EXPECT_EQ (overlayOf (*widget), "Icons/mine.png");

    // ...until the command's state changes: then the command's icon comes back.
    second->ticked.setValue (true);
    // This also shows that the button follows its new target: the change was made on the second
    // command, not on the one it was built with.
    EXPECT_EQ (overlayOf (*widget), "Icons/b.png");

    dynamic_cast<ImageButtonStyle*> (widget->style.get())->overlay.setValue ("Icons/mine.png");
    // The same reset again, this time caused by enabled instead of ticked.
    second->enabled.setValue (false);
    EXPECT_EQ (overlayOf (*widget), "Icons/b.png");

    // An empty icon is the automatic one: the next target replaces it.
    dynamic_cast<ImageButtonStyle*> (widget->style.get())->overlay.setValue ({});
    widget->setTarget (first, true);
    EXPECT_EQ (overlayOf (*widget), "Icons/a.png");
}

TEST_F (CommandWidgetTest, AWidgetThatOwnsItsCommandDeletesItAndOneThatDoesNotLeavesIt)
{
    // Made without a reference of the test's own, so that the button alone decides how long the
    // command lives.
    auto* owned = makeProbeCommand (&record->value);
    DeletionWatch ownedWatch (*owned);
    auto* owner = new CommandDefaultWidget (owned, 42, true);
    owner->addReference();
    EXPECT_EQ (owner->getCommandId(), 42);
    EXPECT_TRUE (owner->ownsCommand());
    // This was the button's sole reference, so the button goes and takes its command with it. From
    // here on just the watch may be read, not the command.
    owner->releaseReference();
    EXPECT_TRUE (ownedWatch.deleted);

    auto* kept = heldCommand();
    DeletionWatch keptWatch (*kept);
    // With the flag false the button borrows the command, which must survive the button's end and
    // is released later by the fixture.
    auto* viewer = new CommandDefaultWidget (kept, 0, false);
    viewer->addReference();
    viewer->releaseReference();
    EXPECT_FALSE (keptWatch.deleted);

    auto* pointed = makeProbeCommand (&record->value);
    DeletionWatch pointedWatch (*pointed);
    // This class takes no ownership flag: a command handed to its constructor is always its own.
    auto* holder = new OwnedCommandWidget (pointed);
    holder->addReference();
    EXPECT_EQ (holder->getTarget(), pointed);
    holder->releaseReference();
    EXPECT_TRUE (pointedWatch.deleted);
}

TEST_F (CommandWidgetTest, AnOwnedCommandLoadedWithTheButtonIsItsTarget)
{
    // Created by class name, as a loader would do it, so the button starts without a command being
    // passed in and gets one through its pointer below.
    auto* widget = dynamic_cast<OwnedCommandWidget*> (zek::findClass ("OwnedCommandWidget")->createObject());
    widget->addReference();
    widgets.push_back (widget);
    auto* command = makeProbeCommand (nullptr);
    // Serves as a mark that has to survive the trip through the exported state.
    command->ticked.setValue (true);
    widget->command.set (command, true);
    EXPECT_EQ (widget->getTarget(), command);

    const auto state = zek::StateObjectExporter::objectToState (*widget, 0, true);
    auto* loaded = dynamic_cast<OwnedCommandWidget*> (zek::createObjectFromState (zek::getCurrentExecutionContext(), state, false, nullptr));
    ASSERT_NE (loaded, nullptr) << state->toText();
    loaded->addReference();
    widgets.push_back (loaded);

    ASSERT_NE (loaded->command.get(), nullptr);
    // A different address proves that loading built a second command rather than pointing back at
    // the first.
    EXPECT_NE (loaded->command.get(), command);
    EXPECT_TRUE (loaded->command->ticked.getValue());
    EXPECT_EQ (loaded->getTarget(), loaded->command.get());
}

TEST_F (CommandWidgetTest, ACommandThatDropsItsButtonWhileRunningCompletes)
{
    // Neither the command nor its button is put in the fixture's lists: the callback gives up the
    // only reference, and a second release at the end of the test would hit a deleted object.
    auto* command = makeProbeCommand (&record->value);
    auto* widget = new OwnedCommandWidget (command);
    widget->addReference();
    showWidget (*widget);
    DeletionWatch watch (*widget);

    // The button's last holder lets it go from inside the command (a window closing).
    command->onRun = [widget] { widget->releaseReference(); };
    leftClick (*widget);

    // Read from the shared counter because the command belonged to the button and may be gone by
    // now. The deletion is checked after the click has returned, so the button may put it off
    // until the command has finished.
    EXPECT_EQ (probeCommandRuns, 1);
    EXPECT_TRUE (watch.deleted);
}

} // namespace
} // namespace flox::test
