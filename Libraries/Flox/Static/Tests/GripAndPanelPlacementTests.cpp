#include "Flox/Core/StackLayout.h"
#include "Flox/Core/Tests/WidgetTestSupport.h"
#include "Flox/Layout/TabbedLayout.h"
#include "Flox/Static/EmptyPanelWidget.h"
#include "Flox/Static/GripWidget.h"
#include "Flox/ValueWidget/LabelStringWidget.h"

namespace flox::test
{
namespace
{

/** A desktop window that is a drag-and-drop container, for grips to drag from. */
struct GripDragWindow : public juce::Component,
                        public juce::DragAndDropContainer
{
    // addToDesktop gives the window its native peer, which moveMouse needs in order to deliver
    // events. The origin of (100, 100) also makes screen and window coordinates differ, so
    // moveMouse has to convert between them.
    GripDragWindow()
    {
        setBounds (100, 100, 300, 300);
        addToDesktop (0);
        setVisible (true);
    }

    ~GripDragWindow() override
    {
        // Drags and animations end through the message loop, so it is run in steps of 20 ms until
        // both are over. The limit of 100 steps keeps a stuck drag from hanging the run for more
        // than about two seconds.
        for (int i = 0; i < 100 && (isDragAndDropActive() || juce::Desktop::getInstance().getAnimator().isAnimating()); ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

        removeAllChildren();
        removeFromDesktop();
    }

    /** Puts the display's pointer over the window (no button) and tells the window at once, as the
        display would: components read the pointer's position from the display, and learn which one
        is under it from the window's events. */
    void moveMouse (juce::Point<int> position)
    {
        juce::Desktop::setMousePosition (localPointToGlobal (position));

        // The peer takes a position relative to the window, unlike setMousePosition above, which
        // takes a screen position. The empty modifiers mean no button is held.
        if (auto* peer = getPeer())
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position.toFloat(), juce::ModifierKeys(),
                                    juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                    juce::Time::currentTimeMillis());
    }
};

/** A drag on component that moved 20 pixels with the given buttons held. */
juce::MouseEvent gripDrag (juce::Component& component, juce::ModifierKeys buttons)
{
    // The press is at (3, 3) and the present position is (23, 3). The last two arguments say one
    // click and that the mouse has moved since the press, which makes this a drag rather than a
    // click.
    const juce::Point<float> down (3.0f, 3.0f);
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), down + juce::Point<float> (20.0f, 0.0f), buttons,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             0.0f, 0.0f, 0.0f, &component, &component, juce::Time::getCurrentTime(),
                             down, juce::Time::getCurrentTime(), 1, true);
}

// Builds a drag source panel holding a stack that holds a grip, and shows it in the window. The
// source notes in askedFor which widgets it was asked to drag, so a test can see what a drag
// picked without completing one.
class GripDragTest : public WidgetTest
{
protected:
    GripDragTest()
    {
        source = make<TestDragSourcePanel> ("TestDragSourcePanel");
        stack = create<StackLayout> ("StackLayout");
        grip = create<GripWidget> ("GripWidget");
        stack->addWidget (grip, true);
        // The tree is complete before initialize runs, and bounds are set only afterwards, once
        // the component hierarchy exists. The stack then covers (10, 10) to (210, 110) of the
        // window, with the grip in its top left corner.
        source->first.set (stack, true);
        source->initialize();

        window.addAndMakeVisible (source);
        source->juce::Component::setBounds (0, 0, 300, 300);
        stack->juce::Component::setBounds (10, 10, 200, 100);
        grip->juce::Component::setBounds (0, 0, 24, 24);
    }

    ~GripDragTest() override
    {
        // The window is a member and is destroyed before the base fixture, so the panel is
        // detached while both still exist.
        window.removeChildComponent (source);
    }

    GripDragWindow window;
    TestDragSourcePanel* source = nullptr;
    StackLayout* stack = nullptr;
    GripWidget* grip = nullptr;
};

