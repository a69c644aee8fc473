/*
 * Runs the commands that act on a single widget or add one to a layout, and compares the widget,
 * the command's caption and the recorded history steps with what is expected. The Wc classes are
 * small widgets that count the calls they get; a test library registers them by name, so the tests
 * can make them through createWidgetByClassName or look them up with zek::findClass. The fixture
 * puts a tabbed layout with two boxes into a WcRecord, and runOnce holds a command for the length
 * of one run. Commands that edit the layout's content leave named steps, while the debugging ones
 * must leave the history empty.
 */
#include "Flox/Application/Tests/FloxTestSupport.h"
#include "Flox/Command/CallMethodOnWidgetCommand.h"
#include "Flox/Command/ChangeCaptionWidgetCommand.h"
#include "Flox/Command/FitToDefaultSizeWidgetCommand.h"
#include "Flox/Command/SetDebugBackgroundWidgetCommand.h"
#include "Flox/Command/ToggleVisibilityWidgetCommand.h"
#include "Flox/Command/ValueWidgetCreateCommand.h"
#include "Flox/Command/WidgetCreateCommand.h"
#include "Flox/Core/NewWidget.h"
#include "Flox/Core/Tests/HistorySpaceTestSupport.h"
#include "Flox/Layout/TabbedLayout.h"
#include "Flox/Utilities/DebugRefreshRateWidgetBackground.h"
#include "Flox/Utilities/SkinnedWidgetBackground.h"
#include "Flox/Utilities/UniformWidgetBackground.h"
#include "Zek/Atomic/StringObject.h"
#include "Zek/Core/ExecutionContext.h"

namespace flox::test
{
namespace
{

//==============================================================================
/** The component of a box: counts its resized() calls. */
class WcBoxComponent : public juce::Component
{
public:
    // The base version in juce::Component does nothing, so it needs no call here; the counter
    // belongs to one component and starts at 0 again when the widget makes a new one.
    void resized() override     { ++numResized; }
    int numResized = 0;
};

/** A plain widget (default size 100 x 100) that may hold one widget of its own, and that counts
    the components it made and the children whose default size changed. Its class's friendly name is "W". */
class WcBox : public NewWidget
{
public:
    // A count that rises by one across a command shows that the widget was built again and did not
    // just keep its old component.
    juce::Component* createJuceObject() override    { ++numComponentsMade; return new WcBoxComponent(); }
    // Keeps the addresses in call order, duplicates included, so a test can check which child was
    // reported and how many times.
    void childDefaultSizeChangedCallback (Widget& child) override   { changedChildren.push_back (&child); }

    // Gives null when there is no component or it has another type. Fetch it again after a
    // reinitialization, because createJuceObject then makes another component.
    WcBoxComponent* getBoxComponent()               { return dynamic_cast<WcBoxComponent*> (getComponent()); }

