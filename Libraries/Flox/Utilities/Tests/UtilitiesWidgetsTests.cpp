/*
 * Checks the utility widgets from two sides: what reflection says about their classes, and how
 * live objects behave once created, clicked or deleted. The declaration test builds its expected
 * variable lists by extending shorter ones, so a row differs from its base only by what it adds.
 * The mouse tests send made-up events straight to a component through clickOn, with no window or
 * message loop. The address test stands apart and calls a static function with a table of strings.
 */
#include "Flox/Application/Tests/FloxTestSupport.h"
#include "Flox/Utilities/HyperlinkButton.h"
#include "Flox/Utilities/ImageButtonStyle.h"
#include "Flox/Utilities/NoTargetWidget.h"
#include "Flox/Utilities/SearchWidget.h"
#include "Flox/Utilities/SpacerWidget.h"
#include "Flox/Utilities/WidgetPickerButton.h"
#include "Flox/Utilities/Tests/WidgetPickerTestSupport.h"
#include "Zek/Network/Tests/DeclarationsTestSupport.h"

namespace flox::test
{
namespace
{
using zek::declarationstest::ExpectedClass;
using zek::declarationstest::expectDeclaration;

using UtilitiesWidgetsTest = FloxModelTest;

using Variables = std::vector<std::pair<const char*, const char*>>;

// The variables that every row of the declaration table starts with. HyperlinkButton uses the list
// as it is; the other rows reach it through the longer legacy list.
Variables widgetVariables()
{
    return { { "background", "OwnedPointer(WidgetBackground)" }, { "layoutOptions", "LayoutOptions" },
             { "caption", "String" }, { "identifier", "String" }, { "bounds", "PixelRectangle" },
             { "visibility", "ActivationState" }, { "defaultSizeChangedTrigger", "AsyncTrigger" },
             { "documentationClass", "ClassObject" } };
}

// Takes the first list by value, so the caller's list stays as it was and can be extended again
// for another row. Base variables come first, the added ones after them.
Variables plus (Variables first, const Variables& more)
{
    first.insert (first.end(), more.begin(), more.end());
    return first;
}

/** A left-button press at a point of a component, then its release at another point. */
void clickOn (juce::Component& component, juce::Point<float> downAt, juce::Point<float> upAt)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    const juce::ModifierKeys pressed (juce::ModifierKeys::leftButtonModifier);

