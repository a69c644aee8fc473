/*
 * Tests the list of widgets behind VectorLayout, its handling of drags and drops, and how
 * DecoratorLayout and composite widgets measure and attach their children. The drop tests install
 * a recording handler in place of the shared one, feed the layout hand-made drag details and then
 * read which target, neighbour and context the handler was given. The handler and the current
 * modifier keys are global state, so each test that changes them puts them back.
 */
#include "Flox/Core/DecoratorLayout.h"
#include "Flox/Core/ObjectValueWidget.h"
#include "Flox/Core/DragDescription.h"
#include "Flox/Core/DropHandler.h"
#include "Flox/Layout/Tests/LayoutStackTestSupport.h"

namespace flox::test
{
namespace
{

/** Records what it is asked and answers as told; installed for its lifetime. */
struct RecordingDropHandler : public DropHandler
{
    // One question or drop as the handler received it. The pointers are kept only to be compared
    // with the widgets of the test.
    struct Call
    {
        bool drop;
        zek::Object* target;
        zek::Object* neighbour;
        Widget* context;
        int numObjects;
        int kind;
    };

    // The previous handler has to be read before this one takes its place. Handlers must therefore
    // end in the reverse order of their creation, or an outdated one would be put back.
    RecordingDropHandler()              { previous = getInstance(); setInstance (this); }
    ~RecordingDropHandler() override    { setInstance (previous); }

    // Records the question before answering, so a refusal counts as a call too.
    bool canDrop (const DropRequest& request) override
    {
        calls.push_back ({ false, &request.target, request.neighbour, request.context,
                           request.objects.getNumSelected(), request.kind });
        return accepts;
    }

    // Reports success whatever accepts says; accepts steers only canDrop.
    bool performDrop (const DropRequest& request) override
    {
        calls.push_back ({ true, &request.target, request.neighbour, request.context,
                           request.objects.getNumSelected(), request.kind });
        return true;
    }

    bool accepts = true;
    std::vector<Call> calls;
    DropHandler* previous = nullptr;
};

/** A drag of one object, copied (Ctrl held), at (x, y) of the layout. */
juce::DragAndDropTarget::SourceDetails dragAt (zek::Object& dragged, int x, int y)
{
    // The var holds a reference of its own to the payload, which therefore outlives the local
    // pointer. The source component is null, so the layout has to manage without one.
    auto payload = DragDescription::create (dragged, juce::ModifierKeys (juce::ModifierKeys::ctrlModifier));
    return { juce::var (payload.get()), nullptr, { x, y } };
}

using LayoutVectorTest = StackTest;

TEST_F (LayoutVectorTest, LayoutVectorEditableLayoutHandsDropsToTheHandler)
{
    auto* layout = make<RecordingVectorLayout> ("RecordingVectorLayout");
    ASSERT_NE (layout, nullptr);
    EXPECT_FALSE (layout->editable.getValue());
    auto* first = block (StackLayout::vertical, 10);
    auto* second = block (StackLayout::vertical, 10);
    layout->addWidget (first, true);
    layout->addWidget (second, true);
    layout->setBounds (0, 0, 100, 100);
    layout->initialize();
    layout->editable.setValue (true);

    // No handler: nothing can be dropped.
    {
        // Only expectations that let the test go on stand between the two setInstance calls, so
        // the old handler is restored even when the check fails.
        auto* installed = DropHandler::getInstance();
        DropHandler::setInstance (nullptr);
        EXPECT_FALSE (layout->isInterestedInDragSource (dragAt (*layout, 1, 1)));
        DropHandler::setInstance (installed);
    }

    RecordingDropHandler handler;
    // Showing interest asks canDrop once, with the layout as both target and context and no
    // neighbour, since the place of insertion is not part of this question.
    EXPECT_TRUE (layout->isInterestedInDragSource (dragAt (*layout, 1, 1)));
    ASSERT_EQ (handler.calls.size(), 1u);
    EXPECT_FALSE (handler.calls[0].drop);
    EXPECT_EQ (handler.calls[0].target, layout);
    EXPECT_EQ (handler.calls[0].neighbour, nullptr);
    EXPECT_EQ (handler.calls[0].context, layout);
    // A drag that carries no objects is not one of ours.
    EXPECT_FALSE (layout->isInterestedInDragSource ({ juce::var ("text"), nullptr, { 1, 1 } }));
    // The count is still 1: a foreign drag is turned away before the handler is asked.
    EXPECT_EQ (handler.calls.size(), 1u);
    // The handler refuses from here to the end of the test. Entering, moving and dropping below
    // still work, because they do not ask canDrop again.
    handler.accepts = false;
    EXPECT_FALSE (layout->isInterestedInDragSource (dragAt (*layout, 1, 1)));

    // Enter, move, exit: the indicator is painted only while the drag is over the layout.
    juce::Image image (juce::Image::ARGB, 100, 100, true);
    juce::Graphics g (image);
    layout->itemDragEnter (dragAt (*layout, 5, 6));
    EXPECT_TRUE (layout->isDragOver());
    layout->itemDragMove (dragAt (*layout, 7, 8));
    EXPECT_EQ (layout->getLastDragPosition(), juce::Point<int> (7, 8));
    // The recording layout notes the position instead of drawing an indicator, so the list shows
    // how often and where one would be painted.
    layout->paintOverChildren (g);
    EXPECT_EQ (layout->indicatorPositions, (std::vector<juce::Point<int>> { { 7, 8 } }));
    layout->itemDragExit (dragAt (*layout, 9, 9));
    EXPECT_FALSE (layout->isDragOver());
    layout->paintOverChildren (g);
    // Still one entry, the one from before the exit: the second paint added nothing.
    EXPECT_EQ (layout->indicatorPositions.size(), 1u);

    // The base layout drops after its last widget.
    layout->itemDragEnter (dragAt (*layout, 5, 6));
    // The drop sees the keys held at release: Ctrl held, a copy.
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier);
    layout->itemDropped (dragAt (*layout, 3, 4));
    // The modifier keys are static in JUCE and would otherwise carry over into later tests.
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
    EXPECT_FALSE (layout->isDragOver());
    // The three calls are the accepted question, the refused one and the drop. The enter, move and
    // exit in between left no trace.
    ASSERT_EQ (handler.calls.size(), 3u);
    EXPECT_TRUE (handler.calls[2].drop);
    EXPECT_EQ (handler.calls[2].target, layout);
    EXPECT_EQ (handler.calls[2].neighbour, second);
    EXPECT_EQ (handler.calls[2].context, layout);
    EXPECT_EQ (handler.calls[2].numObjects, 1);
    EXPECT_EQ (handler.calls[2].kind, (int) DragDescription::copyKind);
    // A drop does not change the stored position.
    EXPECT_EQ (layout->getLastDragPosition(), juce::Point<int> (5, 6));