    zek::OwnedPointer<Widget> inner;
    int numComponentsMade = 0;
    std::vector<Widget*> changedChildren;
};

// Adds nothing to WcBox. It lets the tests tell an exact class match from a match by inheritance.
class WcSpecialBox : public WcBox {};

/** A value widget that edits object spaces. */
class WcSpaceWidget : public ObjectValueWidget {};

/** A value widget for any object. */
class WcValueBox : public ObjectValueWidget {};

// The friendly name carries its own quotes inside the string, while the name read back in the
// tests is W without them. Listing inner as a variable makes it part of the class description.
class WcBoxClass : public zek::CppClassOf<WcBox, WcBoxClass>
{
public:
    WcBoxClass() : CppClassOf ({ "NewWidget", false, { { "friendlyName", "\"W\"" } },
                                 { ZEK_VARIABLE (WcBox, inner, "OwnedPointer(Widget)", false) } }) {}
};

// Gives its base as the text "WcBox", so that must stay the name under which the library registers
// WcBoxClass. Its own friendly name replaces the inherited "W" and becomes the caption of a create
// command that is given no text.
class WcSpecialBoxClass : public zek::CppClassOf<WcSpecialBox, WcSpecialBoxClass>
{
public:
    WcSpecialBoxClass() : CppClassOf ({ "WcBox", false, { { "friendlyName", "\"Special box\"" } } }) {}
};

// The target attribute names the edited class. WidgetCreateCommand uses it to choose the object a
// new widget edits, here the object space of the running service.
class WcSpaceWidgetClass : public zek::CppClassOf<WcSpaceWidget, WcSpaceWidgetClass>
{
public:
    WcSpaceWidgetClass() : CppClassOf ({ "ObjectValueWidget", false, { { "target", "ObjectSpace" } } }) {}
};

// Has no target attribute, so WidgetCreateCommand leaves a new WcValueBox without a target, while
// ValueWidgetCreateCommand hands it one directly.
class WcValueBoxClass : public zek::CppClassOf<WcValueBox, WcValueBoxClass>
{
public:
    WcValueBoxClass() : CppClassOf ({ "ObjectValueWidget" }) {}
};

/** The root of the test space: the panel (a tabbed layout in the tests) and a value to show. */
class WcRecord : public zek::Object
{
public:
    zek::OwnedPointer<Widget> panel;
    zek::StringObject title;
};

class WcRecordClass : public zek::CppClassOf<WcRecord, WcRecordClass>
{
public:
    WcRecordClass() : CppClassOf ({ "Object", false, {},
                                    { ZEK_VARIABLE (WcRecord, panel, "OwnedPointer(Widget)", false),
                                      ZEK_VARIABLE (WcRecord, title, "String", false) } }) {}
};

class WcService : public SpaceHistoryService
{
public:
    WcService() : SpaceHistoryService ("widgetCommands") {}
};

using WcServiceClass = SpaceHistoryServiceClassOf<WcService>;

// The names given here are the ones that class descriptions, createWidgetByClassName and
// zek::findClass use, so renaming an entry means changing those texts too.
class WidgetCommandsTestLibrary : public zek::Library
{
public:
    WidgetCommandsTestLibrary()
    {
        addClass<WcBoxClass> ("WcBox");
        addClass<WcSpecialBoxClass> ("WcSpecialBox");
        addClass<WcSpaceWidgetClass> ("WcSpaceWidget");
        addClass<WcValueBoxClass> ("WcValueBox");
        addClass<WcRecordClass> ("WcRecord");
        addClass<WcServiceClass> ("WcService");
    }

    // Undeclares in this destructor and leaves nothing to the base, because virtual calls such as
    // getLibraryName still reach this class here; once the base destructor runs, they no longer
    // do.
    ~WidgetCommandsTestLibrary() override   { undeclare(); }

    juce::String getLibraryName() const override    { return "WidgetCommandsTest"; }
};

/** A context that answers text questions with answer (cancels when it is empty, leaving a text that
    must not be used) and keeps its warnings. */
class WcContext : public zek::ExecutionContext
{
public:
    // The parameter text is both the proposal and the reply, so the proposal is logged before it
    // is overwritten. With answer "Stage" and the caption "Lights", offered gets "Lights" and the
    // caller receives "Stage" and true.
    bool askText (const juce::String& question, juce::String& text, const juce::StringArray&) override
    {
        questions.add (question);
        offered.add (text);

        if (answer.isEmpty())
        {
            // A command that ignored the returned false would store this text as the caption, and
            // the check for "Lights" would then fail.
            text = "typed, then cancelled";
            return false;
        }

        text = answer;
        return true;
    }

    void warning (const juce::String& text) override    { warnings.add (text); }

    // Empty by default, so a context that a test does not prepare cancels a text question.
    juce::String answer;
    juce::StringArray questions, offered, warnings;
};

//==============================================================================
/** A tabbed layout as the record's panel, holding two boxes "Lights" and "Sound", in a space that
    records transactions. */
class WidgetCommandTest : public RecordWidgetTest<FloxModelTest, WcService, WcRecord>
{
protected:
    // The base receives the library and the record's class name before this body runs, so the
    // classes are known and record exists when the layout and the boxes are made by name.
    WidgetCommandTest() : RecordWidgetTest (std::make_unique<WidgetCommandsTestLibrary>(), "WcRecord")
    {
        layout = dynamic_cast<TabbedLayout*> (createWidgetByClassName ("TabbedLayout", nullptr));
        record->panel.set (layout, false);
        lights = addBox ("WcBox", "Lights");
        sound = addBox ("WcBox", "Sound");
    }

    // Appends the box, so lights gets index 0 and sound index 1, which the tests rely on.
    // className must name WcBox or a class derived from it, because the result of the cast is used
    // unchecked.
    WcBox* addBox (const char* className, const juce::String& text)
    {
        auto* box = dynamic_cast<WcBox*> (createWidgetByClassName (className, nullptr));
        box->caption.setValue (text, zek::Notify::no);
        layout->addWidget (box, false);
        return box;
    }