    // Calling the handler directly skips JUCE's hit testing, so both points are taken as local to
    // the component, even when they lie outside it.
    component.mouseDown (juce::MouseEvent (source, downAt, pressed, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                           &component, &component, now, downAt, now, 1, false));
    // The button is no longer held at the release, hence the empty modifiers. The event still
    // carries downAt as the place of the press, and counts as a drag only if the two points
    // differ.
    component.mouseUp (juce::MouseEvent (source, upAt, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                         &component, &component, now, downAt, now, 1, upAt != downAt));
}

TEST_F (UtilitiesWidgetsTest, WidgetClassesDeclareTheBasesReflectionKnows)
{
    // The lists grow step by step: 8 widget variables, 9 with paintRectangleWhenFocused, 12 for a
    // button and 13 for the picker button. A variable added to Widget belongs in
    // widgetVariables(), from where it reaches all rows.
    const auto legacy = plus (widgetVariables(), { { "paintRectangleWhenFocused", "Boolean" } });
    const auto button = plus (legacy, { { "isEditable", "Boolean" }, { "listeners", "Selection(Object)" },
                                        { "style", "OwnedPointer(ButtonStyle)" } });

    // HyperlinkButton is declared on Widget itself, so its row must not contain
    // paintRectangleWhenFocused, although it has a button style as Button does.
    const ExpectedClass table[] =
    {
        { "NoTargetWidget", "LegacyWidget", false, legacy },
        { "Button", "LegacyWidget", false, button },
        { "HyperlinkButton", "Widget", false,
          plus (widgetVariables(), { { "url", "String" }, { "style", "OwnedPointer(ButtonStyle)" } }) },
        { "SpacerWidget", "LegacyWidget", false, legacy },
        { "ToolbarSeparator", "LegacyWidget", false, legacy },
        { "WidgetPickerButton", "Button", false, plus (button, { { "currentlyPicking", "WidgetPickerEnablement" } }) },
        { "SearchWidget", "ValueWidget(SearchInterface)", false,
          plus (legacy, { { "target", "ObjectWeakPointer" }, { "query", "String" }, { "textWhenEmpty", "String" },
                          { "hideResultMenu", "Boolean" } }) },
    };

    for (auto& row : table)
        expectDeclaration (row);

    // Shown also without a target; the typed base gives it the target class.
    auto* search = zek::findClass ("SearchWidget");
    EXPECT_TRUE (search->getBooleanAttribute ("handlesNullTarget", false));
    EXPECT_EQ (search->getClassAttribute ("target", nullptr), zek::findClass ("SearchInterface"));
    EXPECT_FALSE (zek::findClass ("ValueWidget(SearchInterface)")->getBooleanAttribute ("handlesNullTarget", false));
}

TEST_F (UtilitiesWidgetsTest, NewWidgetsStartAsTheirClassesMakeThem)
{
    auto button = createByClassName ("Button");
    auto* b = dynamic_cast<Button*> (button.get());
    ASSERT_NE (b, nullptr);
    EXPECT_NE (dynamic_cast<ImageButtonStyle*> (b->style.get()), nullptr);
    // The parent of the style is the owning pointer, not the button: a walk up from the style
    // passes through that variable first.
    EXPECT_EQ (b->style->getParent(), &b->style);
    EXPECT_TRUE (b->isEditable.getValue());

    auto spacer = createByClassName ("SpacerWidget");
    auto* s = dynamic_cast<SpacerWidget*> (spacer.get());
    ASSERT_NE (s, nullptr);
    EXPECT_TRUE (s->layoutOptions.stretchInParentHorizontal.getValue());
    EXPECT_TRUE (s->layoutOptions.stretchInParentVertical.getValue());

    auto placeholder = createByClassName ("NoTargetWidget");
    auto* p = dynamic_cast<NoTargetWidget*> (placeholder.get());
    ASSERT_NE (p, nullptr);
    EXPECT_EQ (p->getValueWidget(), nullptr);
    EXPECT_EQ (p->getTooltip(), "Widget not loaded - No target attached");

    auto searchObject = createByClassName ("SearchWidget");
    auto* search = dynamic_cast<SearchWidget*> (searchObject.get());
    ASSERT_NE (search, nullptr);
    // The replacement text shows only while the query is empty; the query set afterwards takes its
    // place.
    search->textWhenEmpty.setValue ("Search classes");
    EXPECT_EQ (search->getDisplayedText(), "Search classes");
    search->query.setValue ("Layer");
    EXPECT_EQ (search->getDisplayedText(), "Layer");

    auto picker = createByClassName ("WidgetPickerButton");
    auto* w = dynamic_cast<WidgetPickerButton*> (picker.get());
    ASSERT_NE (w, nullptr);
    // Made through reflection, the button gets no callback, unlike one built with the constructor
    // that takes it.
    EXPECT_FALSE (w->currentlyPicking.hasPickerCallback());
    EXPECT_FALSE (w->currentlyPicking.getValue());
}

TEST_F (UtilitiesWidgetsTest, AButtonClicksOnlyWhenReleasedOverItAndTellsEveryListener)
{
    struct Counter : ButtonListener
    {
        int clicks = 0;
        void buttonClicked (Button&) override   { ++clicks; }
    };

    Button button;
    // The size decides what counts as over the button: (12, 12) lies inside 80 x 24, (200, 12)
    // does not.
    button.juce::Component::setSize (80, 24);
    Counter counter;
    button.addButtonListener (&counter);

    // A picker button in the selection of listeners hears the clicks too.
    std::unique_ptr<zek::Object> pickerObject (zek::findClass ("WidgetPickerButton")->createObject());
    // The static_cast relies on the class name given to findClass, as nothing checks the type at
    // run time.
    auto& picker = static_cast<WidgetPickerButton&> (*pickerObject);
    button.listeners.add (&picker);

    // One click reaches both kinds of listener: the counter through the listener list, the picker
    // through the selection variable. The picker itself was not pressed, so its picking can only
    // come from the button's click.
    clickOn (button, { 10.0f, 10.0f }, { 12.0f, 12.0f });
    EXPECT_EQ (counter.clicks, 1);
    EXPECT_TRUE (picker.currentlyPicking.getValue());
    EXPECT_FALSE (button.down.getValue());

    // Released outside: no click.
    clickOn (button, { 10.0f, 10.0f }, { 200.0f, 12.0f });
    // The picker is still picking from the first click, so only the counter can show that no
    // second click came.
    EXPECT_EQ (counter.clicks, 1);
    EXPECT_TRUE (picker.currentlyPicking.getValue());

    // Both listeners go before the last click, which is a valid one inside the button; the count
    // staying at 1 shows that the removal worked.
    button.listeners.remove (&picker);
    button.removeButtonListener (&counter);
    clickOn (button, { 10.0f, 10.0f }, { 10.0f, 10.0f });
    EXPECT_EQ (counter.clicks, 1);
}

TEST_F (UtilitiesWidgetsTest, AListenerMayDeleteTheButtonItHears)
{
    // Holds the address of the test's own unique_ptr, so the reset destroys the button while it is
    // still inside its notification loop.
    struct Deleter : ButtonListener
    {
        std::unique_ptr<Button>* owner = nullptr;
        int clicks = 0;
        void buttonClicked (Button&) override   { ++clicks; owner->reset(); }
    };

    auto button = std::make_unique<Button>();
    button->juce::Component::setSize (80, 24);
    Deleter first, second;
    first.owner = second.owner = &button;
    button->addButtonListener (&first);
    button->addButtonListener (&second);

    // Called directly, without the mouse. The button is gone when the call returns, so only the
    // pointer and the two listeners may be looked at afterwards.
    button->clicked();

    EXPECT_EQ (button, nullptr);
    // Whichever listener is told first deletes the button, and the other must then hear nothing.
    // The sum is checked because the order of the two does not matter.
    EXPECT_EQ (first.clicks + second.clicks, 1);
}

TEST_F (UtilitiesWidgetsTest, APickerButtonStartsPickingWhenPressedAndStopsWhenDeinitialized)
{
    juce::StringArray log;
    // The callback keeps a reference to the log, so the log is declared first and outlives the
    // picker that owns the callback.
    WidgetPickerButton picker (std::make_unique<RecordingPickerCallback> (log));
    picker.juce::Component::setSize (24, 24);

    // The press, not the click, starts: released outside, the button is still picking.
    clickOn (picker, { 5.0f, 5.0f }, { 200.0f, 5.0f });
    EXPECT_TRUE (picker.currentlyPicking.getValue());
    clickOn (picker, { 5.0f, 5.0f }, { 5.0f, 5.0f });
    EXPECT_TRUE (picker.currentlyPicking.getValue()) << "a second press does not toggle it off";

    picker.initialize();
    picker.deinitialize();
    EXPECT_FALSE (picker.currentlyPicking.getValue());
}

// A plain TEST without the fixture, since the check is static and needs no widget.
TEST (HyperlinkButton, OpensOnlyWellFormedWebAndMailAddresses)
{
    struct Row { const char* address; bool openable; };

    const Row rows[] =
    {
        { "https://example.com/docs", true },
        { "http://example.com", true },
        { "mailto:someone@example.com", true },
        { "HTTPS://EXAMPLE.COM", true },
        { "", false },
        { "https://", false },
        { "file:///etc/passwd", false },
        { "javascript:alert(1)", false },
        { "C:\\Windows\\system32\\cmd.exe", false },
        { " https://example.com", false },
        { "https://example.com/a b", false },
        { "https://example.com/\"quoted\"", false },
    };

    for (auto& row : rows)
        EXPECT_EQ (HyperlinkButton::isOpenableAddress (row.address), row.openable) << row.address;
}

} // namespace
} // namespace flox::test
