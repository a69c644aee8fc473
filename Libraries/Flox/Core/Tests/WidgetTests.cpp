/*
 * Checks the widget base behaviour: life cycle, visibility, bounds, look-up, removal, names,
 * default sizes, creation by class and dropped selections. The tests build small trees of panels,
 * drive them through public calls, and compare the widget's own state with that of its JUCE
 * component and with counters kept by the test classes. Widgets from make are never released here,
 * while those from create are handed to an owner or destroyed by hand. Much depends on
 * initialize(): before it a widget only records values, and after it the JUCE side has to follow
 * them.
 */
#include "Flox/Core/Tests/WidgetTestSupport.h"

#include "Zek/Container/ObjectSelection.h"
#include "Zek/Pointer/ObjectSpace.h"

namespace flox::test
{

using zek::ActivationState;

//==============================================================================
// Life cycle

TEST_F (WidgetTest, CoreWidgetContentIsBuiltOncePerInitialization)
{
    auto* panel = make<TestPanel> ("TestPanel");
    ASSERT_NE (panel, nullptr);
    EXPECT_FALSE (panel->isInitialized());

    // The second call must be a no-op. If it built again, numContentBuilds would be 2 and the
    // content would exist twice.
    panel->initialize();
    panel->initialize();
    EXPECT_TRUE (panel->isInitialized());
    EXPECT_EQ (panel->numContentBuilds, 1);

    // Tearing down is idempotent in the same way: two calls, one teardown counted.
    panel->deinitialize();
    panel->deinitialize();
    EXPECT_FALSE (panel->isInitialized());
    EXPECT_EQ (panel->numContentTeardowns, 1);

    // Torn down, it builds again.
    panel->initialize();
    // The count runs over the whole life of the widget, so the second build brings it to 2, not
    // back to 1.
    EXPECT_EQ (panel->numContentBuilds, 2);
}

TEST_F (WidgetTest, CoreWidgetInitializingFromItsOwnContentBuilderDoesNothing)
{
    auto* panel = make<TestPanel> ("TestPanel");
    ASSERT_NE (panel, nullptr);
    // Makes the panel call initialize() again from inside its content builder, while the outer
    // call is still running. The nested call has to return without building, or the builder would
    // recurse.
    panel->reinitializeFromContentBuilder = true;

    panel->initialize();
    EXPECT_EQ (panel->numContentBuilds, 1);
    EXPECT_TRUE (panel->isInitialized());
    // The busy flag may only be set during the call. Left behind, it would mark the widget as
    // still in the middle of initializing.
    EXPECT_FALSE (panel->hasFlag (Widget::busyFlag));
}

TEST_F (WidgetTest, CoreWidgetChildrenAreInitializedWithTheirParentAndFollowItsComponents)
{
    auto* panel = make<TestPanel> ("TestPanel");
    ASSERT_NE (panel, nullptr);
    auto* child = create<TestPanel> ("TestPanel");
    // The child is set before the panel is initialized, so the single initialize() below has to
    // reach it and parent its component.
    panel->first.set (child, true);

    panel->initialize();
    EXPECT_TRUE (child->isInitialized());
    EXPECT_EQ (child->getParentComponent(), panel);

    // The component tree follows the widget tree when the child goes.
    child->removeFromParent();
    // Removal has to clear both sides: the variable that held the child and the JUCE parent's
    // child list.
    EXPECT_FALSE (panel->first.isSet());
    EXPECT_EQ (panel->getNumChildComponents(), 0);
}

TEST_F (WidgetTest, CoreWidgetNewWidgetOwnsItsJuceObjectWhileInitialized)
{
    auto* widget = make<TestNewWidget> ("TestNewWidget");
    ASSERT_NE (widget, nullptr);
    // Set before any JUCE object exists, so the caption has to be applied when the object is
    // created. The change to "Options" further down covers the other path, an update of a live
    // object.
    widget->caption.setValue ("Settings");

    // Without a component there is nothing to measure, so the width reads 0 instead of failing.
    EXPECT_FALSE (widget->hasComponent());
    EXPECT_EQ (widget->getWidth(), 0);

    widget->initialize();
    widget->initialize();
    ASSERT_TRUE (widget->hasComponent());
    // Two initialize() calls leave one live object and one after-creation callback, so the
    // repeated call neither leaks nor replaces the object.
    EXPECT_EQ (widget->numObjectsAlive, 1);
    EXPECT_EQ (widget->numAfterCreated, 1);
    EXPECT_EQ (widget->getComponent()->getName(), "Settings");
    // The way back from a JUCE component to its widget, which holds only while the widget is
    // initialized, as the next test shows.
    EXPECT_EQ (Widget::findFromComponent (widget->getComponent()), widget);

    widget->caption.setValue ("Options");
    EXPECT_EQ (widget->getComponent()->getName(), "Options");

    widget->deinitialize();
    EXPECT_FALSE (widget->isInitialized());
    EXPECT_EQ (widget->numObjectsAlive, 0);
}

TEST_F (WidgetTest, CoreWidgetAJuceObjectKeptAfterDeinitializationNoLongerLeadsToItsWidget)
{
    auto* widget = make<TestNewWidget> ("TestNewWidget");
    ASSERT_NE (widget, nullptr);
    // The test widget then stores its JUCE object in kept instead of letting it go, so the raw
    // pointer taken below stays valid after deinitialize().
    widget->keepObjects = true;
    widget->initialize();
    auto* object = widget->getComponent();

    widget->deinitialize();
    ASSERT_EQ (widget->kept.size(), 1u);
    EXPECT_EQ (widget->kept[0].get(), object);
    // The object can outlive the widget, so its link back must be cut at teardown. A link left in
    // place would dangle once the widget is gone.
    EXPECT_EQ (Widget::findFromComponent (object), nullptr);
}

TEST_F (WidgetTest, CoreWidgetFindFromComponentAnswersNullForPlainComponents)
{
    juce::Component plain;
    EXPECT_EQ (Widget::findFromComponent (nullptr), nullptr);
    EXPECT_EQ (Widget::findFromComponent (&plain), nullptr);

    // A property of the right name but the wrong type must be rejected, not read as a pointer.
    plain.getProperties().set (Widget::widgetPointerProperty, "not an address");
    EXPECT_EQ (Widget::findFromComponent (&plain), nullptr);

    auto* panel = make<TestPanel> ("TestPanel");
    // A panel is its own component, so the look-up gives back the same object.
    EXPECT_EQ (Widget::findFromComponent (panel), panel);
}

TEST_F (WidgetTest, CoreWidgetDestroyingAnInitializedChildTakesItsComponentOut)
{
    auto* panel = make<TestPanel> ("TestPanel");
    ASSERT_NE (panel, nullptr);
    panel->items.insert (0, create<TestPanel> ("TestPanel"), true);
    panel->initialize();
    ASSERT_EQ (panel->getNumChildComponents(), 1);

    // The child is not touched after this line, since removing its entry destroys it. Only the
    // panel's component list is checked.
    panel->items.removeAt (0, true);
    EXPECT_EQ (panel->getNumChildComponents(), 0);
}

TEST_F (WidgetTest, CoreWidgetDetachingFromTheSpaceTearsTheComponentDown)
{
    zek::ObjectSpace space ("widgets");
    auto* root = create<TestPanel> ("TestPanel");
    auto* child = create<TestPanel> ("TestPanel");
    root->items.insert (0, child, true);
    space.setRootObject (root, true);
    root->initialize();
    ASSERT_TRUE (child->isAttached());
    ASSERT_EQ (child->getParentComponent(), root);

    // Detaching takes down the child alone: its content is torn down once and its component leaves
    // the root, which stays initialized. The child object is still alive for the checks that
    // follow.
    child->detachFromSpace();
    EXPECT_FALSE (child->isInitialized());
    EXPECT_EQ (child->numContentTeardowns, 1);
    EXPECT_EQ (root->getNumChildComponents(), 0);
    EXPECT_TRUE (root->isInitialized());
}

//==============================================================================
// Visibility

TEST_F (WidgetTest, CoreWidgetAnActivationRequestBecomesActiveWhenTheParentIsShown)
{
    auto* parent = make<TestPanel> ("TestPanel");
    ASSERT_NE (parent, nullptr);
    auto* activeChild = create<TestPanel> ("TestPanel");
    auto* hiddenChild = create<TestPanel> ("TestPanel");
    auto* grandChild = create<TestPanel> ("TestPanel");
    parent->items.insert (0, activeChild, true);
    parent->items.insert (1, hiddenChild, true);
    activeChild->first.set (grandChild, true);
    // Hidden on its own account, unlike activeChild, which is only held back by its parent. The
    // two must end up in different states.
    hiddenChild->setVisible (false);

    // Hiding comes before initialize(), so the tree is built under a hidden parent. Children that
    // want to be shown then wait in activationRequested instead of becoming active.
    parent->setVisible (false);
    parent->initialize();

    EXPECT_EQ (parent->visibility.getValue(), ActivationState::inactive);
    EXPECT_EQ (activeChild->visibility.getValue(), ActivationState::activationRequested);
    EXPECT_EQ (grandChild->visibility.getValue(), ActivationState::activationRequested);
    EXPECT_EQ (hiddenChild->visibility.getValue(), ActivationState::inactive);
    EXPECT_FALSE (activeChild->isVisible());

    // One call on the parent has to turn the pending requests into active all the way down,
    // grandchild included. hiddenChild made no request, so it stays inactive.
    parent->setVisible (true);

    EXPECT_EQ (parent->visibility.getValue(), ActivationState::active);
    EXPECT_EQ (activeChild->visibility.getValue(), ActivationState::active);
    EXPECT_EQ (grandChild->visibility.getValue(), ActivationState::active);
    EXPECT_EQ (hiddenChild->visibility.getValue(), ActivationState::inactive);
    EXPECT_TRUE (parent->isVisible());
    EXPECT_TRUE (activeChild->isVisible());
    EXPECT_TRUE (grandChild->isVisible());
    EXPECT_FALSE (hiddenChild->isVisible());
    EXPECT_FALSE (hiddenChild->isShown());
}

TEST_F (WidgetTest, CoreWidgetShowingUnderAHiddenAncestorOnlyRequestsActivation)
{
    auto* parent = make<TestPanel> ("TestPanel");
    ASSERT_NE (parent, nullptr);
    auto* child = create<TestPanel> ("TestPanel");
    parent->first.set (child, true);
    parent->initialize();

    // The order matters: with the parent hidden first, hiding and showing the child can only leave
    // a request behind.
    parent->setVisible (false);
    child->setVisible (false);
    child->setVisible (true);
    EXPECT_EQ (child->visibility.getValue(), ActivationState::activationRequested);
    // isShown() answers what the widget asked for, isVisible() what its component does now. A
    // pending request makes the first true and the second false.
    EXPECT_TRUE (child->isShown());
    EXPECT_FALSE (child->isVisible());

    // JUCE code that shows the component goes through the same rule.
    child->juce::Component::setVisible (false);
    // The qualified call above bypasses the widget's override and changes the plain JUCE flag
    // only. This one goes through a base pointer, so virtual dispatch leads it to the override and
    // its ancestor check.
    static_cast<juce::Component*> (child)->setVisible (true);
    EXPECT_EQ (child->visibility.getValue(), ActivationState::activationRequested);

    parent->setVisible (true);
    EXPECT_EQ (child->visibility.getValue(), ActivationState::active);
    EXPECT_TRUE (child->isVisible());
}

TEST_F (WidgetTest, CoreWidgetAnUninitializedWidgetKeepsItsComponentUntilInitialization)
{
    auto* panel = make<TestPanel> ("TestPanel");
    ASSERT_NE (panel, nullptr);
    EXPECT_TRUE (panel->isVisible());   // the constructor shows the component

    panel->setVisible (false);
    EXPECT_FALSE (panel->isVisible());
    // Notify::no changes the value without telling anyone, so the component stays hidden. It is
    // initialize() that has to bring the component in line with the stored state.
    panel->visibility.setValue (ActivationState::active, zek::Notify::no);
    panel->initialize();
    EXPECT_TRUE (panel->isVisible());
}

//==============================================================================
// Bounds

TEST_F (WidgetTest, CoreWidgetSetBoundsStoresNegativeSizesAsZeroWithOneNotification)
{
    // Position and size as passed in, then the size expected to be stored. Positions have no
    // expected column because negative ones are kept as they are.
    struct Case { int x, y, width, height; int expectedWidth, expectedHeight; };
    const Case cases[] = {
        { 1, 2, -5, 30, 0, 30 },
        { 1, 2, 40, -1, 40, 0 },
        { -7, -9, -3, -4, 0, 0 },
        { 10, 20, 300, 200, 300, 200 },
    };

    for (const auto& c : cases)
    {
        // A new panel for each case, so that its notification counter starts from zero.
        auto* panel = make<TestPanel> ("TestPanel");
        ASSERT_NE (panel, nullptr);

        panel->setBounds (c.x, c.y, c.width, c.height);
        EXPECT_EQ (panel->getBoundsX(), c.x);
        EXPECT_EQ (panel->getBoundsY(), c.y);
        EXPECT_EQ (panel->getBoundsWidth(), c.expectedWidth);
        EXPECT_EQ (panel->getBoundsHeight(), c.expectedHeight);
        // Up to four numbers change in one call, yet listeners hear of it once.
        EXPECT_EQ (panel->numBoundsNotifications, 1) << c.width << " x " << c.height;

        // The same numbers again change nothing; a negative size is the same as 0.
        panel->setBounds (c.x, c.y, c.width, c.height);
        // For the first case this passes width 0 where -5 was passed before. Both are stored as 0,
        // so nothing changes and the count stays 1. Comparing before clamping would notify again.
        panel->setBounds (c.x, c.y, c.expectedWidth, c.expectedHeight);
        EXPECT_EQ (panel->numBoundsNotifications, 1);
    }
}

TEST_F (WidgetTest, CoreWidgetBoundsPlaceTheComponentOnceInitialized)
{
    auto* panel = make<TestPanel> ("TestPanel");
    ASSERT_NE (panel, nullptr);
    panel->setBounds (5, 6, 70, 80);
    // The widget already holds 5, 6, 70, 80, but its JUCE component is not placed until
    // initialize(). The qualified call reads the component's own rectangle.
    EXPECT_EQ (panel->juce::Component::getBounds(), juce::Rectangle<int> (0, 0, 0, 0));

    panel->initialize();
    EXPECT_EQ (panel->juce::Component::getBounds(), juce::Rectangle<int> (5, 6, 70, 80));
    EXPECT_EQ (panel->getLocalBounds(), juce::Rectangle<int> (0, 0, 70, 80));
    EXPECT_EQ (panel->getComponentOffsetX(), 0);
    EXPECT_GE (panel->numResized, 1);

    // Only the size changes; the position 5, 6 has to survive.
    panel->setSize (20, 30);
    EXPECT_EQ (panel->juce::Component::getBounds(), juce::Rectangle<int> (5, 6, 20, 30));

    // The test panel's default size is 100 by 100, which the alignment test further down also
    // relies on.
    panel->fitToDefaultSize();
    EXPECT_EQ (panel->getBoundsWidth(), 100);
    EXPECT_EQ (panel->getBoundsHeight(), 100);
}

//==============================================================================
// Child look-up

TEST_F (WidgetTest, CoreWidgetChildWidgetsComeFromVariablesThenComponents)
{
    auto* panel = make<TestPanel> ("TestPanel");
    ASSERT_NE (panel, nullptr);
    auto* pointed = create<TestPanel> ("TestPanel");
    auto* listed1 = create<TestPanel> ("TestPanel");
    auto* listed2 = create<TestPanel> ("TestPanel");
    panel->items.insert (0, listed1, true);
    panel->items.insert (1, listed2, true);
    panel->first.set (pointed, true);
    panel->initialize();

    // A widget added as a component only (not a variable) counts once, after the variables.
    auto* extra = make<TestPanel> ("TestPanel");
    // Added twice on purpose: the second call must not produce a second entry in the list.
    panel->addChildWidget (*extra);
    panel->addChildWidget (*extra);

    std::vector<Widget*> children;
    panel->getChildWidgets (children);
    // pointed leads although it was set after the two list entries, so the order does not follow
    // the time of insertion. extra, known only as a component, closes the list.
    const std::vector<Widget*> expected { pointed, listed1, listed2, extra };
    EXPECT_EQ (children, expected);
}

TEST_F (WidgetTest, CoreWidgetFindChildByIdentifierKeepsToItsDepth)
{
    // root -> a ("child") -> b ("grandchild") -> c ("deep"); root also has d ("sibling").
    auto* root = make<TestPanel> ("TestPanel");
    ASSERT_NE (root, nullptr);
    auto* a = create<TestPanel> ("TestPanel");
    auto* b = create<TestPanel> ("TestPanel");
    auto* c = create<TestPanel> ("TestPanel");
    auto* d = create<TestPanel> ("TestPanel");
    a->identifier.setValue ("child");
    b->identifier.setValue ("grandchild");
    c->identifier.setValue ("deep");
    d->identifier.setValue ("sibling");
    root->first.set (a, true);
    root->items.insert (0, d, true);
    a->first.set (b, true);
    b->first.set (c, true);

    struct Case { const char* identifier; bool recursive; int maxDepth; Widget* expected; };
    // A depth of 1 means direct children, 0 finds nothing and -1 sets no limit. "grandchild" sits
    // at level 2, so depth 1 misses it and depth 2 finds b; "deep" needs 3. Without recursion only
    // direct children count, so even a depth of 5 does not reach "grandchild".
    const Case cases[] = {
        { "child",      true,  0, nullptr },
        { "child",      false, 1, a },
        { "sibling",    true,  1, d },
        { "grandchild", true,  1, nullptr },
        { "grandchild", false, 5, nullptr },
        { "grandchild", true,  2, b },
        { "deep",       true,  2, nullptr },
        { "deep",       true,  3, c },
        { "deep",       true, -1, c },
        { "missing",    true, -1, nullptr },
    };

    for (const auto& testCase : cases)
        EXPECT_EQ (root->findChildByIdentifier (testCase.identifier, testCase.recursive, testCase.maxDepth), testCase.expected)
            << testCase.identifier << " recursive " << testCase.recursive << " depth " << testCase.maxDepth;
}

TEST_F (WidgetTest, CoreWidgetFindChildByIdentifierLooksAtAWholeLevelFirst)
{
    // The first child hides a "target" below it; the second child is itself "target".
    auto* root = make<TestPanel> ("TestPanel");
    ASSERT_NE (root, nullptr);
    auto* first = create<TestPanel> ("TestPanel");
    auto* deep = create<TestPanel> ("TestPanel");
    auto* second = create<TestPanel> ("TestPanel");
    deep->identifier.setValue ("target");
    second->identifier.setValue ("target");
    root->first.set (first, true);
    first->first.set (deep, true);
    root->items.insert (0, second, true);

    // Level 1 holds first and second, level 2 holds deep. A depth-first search would enter first
    // and return deep; going level by level gives second, the nearer match.
    EXPECT_EQ (root->findChildByIdentifier ("target", true, -1), second);
}

TEST_F (WidgetTest, CoreWidgetFindParentWidgetCountsOwnerLevels)
{
    // A widget in a vector sits two owners below its parent widget (the vector, then the panel).
    auto* root = make<TestPanel> ("TestPanel");
    ASSERT_NE (root, nullptr);
    auto* child = create<TestPanel> ("TestPanel");
    root->items.insert (0, child, true);

    // One level up is the vector, which is not a widget, so the answer is null. Level 2 reaches
    // the panel, and -1 climbs until a widget is found or the owners run out, as for root.
    EXPECT_EQ (child->findParentWidget (1), nullptr);
    EXPECT_EQ (child->findParentWidget (2), root);
    EXPECT_EQ (child->findParentWidget (-1), root);
    EXPECT_EQ (root->findParentWidget (-1), nullptr);
}

//==============================================================================
// Removal

TEST_F (WidgetTest, CoreWidgetRemoveFromParentEmptiesAPointerAndLeavesOtherOwnersAlone)
{
    auto* root = make<TestPanel> ("TestPanel");
    ASSERT_NE (root, nullptr);
    auto* pointed = create<TestPanel> ("TestPanel");
    auto* listed = create<TestPanel> ("TestPanel");
    root->first.set (pointed, true);
    root->items.insert (0, listed, true);

    // Owned by a plain vector (not a vector layout): nothing happens.
    listed->removeFromParent();
    EXPECT_EQ (root->items.getNumElements(), 1);

    // A widget without owner: nothing happens either.
    auto* loose = create<TestPanel> ("TestPanel");
    loose->removeFromParent();
    EXPECT_EQ (loose->getParent(), nullptr);
    // No variable took this widget over, so the test has to destroy it itself.
    loose->destroy();

    // Held by a pointer variable, the widget can be taken out, and the pointer is left empty.
    pointed->removeFromParent();
    EXPECT_FALSE (root->first.isSet());
}

//==============================================================================
// Names

TEST_F (WidgetTest, CoreWidgetNameAndTextForm)
{
    auto* panel = make<TestPanel> ("TestPanel");
    ASSERT_NE (panel, nullptr);

    // Without a caption both forms fall back to the class's readable name. With one, getName()
    // joins the two as "Test panel: Tools", while toString() gives the caption alone.
    EXPECT_EQ (panel->getName(), "Test panel");
    EXPECT_EQ (panel->toString(), "Test panel");

    panel->caption.setValue ("Tools");
    EXPECT_EQ (panel->getName(), "Test panel: Tools");
    EXPECT_EQ (panel->toString(), "Tools");
    // Qualified because the widget has its own getName(); the component's name is just the
    // caption.
    EXPECT_EQ (panel->juce::Component::getName(), "Tools");
}

TEST_F (WidgetTest, CoreWidgetEveryVariableIsEditable)
{
    auto* panel = make<TestPanel> ("TestPanel");
    ASSERT_NE (panel, nullptr);
    EXPECT_TRUE (panel->caption.isEditable());
    EXPECT_TRUE (panel->bounds.isEditable());
}

//==============================================================================
// Default size notifications

TEST_F (WidgetTest, CoreWidgetADeliveredDefaultSizeChangeReachesTheParentWidget)
{
    auto* parent = make<TestPanel> ("TestPanel");
    ASSERT_NE (parent, nullptr);
    auto* child = create<TestPanel> ("TestPanel");
    parent->items.insert (0, child, true);

    // Not initialized: the parent is not told.
    child->defaultSizeChanged();
    // Performing the trigger by hand delivers the notification inside the test, without waiting
    // for a message loop.
    child->defaultSizeChangedTrigger.perform (zek::Notify::yes);
    EXPECT_TRUE (parent->childrenWithNewDefaultSize.empty());

    parent->initialize();
    // Two changes before one delivery must merge: the parent is told once, so the list below has a
    // single entry.
    child->defaultSizeChanged();
    child->defaultSizeChanged();
    EXPECT_TRUE (parent->childrenWithNewDefaultSize.empty());   // nothing before delivery

    child->defaultSizeChangedTrigger.perform (zek::Notify::yes);
    ASSERT_EQ (parent->childrenWithNewDefaultSize.size(), 1u);
    EXPECT_EQ (parent->childrenWithNewDefaultSize[0], child);
}

TEST_F (WidgetTest, CoreWidgetAParentThatDoesNotStretchIsPlacedAgainWhenAChildsSizeChanges)
{
    auto* parent = make<TestPanel> ("TestPanel");
    ASSERT_NE (parent, nullptr);
    auto* child = create<TestPanel> ("TestPanel");
    parent->items.insert (0, child, true);
    // Centring instead of stretching makes the parent's place depend on its default width: (300 -
    // 100) / 2 gives x = 100.
    parent->layoutOptions.horizontalAlignment.setValue (Alignment::center);
    parent->setBounds (0, 0, 300, 100);
    parent->initialize();
    EXPECT_EQ (parent->juce::Component::getX(), 100);

    // The parent's default size follows its child (as a layout's would); its placement follows it
    // once the child's notification is delivered.
    parent->defaultWidth = 200;
    child->defaultSizeChanged();
    // Still the old place, since the change is only pending. After delivery the width of 200 gives
    // (300 - 200) / 2 = 50.
    EXPECT_EQ (parent->juce::Component::getX(), 100);
    child->defaultSizeChangedTrigger.perform (zek::Notify::yes);
    EXPECT_EQ (parent->juce::Component::getX(), 50);
    EXPECT_EQ (parent->getWidth(), 200);
}

//==============================================================================
// Creation by class

TEST_F (WidgetTest, CoreWidgetCreationByClass)
{
    struct Case { const char* className; bool created; };
    // Only concrete widget classes can be made. Abstract ones, classes that are not widgets,
    // unknown names and the empty name all give null rather than an error.
    const Case cases[] = {
        { "TestPanel", true },
        { "TestNewWidget", true },
        { "FixedLayout", true },
        { "Widget", false },           // abstract
        { "LegacyWidget", false },
        { "NewWidget", false },
        { "CompositeWidget", false },
        { "String", false },           // not a widget
        { "NoSuchWidget", false },
        { "", false },
    };

    for (const auto& c : cases)
    {
        zek::OwnedPointer<Widget> owner;
        auto* widget = createWidgetByClassName (c.className, &owner);
        EXPECT_EQ (widget != nullptr, c.created) << c.className;

        if (widget != nullptr)
        {
            // The parent is already set when the function returns, before the pointer itself holds
            // the widget.
            EXPECT_EQ (widget->getParent(), &owner);
            EXPECT_EQ (widget->getClass(), zek::findClass (c.className));
            // Hands the widget to the pointer declared in this round of the loop, so that it does
            // not outlive its case.
            owner.set (widget, false);
        }
    }

    EXPECT_EQ (createWidget (nullptr, nullptr), nullptr);
}

//==============================================================================
// Dropped selections

TEST_F (WidgetTest, CoreWidgetDroppedSelections)
{
    int chooserCalls = 0;
    zek::OwnedPointer<Widget> made;
    // The call returns the chooser that was installed before, and the last line of the test puts
    // it back. The lambda refers to the local chooserCalls, so it must not stay installed. Avoid
    // ASSERT_ macros in between: they return early and would skip the restore.
    const auto installed = setDroppedObjectWidgetChooser ([&] (zek::Object&) -> Widget*
    {
        ++chooserCalls;
        return create<TestPanel> ("TestPanel");
    });

    auto* panel = make<TestPanel> ("TestPanel");
    auto* other = make<TestPanel> ("TestPanel");
    zek::StringObject text;
    // Starts as true so that the check for false proves the function wrote it. It is set to true
    // again before the single-widget case for the same reason.
    bool created = true;

    zek::ObjectSelection two;
    two.add (panel);
    two.add (other);
    EXPECT_EQ (widgetFromDroppedSelection (two, created), nullptr);
    EXPECT_FALSE (created);
    // Several objects are turned down before the chooser is asked, even though both are widgets.
    EXPECT_EQ (chooserCalls, 0);

    zek::ObjectSelection none;
    EXPECT_EQ (widgetFromDroppedSelection (none, created), nullptr);

    zek::ObjectSelection oneWidget;
    oneWidget.add (panel);
    created = true;
    // A dropped widget is used as it is: the same pointer comes back, created is false and the
    // chooser is not called.
    EXPECT_EQ (widgetFromDroppedSelection (oneWidget, created), panel);
    EXPECT_FALSE (created);
    EXPECT_EQ (chooserCalls, 0);

    zek::ObjectSelection oneValue;
    oneValue.add (&text);
    // A string is not a widget, so this is the one case that reaches the chooser. The new widget
    // is then given to made, which owns it to the end of the test.
    auto* widget = widgetFromDroppedSelection (oneValue, created);
    made.set (widget, false);
    EXPECT_NE (widget, nullptr);
    EXPECT_TRUE (created);
    EXPECT_EQ (chooserCalls, 1);

    // Without a chooser nothing is made.
    setDroppedObjectWidgetChooser ({});
    // created is still true from the previous drop, so the check below shows that it is reset when
    // nothing is made.
    EXPECT_EQ (widgetFromDroppedSelection (oneValue, created), nullptr);
    EXPECT_FALSE (created);
    setDroppedObjectWidgetChooser (installed);
}

} // namespace flox::test
