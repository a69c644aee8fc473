/*
 * Exercises a selector widget whose main button opens a popup with three columns. The fixture
 * builds a selector, gives it a target when a test passes one, and shows it; the tests then reach
 * the style, popup content and columns through the button. They cover the built structure, how the
 * target's name and lock drive the button, and the popup's size and place. The last needs a real
 * desktop window, because the click travels through its native peer. An open popup would outlast a
 * test, so the fixture closes it on destruction.
 */
#include "Flox/Utilities/TextButtonStyle.h"
#include "Flox/Utilities/UniformWidgetBackground.h"
#include "Flox/ValueWidget/Tests/MenuAndCommandTestSupport.h"
#include "Flox/Window/ThreeColumnsPopupSelector.h"

namespace flox::test
{
namespace
{

/** A desktop window holding one widget. */
struct SelectorWindow : public juce::Component
{
    explicit SelectorWindow (juce::Rectangle<int> area)
    {
        setBounds (area);
        addToDesktop (0);
        setVisible (true);
    }

    ~SelectorWindow() override
    {
        // Unlinks the children without deleting them: the window does not own the selector a test
        // adds to it.
        removeAllChildren();
        removeFromDesktop();
    }

    // The position is relative to this window, as the peer expects, not to the screen.
    void click (juce::Point<int> position)
    {
        // JUCE derives presses and releases from changes of the button modifiers between events,
        // so one click takes three: a move to the place with no button, the press, and the
        // release.
        for (bool down : { false, true, false })
            getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position.toFloat(),
                                         down ? juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier) : juce::ModifierKeys(),
                                         juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                         juce::Time::currentTimeMillis());
    }
};

} // namespace

class ThreeColumnsPopupSelectorTest : public MenuAndCommandTest
{
protected:
    ~ThreeColumnsPopupSelectorTest() override
    {
        // This body runs before the base class destructor, so the popup closes while the base
        // still exists, even when a failed ASSERT ended the test early.
        PopupBased::closeOpenPopup();
    }

    // With a null target, setTarget is not called at all, which leaves the selector as its
    // description built it.
    ThreeColumnsPopupSelector* makeSelector (zek::Object* target, int width = 200)
    {
        auto* selector = makeWidget<ThreeColumnsPopupSelector> ("ThreeColumnsPopupSelector", false);

        if (target != nullptr)
            selector->setTarget (target, false);

        showWidget (*selector, width, 22);
        return selector;
    }
};

TEST_F (ThreeColumnsPopupSelectorTest, ThreeColumnsSelectorIsBuiltFromItsDescription)
{
    auto* selector = makeSelector (nullptr);
    auto* button = selector->mainButton.get();
    ASSERT_NE (button, nullptr);

    EXPECT_EQ (button->caption.getValue(), "Shape") << "no target: the description's caption stays";
    EXPECT_EQ (button->direction.getValue(), Direction::top);
    EXPECT_FALSE (button->hoverToOpen.getValue());
    EXPECT_FALSE (button->closeOnMouseExit.getValue());
    EXPECT_TRUE (button->closeOnInsideClick.getValue());
    EXPECT_TRUE (button->isDownWhenPopupOpened.getValue());
    EXPECT_TRUE (button->openInsideCurrentWindow.getValue());
    EXPECT_TRUE (button->layoutOptions.stretchInParentHorizontal.getValue());

    auto* style = dynamic_cast<TextButtonStyle*> (button->style.get());
    ASSERT_NE (style, nullptr);
    EXPECT_EQ (style->background.getValue(), "Backgrounds/dropdown-3.png");

    auto* content = dynamic_cast<StackLayout*> (button->popupContent.get());
    ASSERT_NE (content, nullptr);
    EXPECT_EQ (content->margin.getValue(), 0);
    auto* background = dynamic_cast<UniformWidgetBackground*> (content->background.get());
    ASSERT_NE (background, nullptr);
    // Colours keep alpha in 8 bits, so 0.92 cannot be exact: 0.92 * 255 = 234.6, and either
    // neighbour, 234 or 235, lies within the tolerance.
    EXPECT_NEAR (background->color.getColour().getFloatAlpha(), 0.92f, 0.01f);

    struct Column { zek::WeakPointer<StackLayout>& pointer; const char* identifier; double rightMargin; };
    // Each column brings its own left margin of 10, which also makes the gaps between them; only
    // the last one needs a right margin to close the row.
    const Column columns[] = { { selector->left, "left", 0.0 }, { selector->center, "center", 0.0 }, { selector->right, "right", 10.0 } };

    for (const auto& column : columns)
    {
        SCOPED_TRACE (column.identifier);
        auto* stack = column.pointer.get();
        ASSERT_NE (stack, nullptr);
        EXPECT_EQ (stack->identifier.getValue(), column.identifier);
        EXPECT_EQ (stack->margin.getValue(), 10);
        EXPECT_EQ (stack->layoutOptions.topMargin.getValue(), 10.0);
        EXPECT_EQ (stack->layoutOptions.leftMargin.getValue(), 10.0);
        EXPECT_EQ (stack->layoutOptions.rightMargin.getValue(), column.rightMargin);
        EXPECT_TRUE (stack->layoutOptions.stretchInParentHorizontal.getValue());
        // Two steps up: one widget sits between each column and the popup content.
        EXPECT_EQ (stack->findParentWidget()->findParentWidget(), content) << "inside the popup content";
    }

    // Its source sits where the class says, for reloading.
    const auto origin = zek::findClass ("ThreeColumnsPopupSelector")->getStringAttribute ("floxSourceCodeOrigin", {});
    EXPECT_EQ (origin, "Libraries/Flox/Window/ThreeColumnsPopupSelector.flox");
    // The origin is a path relative to the source root, so this check needs the source tree on the
    // machine that runs the test.
    EXPECT_TRUE (juce::File (ZEK_SOURCE_ROOT).getChildFile (origin).existsAsFile());
}

