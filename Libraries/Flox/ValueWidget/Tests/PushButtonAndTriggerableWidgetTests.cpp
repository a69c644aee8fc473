/*
 * Checks how a push button turns a mouse gesture into a firing of its target trigger, and how the
 * editor of a Triggerable builds a row of child editors from the variables of its target. The
 * button tests pass hand-made mouse events straight to the button's handlers, then read the
 * outcome from the trigger's count, the pressed state and a painted pixel. The row tests need a
 * Triggerable class with variables of its own, so their fixture registers one by name, creates
 * objects through it and takes everything down in dependency order.
 */
#include "Flox/ValueWidget/Tests/MenuAndCommandTestSupport.h"
#include "Flox/ValueWidget/NumberDefaultWidget.h"
#include "Flox/ValueWidget/PushButtonWidget.h"
#include "Flox/ValueWidget/TriggerDefaultWidget.h"
#include "Flox/ValueWidget/TriggerableDefaultWidget.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Triggerable.h"
#include "Zek/Atomic/Real.h"

namespace flox::test
{
namespace
{

//==============================================================================
using PushButtonWidgetTest = MenuAndCommandTest;

/** The mouse events of a push-button gesture, in the button's coordinates. */
struct PushGesture
{
    // Held by reference, so the button must outlive the gesture.
    juce::Component& button;

    // The handlers are called directly, without JUCE's hit testing, so a drag or release outside
    // the bounds still reaches the button, as it does in JUCE while the mouse is held.
    void press (juce::Point<float> at, bool right = false)   { button.mouseDown (event (at, right)); }
    void drag (juce::Point<float> at)                        { button.mouseDrag (event (at, false)); }
    void release (juce::Point<float> at, bool right = false) { button.mouseUp (event (at, right)); }