//==============================================================================
TEST_F (GripDragTest, AGripDragsThePanelThatHoldsItAndOnlyWithTheLeftButton)
{
    // Checks the component tree first and then the owner search, since the drag relies on both:
    // the grip finds the stack through its owners, and the source lies further up.
    ASSERT_EQ (grip->getComponent()->getParentComponent(), stack);
    EXPECT_EQ (grip->getWidgetToDrag(), stack);

    grip->mouseDrag (gripDrag (*grip, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier)));
    // A left-button drag that carries the popup-menu modifier, as a control-click does on macOS,
    // must be refused like the right button.
    grip->mouseDrag (gripDrag (*grip, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier
                                                          | juce::ModifierKeys::popupMenuClickModifier)));
    EXPECT_TRUE (source->askedFor.empty()) << "a right-button drag drags nothing";
    EXPECT_FALSE (window.isDragAndDropActive());

    grip->mouseDrag (gripDrag (*grip, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier)));
    // An ASSERT rather than an EXPECT, because the next line indexes the first element and must
    // not run on an empty list.
    ASSERT_EQ (source->askedFor.size(), 1u);
    EXPECT_EQ (source->askedFor[0], stack) << "the stack is dragged, not the grip";

    // A grip with no widget above it drags itself.
    GripWidget alone;
    EXPECT_EQ (alone.getWidgetToDrag(), &alone);
}

TEST_F (GripDragTest, AGripLightsUpWhileTheMouseIsOverIt)
{
    // This point lies outside the stack, so the test starts from a known resting state wherever
    // the real pointer was before.
    window.moveMouse ({ 250, 250 });
    EXPECT_EQ (grip->getFrameIndex (2), 0);

    // On the grip: the stack at (10, 10) of the window, the grip at (0, 0) of the stack.
    window.moveMouse ({ 20, 20 });
    // Window point (20, 20) is (10, 10) within the grip, inside its 24 x 24 area.
    EXPECT_EQ (grip->getFrameIndex (2), 1);

    window.moveMouse ({ 250, 250 });
    EXPECT_EQ (grip->getFrameIndex (2), 0);
}

TEST_F (GripDragTest, ALabelStringDragsOnlyWhenDraggableAndWithTheLeftButton)
{
    auto* label = create<LabelStringWidget> ("LabelStringWidget");
    label->caption.setValue ("drag me");
    // The source's content is swapped between deinitialize and initialize, so that the label's
    // component is attached in place of the stack. The fixture's stack and grip are not used after
    // this.
    source->deinitialize();
    source->first.set (label, true);
    source->initialize();
    ASSERT_EQ (label->getComponent()->getParentComponent(), source);
    label->juce::Component::setBounds (10, 150, 100, 20);

    const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier), right (juce::ModifierKeys::rightButtonModifier);

    // The three drags change one condition at a time: not draggable with the left button,
    // draggable with the right, then draggable with the left. Only the last may reach the source,
    // so the list holds exactly one entry at the end.
    label->mouseDrag (gripDrag (*label, left));
    EXPECT_TRUE (source->askedFor.empty()) << "not draggable";

    label->draggable.setValue (true);
    label->mouseDrag (gripDrag (*label, right));
    EXPECT_TRUE (source->askedFor.empty()) << "the right button drags nothing";

    label->mouseDrag (gripDrag (*label, left));
    ASSERT_EQ (source->askedFor.size(), 1u);
    EXPECT_EQ (source->askedFor[0], label);
}

//==============================================================================
/** A tabbed layout that counts the context menus asked of it (and gives none, so that nothing pops up). */
class MenuCountingTabbedLayout : public TabbedLayout
{
public:
    // Returning null makes the panel's mouseUp stop right after the request has been counted.
    ObjectMenu* createContextMenu() override    { ++menusAsked; return nullptr; }

    int menusAsked = 0;
};

// Gives the counting layout a reflected class derived from "TabbedLayout", so that the fixture can
// create it by name like the other widgets.
class MenuCountingTabbedLayoutClass : public zek::CppClassOf<MenuCountingTabbedLayout, MenuCountingTabbedLayoutClass>
{
public:
    MenuCountingTabbedLayoutClass() : CppClassOf ({ "TabbedLayout", false }) {}
};