TEST_F (ThreeColumnsPopupSelectorTest, ThreeColumnsSelectorFollowsTheTargetNameAndEditability)
{
    auto* selector = makeSelector (&record->value);
    auto* button = selector->mainButton.get();
    ASSERT_NE (button, nullptr);
    auto* content = button->popupContent.get();
    ASSERT_NE (content, nullptr);

    EXPECT_EQ (button->caption.getValue(), record->value.getName());
    // Without this, the check above would also pass for a target that happened to be called like
    // the default caption.
    EXPECT_NE (button->caption.getValue(), "Shape");

    struct Case { bool locked; const char* what; };
    // The third case repeats the first to show that unlocking undoes everything that locking
    // changed.
    for (const auto& c : { Case { false, "editable" }, Case { true, "read-only" }, Case { false, "editable again" } })
    {
        SCOPED_TRACE (c.what);
        // No message loop runs before the checks, so the selector has to follow the lock
        // synchronously.
        record->lock.setValue (c.locked);
        const auto editable = ! c.locked;

        bool interceptsSelf = false, interceptsChildren = false;
        button->getInterceptsMouseClicks (interceptsSelf, interceptsChildren);
        EXPECT_EQ (interceptsSelf, editable);
        EXPECT_EQ (interceptsChildren, editable);
        EXPECT_EQ (button->getWantsKeyboardFocus(), editable);
        EXPECT_EQ (button->isDown.getValue(), ! editable);
        EXPECT_EQ (content->isShown(), editable);
    }

    // Without a target: inert, and the caption stays.
    auto* untargeted = makeSelector (nullptr);
    ASSERT_NE (untargeted->mainButton.get(), nullptr);
    EXPECT_TRUE (untargeted->mainButton->isDown.getValue());
    EXPECT_FALSE (untargeted->mainButton->getWantsKeyboardFocus());
}

TEST_F (ThreeColumnsPopupSelectorTest, ThreeColumnsSelectorPopupIsAsWideAsTheSelector)
{
    SelectorWindow window ({ 100, 300, 500, 200 });
    auto* selector = makeSelector (&record->value);
    window.addAndMakeVisible (selector);
    // At y 150 in a window 200 high, there is far more room above the selector than below it,
    // where the popup is expected.
    selector->setBounds (20, 150, 300, 22);
    selector->resized();

    auto* button = selector->mainButton.get();
    ASSERT_NE (button, nullptr);
    ASSERT_GT (button->getWidth(), 250) << "the button stretches over the selector";

    // Turns screen into window coordinates: for a button filling the selector, x is 100 + 20 + 150
    // = 270 on the screen and 170 in the window.
    window.click (button->getScreenBounds().getCentre() - window.getScreenPosition());
    ASSERT_TRUE (button->isPopupOpen()) << "a click opens it";

    auto* content = button->popupContent->getComponent();
    EXPECT_EQ (content->getWidth(), 300);
    EXPECT_EQ (content->getParentComponent(), &window);
    // getBottom is the first y below the rectangle, so equality means that popup and button touch
    // without gap or overlap.
    EXPECT_EQ (content->getScreenBounds().getBottom(), button->getScreenY()) << "above the button";

    // Narrower, the next popup follows.
    button->closePopup();
    selector->setBounds (20, 150, 220, 22);
    button->openPopup();
    // The content pointer comes from the first opening, so this also relies on the popup content
    // surviving a close and being used again.
    EXPECT_EQ (content->getWidth(), 220);
}

} // namespace flox::test
