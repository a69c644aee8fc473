#include "Flox/Application/Tests/FloxTestSupport.h"
#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Core/StackLayout.h"
#include "Flox/Layout/GroupLayout.h"
#include "Flox/Layout/LabeledDefaultValueWidget.h"
#include "Flox/Static/LabelWidget.h"
#include "Flox/Window/AlertWindowBuilder.h"
#include "Flox/Window/AlertWindowCallback.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/StringObject.h"

#include <functional>

namespace flox::test
{
namespace
{

/** The alert window at the top of the modal stack, or null. */
juce::AlertWindow* findShownAlert()
{
    auto& modal = *juce::ModalComponentManager::getInstance();

    // Index 0 is the topmost modal component, so the first alert found is the front one, even with
    // other modal components above it.
    for (int i = 0; i < modal.getNumModalComponents(); ++i)
        if (auto* alert = dynamic_cast<juce::AlertWindow*> (modal.getModalComponent (i)))
            return alert;

    return nullptr;
}

/** The texts of an alert window's buttons, left to right. */
juce::StringArray buttonTextsLeftToRight (juce::AlertWindow& alert)
{
    std::vector<juce::TextButton*> buttons;

    for (auto* child : alert.getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
            buttons.push_back (button);

    // Children come in the order they were added, which need not be the order on screen, so the
    // buttons are sorted by their x position.
    std::sort (buttons.begin(), buttons.end(), [] (auto* a, auto* b) { return a->getX() < b->getX(); });

    juce::StringArray texts;

    for (auto* button : buttons)
        texts.add (button->getButtonText());

    return texts;
}

/**
    Answers the next alert window once it is shown: runs inspect on it, then presses key. A window
    still up after a few seconds is dismissed with -1, so that a test never hangs.
*/
class AlertAnswerer : private juce::Timer
{
public:
    // Create it before a blocking show: nothing after that call runs until the alert is dismissed.
    // The inspect function may be left empty.
    AlertAnswerer (juce::KeyPress keyToPress, std::function<void (juce::AlertWindow&)> inspectAlert = {})
        : key (keyToPress), inspect (std::move (inspectAlert))
    {
        // JUCE timers also fire inside a modal loop, which is what lets this object reach an alert
        // whose show call is still waiting.
        startTimer (10);
    }

    ~AlertAnswerer() override   { stopTimer(); }

    // Tells a real answer from a timeout; tests check it beside the result.
    bool answered = false;

private:
    juce::KeyPress key;
    std::function<void (juce::AlertWindow&)> inspect;
    // Counts the looks that pressed no key, whether or not an alert was up.
    int ticks = 0;

    void timerCallback() override
    {
        auto* alert = findShownAlert();

        if (alert != nullptr && ! answered)
        {
            // Set before the key is pressed, so a later look that still finds the alert does not
            // inspect it or press the key again.
            answered = true;

            if (inspect)
                inspect (*alert);

            // Called through Component, where keyPressed is public; virtual dispatch still runs
            // the alert window's own handling.
            static_cast<juce::Component*> (alert)->keyPressed (key);
            return;
        }

        // 500 looks 10 ms apart make about five seconds. The value -1 matches neither button, so a
        // callback's record shows the timeout as a wrong result.
        if (++ticks > 500)
        {
            stopTimer();

            if (alert != nullptr)
                alert->exitModalState (-1);
        }
    }
};

using AlertWindowBuilderTest = FloxModelTest;

//==============================================================================
TEST_F (AlertWindowBuilderTest, TwoButtonsComeInTheAskedOrderAndReturnConfirmsWhileEscapeCancels)
{
    struct Case
    {
        bool confirmFirst;
        int keyCode;
        bool expectedResult;
        juce::StringArray expectedButtons;
    };

    // The keys belong to the buttons' roles and not to their places: in the third row Cancel
    // stands first, yet Return still confirms.
    const Case cases[] =
    {
        { true,  juce::KeyPress::returnKey, true,  { "Ok", "Cancel" } },
        { true,  juce::KeyPress::escapeKey, false, { "Ok", "Cancel" } },
        { false, juce::KeyPress::returnKey, true,  { "Cancel", "Ok" } },
        { false, juce::KeyPress::escapeKey, false, { "Cancel", "Ok" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("confirm first ") + (c.confirmFirst ? "yes" : "no") + ", key " + juce::String (c.keyCode));

        // Made anew for each case, since a builder is shown once.
        AlertWindowBuilder builder ("Version to use", "Choose one");
        builder.addMessage ("a line", AlertWindowBuilder::plainMessage);

        // Filled in while the alert is up, because it no longer exists by the time the show call
        // returns.
        juce::StringArray seenButtons;
        juce::String seenTitle;
        bool formShown = false;

        AlertAnswerer answerer (juce::KeyPress (c.keyCode), [&] (juce::AlertWindow& alert)
        {
            seenButtons = buttonTextsLeftToRight (alert);
            seenTitle = alert.getName();
            // The form's root layout has to be a direct child of the alert window itself.
            formShown = builder.getRootLayout().getParentComponent() == &alert;
        });

        const bool result = builder.showTwoButtons ("Ok", "Cancel", c.confirmFirst, nullptr);

        // Without this check, the cases expecting false could pass on a timeout as well as on
        // Escape.
        EXPECT_TRUE (answerer.answered);
        EXPECT_EQ (result, c.expectedResult);
        EXPECT_EQ (seenButtons, c.expectedButtons);
        EXPECT_EQ (seenTitle, "Version to use");
        EXPECT_TRUE (formShown);
        // The modal form is torn down once answered, and no window is left behind.
        EXPECT_FALSE (builder.getRootLayout().isInitialized());
        EXPECT_EQ (findShownAlert(), nullptr);
    }
}

TEST_F (AlertWindowBuilderTest, OneButtonIsPressedByReturn)
{
    AlertWindowBuilder builder ("Note", "Something happened");
    juce::StringArray seenButtons;
    AlertAnswerer answerer (juce::KeyPress (juce::KeyPress::returnKey),
                            [&] (juce::AlertWindow& alert) { seenButtons = buttonTextsLeftToRight (alert); });

    // Return gives true here, the same as the confirm button of the two-button form.
    EXPECT_TRUE (builder.showOneButton ("Close", nullptr));
    EXPECT_TRUE (answerer.answered);
    EXPECT_EQ (seenButtons, juce::StringArray ("Close"));
}

TEST_F (AlertWindowBuilderTest, MessagesArePrefixedByTheirKindAndShownInLightGrey)
{
    struct Case
    {
        int kind;
        const char* expected;
    };

    // The last two kinds lie outside the enum and must behave like a plain message, without a
    // prefix.
    const Case cases[] =
    {
        { AlertWindowBuilder::plainMessage,   "disk full" },
        { AlertWindowBuilder::warningMessage, "Warning: disk full" },
        { AlertWindowBuilder::errorMessage,   "Error: disk full" },
        { 7,                                  "disk full" },
        { -1,                                 "disk full" },
    };

    AlertWindowBuilder builder ("Title", "Message");

    // All messages go into one form, so the widget at index i of the root belongs to cases[i].
    for (const auto& c : cases)
        builder.addMessage ("disk full", c.kind);

    auto& root = builder.getRootLayout();
    ASSERT_EQ (root.getNumWidgets(), (int) std::size (cases));

    for (int i = 0; i < (int) std::size (cases); ++i)
    {
        auto* label = dynamic_cast<LabelWidget*> (root.getWidget (i));
        // An assertion and not an expectation: the lines after it use the pointer.
        ASSERT_NE (label, nullptr);
        EXPECT_EQ (label->getText(), cases[i].expected) << "kind " << cases[i].kind;
        EXPECT_EQ (label->textColor.getColour(), juce::Colour::greyLevel (0.8f));
    }
}

TEST_F (AlertWindowBuilderTest, GroupsNestTheWidgetsAddedUntilTheyEndAndAnEmptyGroupLosesItsContent)
{
    AlertWindowBuilder builder ("Title", "Message");

    // Closed with nothing added, so the group itself stays in the root but its inner stack is
    // dropped.
    builder.beginGroup ("Empty");
    builder.endGroup();

    builder.beginGroup ("Filled");
    builder.addMessage ("inside", 0);
    builder.endGroup();

    // More endGroup calls than groups leave the root open.
    builder.endGroup();
    builder.addMessage ("after", 0);

    auto& root = builder.getRootLayout();
    // The empty group, the filled group and the last label; the text inside the second group is
    // not counted, as it lies in that group's stack.
    ASSERT_EQ (root.getNumWidgets(), 3);

    auto* empty = dynamic_cast<GroupLayout*> (root.getWidget (0));
    ASSERT_NE (empty, nullptr);
    EXPECT_EQ (empty->caption.getValue(), "Empty");
    EXPECT_FALSE (empty->content.isSet());

    auto* filled = dynamic_cast<GroupLayout*> (root.getWidget (1));
    ASSERT_NE (filled, nullptr);
    EXPECT_EQ (filled->caption.getValue(), "Filled");
    EXPECT_EQ (filled->margin.getValue(), 10.0);
    // The group holds its widgets through an inner stack, so both the group's margin and the
    // stack's are checked to be 10.
    auto* stack = dynamic_cast<StackLayout*> (filled->content.get());
    ASSERT_NE (stack, nullptr);
    EXPECT_EQ (stack->margin.getValue(), 10.0);
    ASSERT_EQ (stack->getNumWidgets(), 1);
    EXPECT_EQ (dynamic_cast<LabelWidget*> (stack->getWidget (0))->getText(), "inside");

    EXPECT_EQ (dynamic_cast<LabelWidget*> (root.getWidget (2))->getText(), "after");

    // An initialized form gives the empty group no room (a group without content has no default
    // size), above the filled one.
    root.initialize();
    root.fitToDefaultSize();
    EXPECT_EQ (empty->getHeight(), 0);
    EXPECT_GT (filled->getHeight(), 0);
    // Equality is allowed because a group without height may share its top edge with the next one.
    EXPECT_LE (empty->getY(), filled->getY());
    root.deinitialize();
}

TEST_F (AlertWindowBuilderTest, AMessageIsLaidOutWholeNotCutToADefaultWidth)
{
    AlertWindowBuilder builder ("Title", "Message");
    // The warning prefix is part of the label's text, so the width needed covers it as well.
    builder.addMessage ("the connection to the launcher of the stage machine was lost", AlertWindowBuilder::warningMessage);

    auto& root = builder.getRootLayout();
    root.initialize();
    root.fitToDefaultSize();

    auto* label = dynamic_cast<LabelWidget*> (root.getWidget (0));
    ASSERT_NE (label, nullptr);
    // Measured with the label's own font, so the check holds whatever font the label uses.
    EXPECT_GE (label->getWidth(), label->getFont().getStringWidth (label->getText()));
    EXPECT_GE (label->getHeight(), (int) label->getFont().getHeight());
    root.deinitialize();
}

TEST_F (AlertWindowBuilderTest, ClearContentEmptiesTheFormAndClosesOpenGroups)
{
    AlertWindowBuilder builder ("Title", "Message");
    // Left open on purpose: clearContent has to close it as well as delete it.
    builder.beginGroup ("Group");
    builder.addMessage ("inside", 0);

    builder.clearContent();
    builder.addMessage ("fresh", 0);

    auto& root = builder.getRootLayout();
    // The fresh label must land directly in the root. Had the group's stack stayed the innermost
    // layout, the root would hold no widget here.
    ASSERT_EQ (root.getNumWidgets(), 1);
    EXPECT_NE (dynamic_cast<LabelWidget*> (root.getWidget (0)), nullptr);
}

//==============================================================================
struct CallbackRecord
{
    // Differs from both button values and from the timeout's -1, so an answer that never came
    // shows up as such.
    int result = -100;
    bool formInitializedWhenAnswered = false;
    bool destroyed = false;
};

// Writes into a record owned by the test, because the callback is deleted before the results are
// read. The record must therefore outlive the callback.
class RecordingCallback : public AlertWindowCallback
{
public:
    explicit RecordingCallback (CallbackRecord& r) : record (r) {}
    // This body runs before the base destructor lets go of the form, but both finish before the
    // test's waiting condition is looked at again.
    ~RecordingCallback() override   { record.destroyed = true; }

    void resultReceived (int returnValue) override
    {
        record.result = returnValue;
        // Read here because modalStateFinished tears the form down right after this call; a
        // derived callback can still use the widgets' values at this point.
        record.formInitializedWhenAnswered = getRootWidget() != nullptr && getRootWidget()->isInitialized();
    }

private:
    CallbackRecord& record;
};

TEST_F (AlertWindowBuilderTest, AFormShownWithACallbackOutlivesItsBuilderUntilTheCallbackEnds)
{
    struct Case
    {
        int keyCode;
        int expectedResult;
    };

    for (const Case c : { Case { juce::KeyPress::returnKey, 1 }, Case { juce::KeyPress::escapeKey, 0 } })
    {
        CallbackRecord record;
        // Becomes null when the component is deleted, so the test can see the end of the form
        // without owning it.
        juce::Component::SafePointer<juce::Component> form;

        {
            AlertWindowBuilder builder ("Title", "Message");
            builder.addMessage ("text", 0);
            form = &builder.getRootLayout();

            // Returns at once with the alert still up. The modal component manager owns the
            // callback from here on and deletes it after the answer.
            EXPECT_TRUE (builder.showTwoButtons ("Ok", "Cancel", true, new RecordingCallback (record)));
            EXPECT_TRUE (builder.isReleased());
            EXPECT_NE (findShownAlert(), nullptr);
        }

        // The builder is gone; the shown form is not.
        ASSERT_NE (form.getComponent(), nullptr);
        EXPECT_TRUE (dynamic_cast<Widget*> (form.getComponent())->isInitialized());

        // Created only now, so the checks above see an unanswered form. No blocking show is
        // running, so its timer needs the wait below to fire.
        AlertAnswerer answerer { juce::KeyPress (c.keyCode) };
        ASSERT_TRUE (pumpUntil ([&] { return record.destroyed; }));

        EXPECT_EQ (record.result, c.expectedResult);
        EXPECT_TRUE (record.formInitializedWhenAnswered);
        // The callback held the last reference, so its end must also have deleted the form.
        EXPECT_EQ (form.getComponent(), nullptr);
        EXPECT_EQ (findShownAlert(), nullptr);
    }
}

//==============================================================================
/** An object with two variables whose editor (by class attribute) is a label. */
struct Form : zek::Object
{
    Form()
    {
        // With the object as their parent, the two variables belong to it in the order the class
        // lists them.
        title.setParent (this);
        enabled.setParent (this);
    }

    zek::StringObject title;
    zek::Boolean enabled;
};

// The defaultEditor attribute names the widget class that addEditor is expected to make for a
// Form, and the two variables give addVariablesOf its rows.
class FormClass : public zek::CppClassOf<Form, FormClass>
{
public:
    FormClass() : CppClassOf ({ "Object", false, { { "defaultEditor", "LabelWidget" } },
                                { ZEK_VARIABLE (Form, title, "String", false),
                                  ZEK_VARIABLE (Form, enabled, "Boolean", false) } }) {}
};

/** Stands in for the variables editor of the editor module. */
class StandInVariablesEditorClass : public zek::CppClassOf<LabelWidget, StandInVariablesEditorClass>
{
public:
    // Reuses the C++ type LabelWidget under another registered name, so what addVariablesEditor
    // makes here is in fact a label.
    StandInVariablesEditorClass() : CppClassOf ({ "LabelStringWidget" }) {}
};

// Brings the test classes into the class system for the length of one test. The destructor takes
// out just what the constructor put in.
class FormLibrary : public zek::Library
{
public:
    FormLibrary()
    {
        addRegistrations (rows);

        // Added only when no such class is known, so a variables editor registered elsewhere is
        // used and not replaced.
        if (zek::findClass ("VariablesEditor") == nullptr)
            addClass<StandInVariablesEditorClass> ("VariablesEditor");
    }

    ~FormLibrary() override
    {
        undeclare();

        if (auto* standIn = findOwnClass ("VariablesEditor"))
            removeClass (standIn);

        removeRegistrations (rows);
    }

    juce::String getLibraryName() const override    { return "AlertFormTest"; }

private:
    static constexpr zek::LibraryRegistration rows[] = { zek::registerClass<FormClass> ("Form") };
};

// Adds the form classes and makes the library's look-and-feel the default, since addEditor asks
// the look-and-feel which editor to use.
class AlertWindowFormTest : public FloxModelTest
{
protected:
    AlertWindowFormTest()
    {
        zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<FormLibrary>());
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
    }

    ~AlertWindowFormTest() override
    {
        // Reset before the lookAndFeel member is destroyed, so JUCE does not keep a default that
        // no longer exists.
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        auto* topLevel = zek::TopLevelLibrary::getInstance();
        // Default objects are dropped while their classes are still registered; only then is the
        // library removed.
        topLevel->resetDefaultObjects();
        topLevel->removeLibrary ("AlertFormTest");
    }

    // Turns a layout option into a number for comparison: no value when the option is switched off
    // or does not hold a Real, so an unset limit differs from a limit of 0.
    static std::optional<double> limit (const zek::ObjectOption& option)
    {
        if (! option.isEnabled())
            return std::nullopt;

        auto* real = dynamic_cast<const zek::Real*> (const_cast<zek::ObjectOption&> (option).getValue());
        return real != nullptr ? std::optional<double> (real->getValue()) : std::nullopt;
    }

    FloxLookAndFeel lookAndFeel;
    Form form;
};

TEST_F (AlertWindowFormTest, LabelledWidgetsPutTheirLabelOnTheLeftAt150Pixels)
{
    AlertWindowBuilder builder ("Title", "Message");

    // The builder takes this widget over, so the test keeps a plain pointer and never deletes it.
    auto* content = new LabelWidget ("content");
    auto* labelled = dynamic_cast<LabelLayout*> (builder.addLabeledContent (content, "Name"));
    ASSERT_NE (labelled, nullptr);
    EXPECT_EQ (labelled->content.get(), content);
    EXPECT_EQ (labelled->caption.getValue(), "Name");
    EXPECT_EQ (labelled->labelPosition.getValue(), (int) LabelPosition::left);
    EXPECT_EQ (labelled->labelWidth.getValue(), 150);

    builder.addVariablesOf (form);

    auto& root = builder.getRootLayout();
    // One labelled widget plus one row for each of the two variables of Form; the rows start at
    // index 1.
    ASSERT_EQ (root.getNumWidgets(), 3);

    for (int i = 1; i < 3; ++i)
    {
        auto* row = dynamic_cast<LabeledDefaultValueWidget*> (root.getWidget (i));
        ASSERT_NE (row, nullptr);
        EXPECT_EQ (row->caption.getValue(), "");
        EXPECT_EQ (row->labelWidth.getValue(), 150);
    }

    // Laid out, the label is sized to its text and the content starts where the label ends.
    root.initialize();
    root.fitToDefaultSize();
    EXPECT_EQ (content->getX(), juce::Font (14.0f).getStringWidth ("Name") + 10);
    root.deinitialize();
}

TEST_F (AlertWindowFormTest, EditorsTakeTheirMinimumOrFixedSizesOnlyWhereGiven)
{
    struct Case
    {
        int width, height;
        std::optional<double> minWidth, minHeight;
    };

    // A 0 leaves its dimension unlimited and does not affect the other: 250 x 0 expects a minimum
    // width of 250 and no height limit.
    const Case cases[] =
    {
        { 0,   0,  std::nullopt, std::nullopt },
        { 250, 0,  250.0,        std::nullopt },
        { 0,   80, std::nullopt, 80.0 },
        { 250, 80, 250.0,        80.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        AlertWindowBuilder builder ("Title", "Message");
        builder.addEditor (form, c.width, c.height);
        // Given the same numbers as the call above, which treats them as minimums, while this one
        // treats them as fixed sizes.
        builder.addVariablesEditor (form, c.width, c.height);

        auto& root = builder.getRootLayout();
        ASSERT_EQ (root.getNumWidgets(), 2);

        // An editor of the object is appended.
        auto* editor = dynamic_cast<ObjectValueWidget*> (root.getWidget (0));
        ASSERT_NE (editor, nullptr);
        // The class comes from the defaultEditor attribute of FormClass, which shows that the
        // object's own class decides the editor.
        EXPECT_EQ (editor->getClassName(), "LabelWidget");
        EXPECT_EQ (limit (editor->layoutOptions.minWidth), c.minWidth);
        EXPECT_EQ (limit (editor->layoutOptions.minHeight), c.minHeight);

        // A fixed size sets both limits of its dimension.
        auto& fixedOptions = root.getWidget (1)->layoutOptions;
        EXPECT_EQ (limit (fixedOptions.minWidth), c.minWidth);
        // The maximum is compared with the expected minimum on purpose: a width of 250 must give
        // 250 for both, and 0 must leave both unset.
        EXPECT_EQ (limit (fixedOptions.maxWidth), c.minWidth);
        EXPECT_EQ (limit (fixedOptions.minHeight), c.minHeight);
        EXPECT_EQ (limit (fixedOptions.maxHeight), c.minHeight);
    }
}

} // namespace
} // namespace flox::test