    /** Runs command once in context and releases it. */
    static void runOnce (ObjectCommand* command, zek::ExecutionContext& context)
    {
        // The reference keeps the command alive while it runs, whatever run does with the count.
        // For a command made with new that nobody else holds, the release ends its life, so
        // captions have to be read before calling runOnce.
        command->addReference();
        command->run (context);
        command->releaseReference();
    }

    // The context has no answer and is dropped at the end. A command that asks for a text is
    // cancelled here, and a test that wants to read warnings must pass a context of its own.
    static void runOnce (ObjectCommand* command)
    {
        WcContext context;
        runOnce (command, context);
    }

    TabbedLayout* layout = nullptr;
    WcBox* lights = nullptr;
    WcBox* sound = nullptr;
};

//==============================================================================
TEST_F (WidgetCommandTest, ToggleVisibilityHidesThenShowsInNamedStepsAndFollowsTheWidget)
{
    // Held by the test instead of going through runOnce, because the same command is run three
    // times and inspected in between. The release at the end balances this reference.
    auto* command = new ToggleVisibilityWidgetCommand (lights);
    command->addReference();

    EXPECT_EQ (command->getCaption(), "Lights");
    EXPECT_TRUE (command->isTickable());
    EXPECT_TRUE (command->ticked.getValue());

    command->executeInDefaultContext();
    EXPECT_EQ (lights->visibility.getValue(), zek::ActivationState::inactive);
    EXPECT_FALSE (command->ticked.getValue());

    command->executeInDefaultContext();
    EXPECT_EQ (lights->visibility.getValue(), zek::ActivationState::active);
    EXPECT_TRUE (command->ticked.getValue());
    // The step's name depends on the state before the run: an active widget gives "Hide",
    // otherwise "Show", followed by the widget's caption.
    EXPECT_EQ (steps(), juce::StringArray ({ "Hide Lights", "Show Lights" }));

    // A widget that is only waiting for its ancestor counts as not shown: the command shows it.
    lights->visibility.setValue (zek::ActivationState::activationRequested, zek::Notify::yes);
    // The tick drops although the command has not run, since it follows the widget's visibility
    // value. Active gives true; inactive and activationRequested give false.
    EXPECT_FALSE (command->ticked.getValue());
    command->executeInDefaultContext();
    EXPECT_EQ (lights->visibility.getValue(), zek::ActivationState::active);

    command->releaseReference();
}

TEST_F (WidgetCommandTest, ChangeCaptionAsksWithTheCurrentCaptionAndChangesNothingWhenCancelled)
{
    // An empty answer stands for a cancelled question, as WcContext defines it, and not for an
    // accepted empty caption. That is why the first case expects no step.
    struct Case { const char* answer; const char* expectedCaption; juce::StringArray expectedSteps; };
    const Case cases[] =
    {
        { "",      "Lights", {} },
        { "Stage", "Stage",  { "Change Caption" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.answer);
        // Each round starts from an empty history and the caption "Lights", so its expected steps
        // and offered text do not depend on the round before.
        service->history.clear ("Open");
        lights->caption.setValue ("Lights", zek::Notify::yes);

        WcContext context;
        context.answer = c.answer;
        auto* command = new ChangeCaptionWidgetCommand (lights);
        EXPECT_EQ (command->getCaption(), "Change Caption");
        runOnce (command, context);

        // Both cases must ask exactly once and propose the current caption; only the reply decides
        // whether anything changes.
        EXPECT_EQ (context.questions, juce::StringArray ({ "Enter a new caption" }));
        EXPECT_EQ (context.offered, juce::StringArray ({ "Lights" }));
        EXPECT_EQ (lights->caption.getValue(), c.expectedCaption);
        EXPECT_EQ (steps(), c.expectedSteps);
    }
}

TEST_F (WidgetCommandTest, FitToDefaultSizeKeepsThePositionInOneStep)
{
    // Both sides differ from the default size in opposite directions: the width must shrink from
    // 300 to 100 and the height grow from 40 to 100, while (10, 20) stays.
    lights->setBounds (10, 20, 300, 40);

    auto* command = new FitToDefaultSizeWidgetCommand (lights);
    EXPECT_EQ (command->getCaption(), "Fit to default size");
    runOnce (command);

    EXPECT_EQ (juce::Rectangle<int> (lights->getBoundsX(), lights->getBoundsY(), lights->getBoundsWidth(), lights->getBoundsHeight()),
               juce::Rectangle<int> (10, 20, 100, 100));
    // Two values change, width and height, yet they must share one transaction.
    EXPECT_EQ (steps(), juce::StringArray ({ "Fit to default size" }));
}

TEST_F (WidgetCommandTest, CallMethodCaptions)
{
    // The index picks the method, and prefix puts "Call method " in front of its name. Index 1 has
    // a full sentence of its own and ignores the prefix. Index 9 has no name, so the prefix alone
    // is left, and -1 without a prefix gives an empty caption.
    struct Case { int index; bool prefix; const char* caption; };
    const Case cases[] =
    {
        { 0, false, "deinitialize & initialize()" },
        { 0, true,  "Call method deinitialize & initialize()" },
        { 1, true,  "Reload all instances of designed widget" },
        { 2, true,  "Call method resized()" },
        { 5, false, "getDefaultSize()" },
        { 7, true,  "Call method childDefaultSizeChangedCallback()" },
        { 8, false, "removeFromParent()" },
        { 9, true,  "Call method " },
        { -1, false, "" },
    };

    for (const auto& c : cases)
    {
        // The command sits on the stack and is only queried. runOnce is for commands made with
        // new, because it releases them.
        CallMethodOnWidgetCommand command (lights, c.index, c.prefix);
        EXPECT_EQ (command.getCaption(), c.caption) << c.index;
        // Holds for all the listed indices, even for removeFromParent, which does change the
        // layout.
        EXPECT_TRUE (command.worksOnReadOnlyTarget());
    }
}

TEST_F (WidgetCommandTest, CallMethodActsOnTheWidgetWithoutRecording)
{
    auto* inner = dynamic_cast<WcBox*> (createWidgetByClassName ("WcBox", nullptr));
    lights->inner.set (inner, false);
    showValueWidget (*layout, 400, 300);
    ASSERT_TRUE (lights->isInitialized());
    // Showing the layout has already made components, so the checks below compare with the count
    // taken here and not with a fixed number.
    const int componentsBefore = lights->numComponentsMade;

    runOnce (new CallMethodOnWidgetCommand (lights, CallMethodOnWidgetCommand::methodReinitialize, true));
    EXPECT_TRUE (lights->isInitialized());
    EXPECT_EQ (lights->numComponentsMade, componentsBefore + 1);

    // Fetched after the reinitialization, because that made a new component; a pointer taken
    // earlier would refer to the old one.
    auto* component = lights->getBoxComponent();
    ASSERT_NE (component, nullptr);
    const int resizedBefore = component->numResized;
    runOnce (new CallMethodOnWidgetCommand (lights, CallMethodOnWidgetCommand::methodResized, true));
    EXPECT_EQ (component->numResized, resizedBefore + 1);

    runOnce (new CallMethodOnWidgetCommand (lights, CallMethodOnWidgetCommand::methodChildDefaultSizeChangedCallback, true));
    EXPECT_EQ (lights->changedChildren, std::vector<Widget*> { inner });
    // Without children the handler is not called.
    runOnce (new CallMethodOnWidgetCommand (sound, CallMethodOnWidgetCommand::methodChildDefaultSizeChangedCallback, true));
    EXPECT_TRUE (sound->changedChildren.empty());

    // Not a designed widget: reloading does nothing, nor does an index out of range.
    runOnce (new CallMethodOnWidgetCommand (lights, CallMethodOnWidgetCommand::methodReloadDesignedWidgets, false));
    runOnce (new CallMethodOnWidgetCommand (lights, 9, true));
    // Still the single rebuild from the first command: neither the reload nor index 9 has made the
    // widget build a component.
    EXPECT_EQ (lights->numComponentsMade, componentsBefore + 1);
    EXPECT_EQ (layout->getNumWidgets(), 2);

    // Comes last because it changes the layout that the earlier checks count on. The box is not
    // used afterwards, since the layout may have been its last holder.
    runOnce (new CallMethodOnWidgetCommand (sound, CallMethodOnWidgetCommand::methodRemoveFromParent, true));
    EXPECT_EQ (layout->getNumWidgets(), 1);
    EXPECT_EQ (layout->getWidget (0), lights);
    // Even the removal leaves no step, although it takes a widget out of the record's panel.
    EXPECT_TRUE (steps().isEmpty());
}

TEST_F (WidgetCommandTest, GetDefaultSizeReportsTheNameAndSize)
{
    WcContext context;
    runOnce (new CallMethodOnWidgetCommand (sound, CallMethodOnWidgetCommand::methodGetDefaultSize, true), context);
    // The size comes back as a warning in the context. The prefix flag affects the caption alone:
    // it is true here and false below, and the message keeps the same form.
    EXPECT_EQ (context.warnings, juce::StringArray ({ sound->getName() + "::getDefaultSize() returned 100, 100" }));

    // A widget without caption is named by its class alone.
    sound->caption.setValue ({}, zek::Notify::yes);
    context.warnings.clear();
    runOnce (new CallMethodOnWidgetCommand (sound, CallMethodOnWidgetCommand::methodGetDefaultSize, false), context);
    EXPECT_EQ (context.warnings, juce::StringArray ({ "W::getDefaultSize() returned 100, 100" })) << context.warnings.joinIntoString ("|");
}

//==============================================================================
TEST_F (WidgetCommandTest, DebugBackgroundCaptionsAndKinds)
{
    // The class decides the kind of background and the first part of the caption; recursive adds
    // the last word. A null class falls back to the same skinned background as
    // SkinnedWidgetBackgroundClass.
    struct Case { zek::Class* cls; bool recursive; const char* caption; };
    const Case cases[] =
    {
        { UniformWidgetBackgroundClass::getInstance(),          false, "Set random colored background" },
        { DebugRefreshRateWidgetBackgroundClass::getInstance(), true,  "Set refresh rate debugger background recursively" },
        { SkinnedWidgetBackgroundClass::getInstance(),          false, "Set DBG background" },
        { nullptr,                                              true,  "Set DBG background recursively" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.caption);
        auto* command = new SetDebugBackgroundWidgetCommand (lights, c.recursive, c.cls);
        EXPECT_EQ (command->getCaption(), c.caption);
        EXPECT_TRUE (command->worksOnReadOnlyTarget());
        runOnce (command);

        // The same widget is used in every round, so the casts below also show that a background
        // of one kind gives way to the next.
        auto* background = lights->background.get();
        ASSERT_NE (background, nullptr);

        if (c.cls == UniformWidgetBackgroundClass::getInstance())
        {
            auto* uniform = dynamic_cast<UniformWidgetBackground*> (background);
            ASSERT_NE (uniform, nullptr);
            const auto colour = uniform->color.getColour();
            EXPECT_EQ (colour.getAlpha(), 255);
            // The colour is random, so only its limits can be checked. The bound lies a little
            // under one half because juce keeps colours in 8-bit channels: a channel stored as 127
            // reads back as 127 / 255 = 0.498.
            EXPECT_GE (colour.getSaturation(), 0.49f);
            EXPECT_GE (colour.getBrightness(), 0.49f);
        }
        else if (c.cls == DebugRefreshRateWidgetBackgroundClass::getInstance())
        {
            EXPECT_NE (dynamic_cast<DebugRefreshRateWidgetBackground*> (background), nullptr);
        }
        else
        {
            auto* skinned = dynamic_cast<SkinnedWidgetBackground*> (background);
            ASSERT_NE (skinned, nullptr);
            EXPECT_EQ (skinned->skin.bitmapPath.getValue(), "Backgrounds/widgetDebugBackground.png");
            EXPECT_EQ (skinned->skin.slicedSkinBorderSize.getValue(), 25);
        }
    }

    EXPECT_TRUE (steps().isEmpty());
}

TEST_F (WidgetCommandTest, RecursiveDebugBackgroundGivesEachChildItsOwnAndStopsAtDepth200)
{
    // The layout, then a chain of boxes inside the first one: 205 levels under the layout.
    std::vector<WcBox*> chain { lights };

    // Leaves 206 entries in chain: lights and 205 boxes, each held by the inner pointer of the one
    // before. The last is at depth 206, well past the limit being tested.
    for (int i = 0; i < 205; ++i)
    {
        auto* next = dynamic_cast<WcBox*> (createWidgetByClassName ("WcBox", nullptr));
        chain.back()->inner.set (next, false);
        chain.push_back (next);
    }

    // Without recursion the background goes to the target alone, neither down to its child nor up
    // to the layout.
    runOnce (new SetDebugBackgroundWidgetCommand (lights, false, UniformWidgetBackgroundClass::getInstance()));
    EXPECT_NE (lights->background.get(), nullptr);
    EXPECT_EQ (chain[1]->background.get(), nullptr);
    EXPECT_EQ (layout->background.get(), nullptr);

    runOnce (new SetDebugBackgroundWidgetCommand (layout, true, UniformWidgetBackgroundClass::getInstance()));
    ASSERT_NE (layout->background.get(), nullptr);
    EXPECT_NE (sound->background.get(), nullptr);
    // Different addresses show that the widgets do not share one background object.
    EXPECT_NE (lights->background.get(), sound->background.get());

    // The layout is at depth 0, lights at 1: chain[i] is at depth i + 1.
    EXPECT_NE (chain[199]->background.get(), nullptr);
    // The limit includes depth 200: chain[199] is at 200 and still gets a background, while
    // chain[200] is at 201 and does not.
    EXPECT_EQ (chain[200]->background.get(), nullptr);
}

//==============================================================================
TEST_F (WidgetCommandTest, WidgetCreateIsDisabledOnlyForTheExactClassAlreadyThere)
{
    auto* box = zek::findClass ("WcBox");
    auto* special = zek::findClass ("WcSpecialBox");

    // The list holds two plain boxes. WcBox is refused when disableIfExists is set, while
    // WcSpecialBox is allowed, because having its base class in the list does not count as a
    // match.
    struct Case { zek::Class* cls; bool disableIfExists; bool expectedEnabled; };
    const Case cases[] =
    {
        { box,     true,  false },
        { box,     false, true },
        { special, true,  true },
    };

    for (const auto& c : cases)
    {
        WidgetCreateCommand command (&layout->widgets, c.cls, {}, c.disableIfExists);
        EXPECT_EQ (command.enabled.getValue(), c.expectedEnabled) << c.cls->getName();
    }

    // Only a subclass in the list: a plain box may still be made.
    layout->clearWidgets (false);
    // Turns the table around. After clearWidgets the two boxes of the fixture are no longer in the
    // layout, so lights and sound are not used from here on.
    addBox ("WcSpecialBox", "Effects");
    EXPECT_TRUE (WidgetCreateCommand (&layout->widgets, box, {}, true).enabled.getValue());
    EXPECT_FALSE (WidgetCreateCommand (&layout->widgets, special, {}, true).enabled.getValue());
}

TEST_F (WidgetCommandTest, WidgetCreateCaptions)
{
    // A given text wins over the friendly name of the class, and the placeholder appears when
    // there is neither a text nor a class.
    EXPECT_EQ (WidgetCreateCommand (&layout->widgets, zek::findClass ("WcSpecialBox"), "Create a box", false).getCaption(), "Create a box");
    EXPECT_EQ (WidgetCreateCommand (&layout->widgets, zek::findClass ("WcSpecialBox"), {}, false).getCaption(), "Special box");
    EXPECT_EQ (WidgetCreateCommand (&layout->widgets, nullptr, {}, false).getCaption(), "<Missing Widget Class>");
    EXPECT_EQ (ValueWidgetCreateCommand (&layout->widgets, &record->title, nullptr, {}).getCaption(), "<Missing Widget Class>");
}

TEST_F (WidgetCommandTest, WidgetCreateInsertsAfterThePointAndSelectsItsTab)
{
    showValueWidget (*layout, 400, 300);
    // Makes the tab of lights the current one first, so that a different current widget afterwards
    // can only come from the command.
    layout->showChild (*lights);
    ASSERT_EQ (layout->currentTabIndex.getValue(), 0);

    auto* command = new WidgetCreateCommand (&layout->widgets, zek::findClass ("WcSpecialBox"), {}, false);
    // The new widget goes right behind this one: lights is at 0, so the new box lands at 1 and
    // sound moves to 2.
    command->setInsertionPoint (lights);
    // Keeps the command alive past its run, so that it can still be asked for the object it
    // created.
    command->addReference();
    command->executeInDefaultContext();

    ASSERT_EQ (layout->getNumWidgets(), 3);
    auto* made = dynamic_cast<WcSpecialBox*> (layout->getWidget (1));
    ASSERT_NE (made, nullptr);
    EXPECT_EQ (command->getLastCreatedObject(), made);
    EXPECT_EQ (layout->getCurrentWidget(), made);
    EXPECT_EQ (steps().size(), 1);
    EXPECT_TRUE (steps()[0].startsWith ("Create ")) << steps()[0];
    command->releaseReference();

    // Without a class nothing is made.
    runOnce (new WidgetCreateCommand (&layout->widgets, nullptr, {}, false));
    EXPECT_EQ (layout->getNumWidgets(), 3);
}

TEST_F (WidgetCommandTest, CreatedValueWidgetEditsTheServicesOwnObjectOfItsClass)
{
    // With no insertion point the widget is appended, so it is found at index 2, behind the two
    // boxes.
    runOnce (new WidgetCreateCommand (&layout->widgets, zek::findClass ("WcSpaceWidget"), {}, false));
    ASSERT_EQ (layout->getNumWidgets(), 3);
    auto* made = dynamic_cast<WcSpaceWidget*> (layout->getWidget (2));
    ASSERT_NE (made, nullptr);
    EXPECT_EQ (made->getTarget(), &service->space);

    // A value widget that declares no edited class is left without a target.
    runOnce (new WidgetCreateCommand (&layout->widgets, zek::findClass ("WcValueBox"), {}, false));
    auto* plain = dynamic_cast<WcValueBox*> (layout->getWidget (3));
    ASSERT_NE (plain, nullptr);
    EXPECT_EQ (plain->getTarget(), nullptr);

    // The search goes by class: the service's own class finds the running service, and a class
    // that belongs to no service object gives null.
    EXPECT_EQ (WidgetCreateCommand::findServiceObject (zek::findClass ("WcService")), service.get());
    EXPECT_EQ (WidgetCreateCommand::findServiceObject (zek::findClass ("WcBox")), nullptr);
}

TEST_F (WidgetCommandTest, ValueWidgetCreateAttachesTheNewWidgetToTheTargetValue)
{
    auto* command = new ValueWidgetCreateCommand (&layout->widgets, &record->title, zek::findClass ("WcValueBox"), {});
    EXPECT_TRUE (command->enabled.getValue());
    runOnce (command);

    ASSERT_EQ (layout->getNumWidgets(), 3);
    auto* made = dynamic_cast<WcValueBox*> (layout->getWidget (2));
    ASSERT_NE (made, nullptr);
    // Compares addresses: the widget must edit the record's title itself and not a copy of its
    // text.
    EXPECT_EQ (made->getTarget(), &record->title);
    // The direct parent is the widget list inside the layout, not the layout object.
    EXPECT_EQ (made->getParent(), &layout->widgets);

    // A class that makes no value widget creates nothing.
    runOnce (new ValueWidgetCreateCommand (&layout->widgets, &record->title, zek::findClass ("WcBox"), {}));
    // WcBox is no ObjectValueWidget and cannot take a target value, so the count stays at 3.
    EXPECT_EQ (layout->getNumWidgets(), 3);
}

TEST_F (WidgetCommandTest, RegisteredWithTheirBases)
{
    struct Case { const char* name; const char* base; };
    const Case cases[] =
    {
        { "CallMethodOnWidgetCommand",       "Command(Widget)" },
        { "ChangeCaptionWidgetCommand",      "Command(Widget)" },
        { "FitToDefaultSizeWidgetCommand",   "Command(Widget)" },
        { "SetDebugBackgroundWidgetCommand", "Command(Widget)" },
        { "ToggleVisibilityWidgetCommand",   "Command(Widget)" },
        { "WidgetCreateCommand",             "CreateCommand" },
        { "ValueWidgetCreateCommand",        "WidgetCreateCommand" },
    };

    for (const auto& c : cases)
    {
        auto* cls = zek::findClass (c.name);
        ASSERT_NE (cls, nullptr) << c.name;
        EXPECT_TRUE (cls->inheritsFrom (zek::findClass (c.base))) << c.name;
        EXPECT_FALSE (cls->isAbstract()) << c.name;
    }

    auto* valueCreate = zek::findClass ("ValueWidgetCreateCommand");
    // An index of 0 or more means that targetValue is declared in the class description and can be
    // reached by its name.
    EXPECT_GE (valueCreate->findVariableIndex ("targetValue"), 0);
}

} // namespace
} // namespace flox::test