class StandInTabbedLayoutLibrary : public zek::Library
{
public:
    StandInTabbedLayoutLibrary()
    {
        addClass<MenuCountingTabbedLayoutClass> ("MenuCountingTabbedLayout");
    }

    // The fixture's destructor removes the library by this same string, so the two must stay
    // equal.
    juce::String getLibraryName() const override    { return "EmptyPanelPlacementTests"; }
};

class EmptyPanelPlacementTest : public FloxModelTest
{
protected:
    EmptyPanelPlacementTest()   { zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<StandInTabbedLayoutLibrary>()); }

    ~EmptyPanelPlacementTest() override
    {
        // The links are cut before anything is released, so that no widget is left pointing at an
        // owner already gone.
        for (auto* object : made)
            object->setParent (nullptr);

        // Owners are made before what they hold, so going backwards releases the inner widgets
        // first.
        for (auto it = made.rbegin(); it != made.rend(); ++it)
            (*it)->releaseReference (true);

        zek::TopLevelLibrary::getInstance()->resetDefaultObjects();
        zek::TopLevelLibrary::getInstance()->removeLibrary ("EmptyPanelPlacementTests");
    }

    /** A widget of that class under owner (by its parent link only), held until the end of the test. */
    template <class T>
    T* make (const char* className, zek::Object* owner)
    {
        auto* widget = dynamic_cast<T*> (createWidgetByClassName (className, nullptr));
        EXPECT_NE (widget, nullptr) << className;
        // This reference is the one the destructor gives back. It is taken before the widget is
        // linked to its owner, which does not hold it in any list.
        widget->addReference();
        widget->setParent (owner);
        made.push_back (widget);
        return widget;
    }

    std::vector<zek::Object*> made;
};

TEST_F (EmptyPanelPlacementTest, AnEmptyPanelOpensTheMenuOfTheTabbedLayoutItSitsIn)
{
    // The tree under test has one panel directly in the tabs, one inside a stack in the tabs, and
    // one in a stack with no tabs above it.
    auto* tabs = make<MenuCountingTabbedLayout> ("MenuCountingTabbedLayout", nullptr);
    auto* stack = make<Widget> ("StackLayout", tabs);
    auto* outside = make<Widget> ("StackLayout", nullptr);

    auto* direct = make<EmptyPanelWidget> ("EmptyPanelWidget", tabs);
    auto* nested = make<EmptyPanelWidget> ("EmptyPanelWidget", stack);
    auto* elsewhere = make<EmptyPanelWidget> ("EmptyPanelWidget", outside);

    EXPECT_EQ (direct->findEnclosingTabbedLayout(), tabs);
    EXPECT_EQ (nested->findEnclosingTabbedLayout(), tabs) << "two levels down";
    EXPECT_EQ (elsewhere->findEnclosingTabbedLayout(), nullptr);
    EXPECT_EQ (make<EmptyPanelWidget> ("EmptyPanelWidget", nullptr)->findEnclosingTabbedLayout(), nullptr);

    // Builds the end of a single click without movement. The modifiers name the button being
    // released, as JUCE reports it in a real mouse-up.
    const auto release = [] (juce::Component& panel, juce::ModifierKeys buttons)
    {
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        const juce::Point<float> at (5.0f, 5.0f);
        return juce::MouseEvent (source, at, buttons, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &panel, &panel,
                                 juce::Time::getCurrentTime(), at, juce::Time::getCurrentTime(), 1, false);
    };

    nested->mouseUp (release (*nested, juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ (tabs->menusAsked, 0) << "only the right button asks for the menu";

    // One request from each panel brings the count to 2, which shows that the nested panel reaches
    // the same layout as the direct one.
    nested->mouseUp (release (*nested, juce::ModifierKeys::rightButtonModifier));
    direct->mouseUp (release (*direct, juce::ModifierKeys::rightButtonModifier));
    EXPECT_EQ (tabs->menusAsked, 2);

    elsewhere->mouseUp (release (*elsewhere, juce::ModifierKeys::rightButtonModifier));
    EXPECT_EQ (tabs->menusAsked, 2) << "outside a tabbed layout nothing happens";
}

} // namespace
} // namespace flox::test