    // The position and time also serve as those of the mouse-down, with a click count of 1 and no
    // drag flag. An event thus carries no trace of the gesture before it: the button has to
    // remember its own press and judge each event by its position.
    juce::MouseEvent event (juce::Point<float> at, bool right) const
    {
        const auto now = juce::Time::getCurrentTime();
        // A release names the button being let go, as JUCE does in mouseUp, so the same flag
        // serves press and release.
        const juce::ModifierKeys mods (right ? juce::ModifierKeys::rightButtonModifier : juce::ModifierKeys::leftButtonModifier);
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &button, &button, now, at, now, 1, false);
    }
};

TEST_F (PushButtonWidgetTest, ThePressedFrameFollowsTheMouseAndOnlyAReleaseOverTheButtonFires)
{
    // Two frames of 16 x 16, which is the default size expected below. The test sets no bitmap
    // path on the button, so the strip has to exist under this name.
    writeStrip ("pushbuttonsmall2.png", 2, 16, 16, false);
    auto* button = makeWidget<PushButtonWidget> ("PushButtonWidget", false);
    button->setTarget (&record->fire, true);

    int width = 0, height = 0;
    button->computeDefaultSize (width, height);
    EXPECT_EQ (width, 16);
    EXPECT_EQ (height, 16);
    showWidget (*button, 16, 16);

    // Paints the button afresh and tells the frame by its centre pixel: 1 for pressed, 0 for
    // released, and -1 for any other colour, so that a missing image matches neither expectation.
    const auto frameShown = [&]
    {
        const auto pixel = paintOnCanvas (*button).getPixelAt (8, 8);
        return pixel == frameColour (1) ? 1 : (pixel == frameColour (0) ? 0 : -1);
    };

    // The button is 16 wide, so x = 40 lies beyond its right edge while y stays within it.
    const juce::Point<float> inside { 8, 8 }, outside { 40, 8 };
    PushGesture gesture { *button };

    // Press, drag out and back in, release over the button: one firing.
    EXPECT_EQ (frameShown(), 0);
    gesture.press (inside);
    EXPECT_TRUE (button->isPressed());
    EXPECT_EQ (frameShown(), 1);
    EXPECT_EQ (record->fire.getCount(), 0) << "a push button fires on release";
    gesture.drag (outside);
    EXPECT_EQ (frameShown(), 0);
    gesture.drag (inside);
    EXPECT_EQ (frameShown(), 1);
    gesture.release (inside);
    EXPECT_FALSE (button->isPressed());
    EXPECT_EQ (frameShown(), 0);
    EXPECT_EQ (record->fire.getCount(), 1);

    // Released outside: nothing.
    gesture.press (inside);
    gesture.drag (outside);
    gesture.release (outside);
    EXPECT_FALSE (button->isPressed());
    EXPECT_EQ (record->fire.getCount(), 1);

    // The right button neither presses nor fires.
    gesture.press (inside, true);
    EXPECT_FALSE (button->isPressed());
    EXPECT_EQ (frameShown(), 0);
    gesture.release (inside, true);
    EXPECT_EQ (record->fire.getCount(), 1);

    // A locked trigger is not fired.
    record->lock.setValue (true);
    // The count runs on through the whole test, so a gesture without effect leaves it at 1, not 0.
    gesture.press (inside);
    gesture.release (inside);
    EXPECT_EQ (record->fire.getCount(), 1);
}

TEST_F (PushButtonWidgetTest, AButtonNotShownTakesNoPressAndOneWithoutImageAsksForAHundredSquare)
{
    // The image is there, so its absence can't be why the press below is refused.
    writeStrip ("pushbuttonsmall2.png", 2, 16, 16, false);

    // Not shown: a press does not hold it.
    auto* hidden = makeWidget<PushButtonWidget> ("PushButtonWidget", false);
    hidden->setTarget (&record->fire, true);
    PushGesture { *hidden }.press ({ 8, 8 });
    EXPECT_FALSE (hidden->isPressed());

    // Without an image the button asks for 100 x 100 and draws no frame.
    auto* bare = makeWidget<PushButtonWidget> ("PushButtonWidget", false);
    bare->skin.bitmapPath.setValue ("missing-2.png");
    int width = 0, height = 0;
    bare->computeDefaultSize (width, height);
    EXPECT_EQ (width, 100);
    EXPECT_EQ (height, 100);
}

//==============================================================================
/** A Triggerable with a number and a flag after its trigger. */
class ShotTriggerable : public zek::Triggerable
{
public:
    zek::Real level;
    zek::Boolean armed;
};

class ShotTriggerableClass : public zek::CppClassOf<ShotTriggerable, ShotTriggerableClass>
{
public:
    // The inherited trigger is not listed here. The row test expects it first, followed by these
    // two in this order.
    ShotTriggerableClass() : CppClassOf ({ "Triggerable", false, {}, { ZEK_VARIABLE (ShotTriggerable, level, "Real", false),
                                                                        ZEK_VARIABLE (ShotTriggerable, armed, "Boolean", false) } }) {}
};

class TriggerableTestLibrary : public zek::Library
{
public:
    TriggerableTestLibrary()                        { addClass<ShotTriggerableClass> ("ShotTriggerable"); }
    // The fixture's destructor removes the library by this name, so both strings must agree.
    juce::String getLibraryName() const override    { return "TriggerableTests"; }
};

class TriggerableDefaultWidgetTest : public MenuAndCommandTest
{
protected:
    TriggerableDefaultWidgetTest()
    {
        // The library goes in before the first makeShot(), which looks the class up by name and
        // uses the result unchecked.
        zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<TriggerableTestLibrary>());
        shot = makeShot();
    }

    ~TriggerableDefaultWidgetTest() override
    {
        // Widgets go first because they target the shots, and the shots go before the library that
        // registered their class.
        for (auto* w : widgets)
            w->releaseReference();

        // The base destructor runs after this one and must not find pointers that were already
        // released.
        widgets.clear();

        for (auto* s : shots)
            s->releaseReference();

        zek::TopLevelLibrary::getInstance()->removeLibrary ("TriggerableTests");
    }

    // Takes a reference that the fixture gives back in its destructor, so a test must not release
    // the object itself.
    ShotTriggerable* makeShot()
    {
        auto* made = dynamic_cast<ShotTriggerable*> (zek::findClass ("ShotTriggerable")->createObject());
        made->addReference();
        shots.push_back (made);
        return made;
    }