    // An empty layout drops at the front.
    layout->clearWidgets();
    // No enter comes before this drop; an editable layout passes it on all the same. The null
    // neighbour stands for the front of the list.
    layout->itemDropped (dragAt (*layout, 3, 4));
    ASSERT_EQ (handler.calls.size(), 4u);
    EXPECT_EQ (handler.calls[3].neighbour, nullptr);
}

TEST_F (LayoutVectorTest, LayoutVectorNotEditableRefusesEveryDrag)
{
    // This handler would accept everything, so each refusal below has to come from the layout
    // itself. The call list stays empty because the handler is not even asked.
    RecordingDropHandler handler;

    auto* layout = make<RecordingVectorLayout> ("RecordingVectorLayout");
    ASSERT_NE (layout, nullptr);
    layout->addWidget (block (StackLayout::vertical, 10), true);
    layout->setBounds (0, 0, 100, 100);
    layout->initialize();

    EXPECT_FALSE (layout->isInterestedInDragSource (dragAt (*layout, 1, 1)));
    layout->itemDragEnter (dragAt (*layout, 5, 6));
    EXPECT_FALSE (layout->isDragOver());

    juce::Image image (juce::Image::ARGB, 100, 100, true);
    juce::Graphics g (image);
    layout->paintOverChildren (g);
    EXPECT_TRUE (layout->indicatorPositions.empty());

    // Even a drop that arrives without a preceding show of interest is ignored.
    layout->itemDropped (dragAt (*layout, 5, 6));
    EXPECT_TRUE (handler.calls.empty());
}

TEST_F (LayoutVectorTest, LayoutStackDropNamesTheChildBeforeTheInsertionPoint)
{
    RecordingDropHandler handler;
    auto* stack = make<StackLayout> ("StackLayout");
    ASSERT_NE (stack, nullptr);
    stack->editable.setValue (true);
    auto* first = block (StackLayout::vertical, 20);
    auto* second = block (StackLayout::vertical, 20);
    fill (*stack, { first, second }, 100);

    const struct { int y; Widget* neighbour; } cases[] = { { 5, first }, { 25, first }, { 35, second }, { 20, nullptr } };

    for (const auto& c : cases)
    {
        // Emptied for each case, so that entry 0 belongs to the drop just made.
        handler.calls.clear();
        stack->itemDropped (dragAt (*stack, 10, c.y));
        ASSERT_EQ (handler.calls.size(), 1u) << c.y;
        EXPECT_EQ (handler.calls[0].neighbour, c.neighbour) << c.y;
    }
}

TEST_F (LayoutVectorTest, LayoutVectorListOperations)
{
    auto* layout = make<RecordingVectorLayout> ("RecordingVectorLayout");
    ASSERT_NE (layout, nullptr);
    // The layout is initialized while empty, so the widgets added below are attached as they enter
    // the list.
    layout->setBounds (0, 0, 100, 100);
    layout->initialize();

    // A plain component under the layout is no widget of the list and stays.
    juce::Component plain;
    layout->addAndMakeVisible (plain);

    auto* a = block (StackLayout::vertical, 10);
    auto* b = block (StackLayout::vertical, 10);
    auto* c = create<TestPanel> ("TestPanel");
    layout->insertWidget (1, a, true);          // beyond the end: ignored
    // None of the refused calls takes hold of the widget, so a can still be inserted properly
    // further down.
    layout->insertWidget (-1, a, true);
    layout->insertWidget (0, nullptr, true);
    EXPECT_EQ (layout->getNumWidgets(), 0);

    layout->insertWidgetAndNotify (0, a);
    // Inserting b at 0 pushes a to 1, and c goes to the end: the list reads b, a, c. The
    // notifications come in the order of the calls instead, a, b, c.
    layout->insertWidgetAndNotify (0, b);
    layout->addWidgetAndNotify (c);
    ASSERT_EQ (layout->getNumWidgets(), 3);
    EXPECT_EQ (layout->getWidget (0), b);
    EXPECT_EQ (layout->getWidget (1), a);
    EXPECT_EQ (layout->added, (std::vector<Widget*> { a, b, c }));
    // Three widgets and the plain component. The count of child components is thus one higher than
    // the count of widgets throughout.
    EXPECT_EQ (layout->getNumChildComponents(), 4);
    EXPECT_TRUE (a->isInitialized());

    // A widget put into the list directly is attached too.
    auto* d = block (StackLayout::vertical, 10);
    layout->widgets.insert (3, d, true);
    EXPECT_EQ (d->getParentComponent(), layout);
    EXPECT_EQ (layout->getNumChildComponents(), 5);

    // Classes match exactly.
    EXPECT_EQ (layout->findWidgetIndexOfClass (zek::findClass ("StackTestBlock")), 0);
    EXPECT_EQ (layout->findWidgetOfClass (zek::findClass ("TestPanel")), c);
    EXPECT_FALSE (layout->hasWidgetOfClass (zek::findClass ("CompositeWidget")));
    // A null class matches no widget, which lets a caller pass on the result of a failed class
    // look-up.
    EXPECT_FALSE (layout->hasWidgetOfClass (nullptr));

    // Leaving the list without notification still takes the component out.
    a->addReference();
    layout->removeWidget (*a, false);
    EXPECT_EQ (layout->getNumWidgets(), 3);
    EXPECT_EQ (a->getParentComponent(), nullptr);
    EXPECT_FALSE (a->isInitialized());
    a->releaseReference();

    // A stranger is ignored.
    auto* stranger = make<StackTestBlock> ("StackTestBlock");
    layout->removeWidget (*stranger, true);
    EXPECT_EQ (layout->getNumWidgets(), 3);
    EXPECT_EQ (plain.getParentComponent(), layout);

    // Clearing deinitializes every widget first.
    b->addReference();
    layout->clearWidgets (false);
    EXPECT_EQ (layout->getNumWidgets(), 0);
    EXPECT_FALSE (b->isInitialized());
    // Only the plain component is left, which shows that clearing goes by the widget list and not
    // by the child components.
    EXPECT_EQ (layout->getNumChildComponents(), 1);
    EXPECT_EQ (plain.getParentComponent(), layout);
    b->releaseReference();
    // The plain component is a local that ends with this test, and clearing the widgets does not
    // take it out.
    layout->removeChildComponent (&plain);
}

TEST_F (LayoutVectorTest, LayoutVectorFindsEnclosingLayoutsAndValueWidgets)
{
    auto* layout = make<RecordingVectorLayout> ("RecordingVectorLayout");
    ASSERT_NE (layout, nullptr);
    auto* panel = create<TestPanel> ("TestPanel");
    auto* inner = block (StackLayout::vertical, 10);
    panel->first.set (inner, true);
    layout->addWidget (panel, true);

    // The second argument limits how many levels up the search goes, and -1 lifts the limit. The
    // layout is one level above panel and two above inner, so limits of 0 and 1 are each one
    // short.
    EXPECT_EQ (VectorLayout::findEnclosingVectorLayout (*panel, -1), layout);
    EXPECT_EQ (VectorLayout::findEnclosingVectorLayout (*inner, -1), layout);
    EXPECT_EQ (VectorLayout::findEnclosingVectorLayout (*panel, 0), nullptr);
    EXPECT_EQ (VectorLayout::findEnclosingVectorLayout (*inner, 1), nullptr);
    // The search starts above the given widget: a layout does not count as its own enclosing
    // layout.
    EXPECT_EQ (VectorLayout::findEnclosingVectorLayout (*layout, -1), nullptr);

    auto* target = make<StackTestBlock> ("StackTestBlock");
    auto* other = make<StackTestBlock> ("StackTestBlock");
    auto* empty = new ObjectValueWidget();
    auto* showing = new ObjectValueWidget (target);
    // The value widget without a target comes first in the list, so the search has to pass over it
    // to reach the one that shows the target.
    layout->addWidget (empty, true);
    layout->addWidget (showing, true);
    EXPECT_EQ (layout->findValueWidgetWithTarget (*target), showing);
    EXPECT_EQ (layout->findValueWidgetWithTarget (*other), nullptr);
}

//==============================================================================
TEST_F (LayoutVectorTest, LayoutDecoratorMeasuresItsContentThroughItsOptions)
{
    auto* decorator = make<DecoratorLayout> ("DecoratorLayout");
    ASSERT_NE (decorator, nullptr);
    int width = 0, height = 0;
    decorator->computeDefaultSize (width, height);
    // Without content the decorator falls back to 100 x 100.
    EXPECT_EQ (juce::Point<int> (width, height), juce::Point<int> (100, 100));

    std::vector<Widget*> children;
    decorator->getChildWidgets (children);
    EXPECT_TRUE (children.empty());

    auto* content = block (StackLayout::vertical, 30);
    content->width = 40;
    content->layoutOptions.leftMargin.setValue (5.0);
    decorator->content.set (content, true);
    decorator->computeDefaultSize (width, height);
    // The left margin from the content's layout options is added to its width, 40 + 5 = 45; the
    // height of 30 has no margin to add.
    EXPECT_EQ (juce::Point<int> (width, height), juce::Point<int> (45, 30));

    // Hidden content is not treated like missing content: the size becomes 0 x 0, not the 100 x
    // 100 fallback. Both variables still hold 45 and 30 here, so the zeros must really be written.
    content->setVisible (false);
    decorator->computeDefaultSize (width, height);
    EXPECT_EQ (juce::Point<int> (width, height), juce::Point<int> (0, 0));
}

TEST_F (LayoutVectorTest, LayoutCompositeAttachesItsChildrenOnce)
{
    auto* panel = make<TestPanel> ("TestPanel");
    auto* elsewhere = make<TestPanel> ("TestPanel");
    ASSERT_NE (panel, nullptr);
    ASSERT_NE (elsewhere, nullptr);

    auto* first = block (StackLayout::vertical, 10);
    auto* second = block (StackLayout::vertical, 10);
    panel->first.set (first, true);
    // One child sits in a single pointer and the other in a list, so attaching has to cover both
    // kinds of member.
    panel->items.insert (0, second, true);

    // The second child's component sits under another component first: it moves.
    elsewhere->addChildComponent (second);
    panel->attachChildWidgets();
    EXPECT_EQ (first->getParentComponent(), panel);
    EXPECT_EQ (second->getParentComponent(), panel);
    EXPECT_EQ (elsewhere->getNumChildComponents(), 0);
    EXPECT_TRUE (second->isInitialized());

    // Twice changes nothing: the order stays.
    first->toFront (false);
    const auto order = panel->getChildren();
    panel->attachChildWidgets();
    EXPECT_EQ (panel->getChildren(), order);
    EXPECT_EQ (panel->getNumChildComponents(), 2);
}

} // namespace
} // namespace flox::test