    std::vector<ShotTriggerable*> shots;
    ShotTriggerable* shot = nullptr;
};

TEST_F (TriggerableDefaultWidgetTest, ShowsTheEditorsOfItsVariablesSideBySideTheNumberStretchingBothWays)
{
    auto* widget = makeWidget<TriggerableDefaultWidget> ("TriggerableDefaultWidget", false);
    widget->setTarget (shot, true);
    showWidget (*widget, 200, 24);

    auto& row = widget->widget;
    EXPECT_EQ (row.orientation.getValue(), StackLayout::horizontal);
    ASSERT_EQ (row.getNumWidgets(), 3);

    // The index of a case is the expected place of its editor in the row.
    struct Case { const char* editorClass; zek::Object* target; bool horizontal; bool vertical; };
    const Case cases[] =
    {
        { "TriggerDefaultWidget", &shot->trigger, false, false },
        { "NumberDefaultWidget",  &shot->level,   true,  true  },
        { "BooleanDefaultWidget", &shot->armed,   true,  false },
    };

    for (int i = 0; i < 3; ++i)
    {
        const auto& c = cases[i];
        auto* editor = dynamic_cast<ObjectValueWidget*> (row.getWidget (i));
        ASSERT_NE (editor, nullptr) << i;
        // Compares the exact class, so an editor derived from the expected one would fail too.
        EXPECT_EQ (editor->getClass(), zek::findClass (c.editorClass)) << i;
        EXPECT_EQ (editor->getTarget(), c.target) << i;
        EXPECT_EQ (editor->layoutOptions.stretchInParentHorizontal.getValue(), c.horizontal) << c.editorClass;
        EXPECT_EQ (editor->layoutOptions.stretchInParentVertical.getValue(), c.vertical) << c.editorClass;
    }

    // The row's trigger button fires the target's trigger.
    auto* button = dynamic_cast<TriggerDefaultWidget*> (row.getWidget (0));
    ASSERT_NE (button, nullptr);
    leftClick (*button);
    EXPECT_EQ (shot->trigger.getCount(), 1);

    // Another Triggerable: the row is made anew over it.
    auto* second = makeShot();
    // The row itself is a member of the widget and stays valid, but its editors are fetched again
    // because those of the first target are replaced.
    widget->setTarget (second, true);
    ASSERT_EQ (row.getNumWidgets(), 3);
    EXPECT_EQ (dynamic_cast<ObjectValueWidget*> (row.getWidget (0))->getTarget(), &second->trigger);
    EXPECT_EQ (dynamic_cast<ObjectValueWidget*> (row.getWidget (1))->getTarget(), &second->level);
}

TEST_F (TriggerableDefaultWidgetTest, AnythingButATriggerableShowsBadTarget)
{
    // No target at all, a trigger that is not a Triggerable, and an object of an unrelated class
    // must all end in the same single placeholder.
    const struct { const char* name; zek::Object* target; } cases[] =
    {
        { "none",             nullptr },
        { "a plain trigger",  &record->fire },
        { "another record",   record },
    };

    for (auto& c : cases)
    {
        auto* widget = makeWidget<TriggerableDefaultWidget> ("TriggerableDefaultWidget", false);
        widget->setTarget (c.target, true);
        showWidget (*widget, 200, 24);

        ASSERT_EQ (widget->widget.getNumWidgets(), 1) << c.name;
        EXPECT_EQ (widget->widget.getWidget (0)->toString(), "<bad target>") << c.name;
        EXPECT_FALSE (widget->hasTarget()) << c.name;
    }

    // A good target after a bad one fills the row.
    auto* widget = makeWidget<TriggerableDefaultWidget> ("TriggerableDefaultWidget", false);
    widget->setTarget (record, true);
    showWidget (*widget, 200, 24);
    widget->setTarget (shot, true);
    // Three and not four: the placeholder of the bad target is gone, not kept beside the new
    // editors.
    EXPECT_EQ (widget->widget.getNumWidgets(), 3);
}

} // namespace
} // namespace flox::test
