#include "Flox/Core/Tests/WidgetTestSupport.h"

namespace flox::test
{

namespace
{
    /** A desktop window that is a drag-and-drop container, holding a drag source panel with one
        draggable child, which holds a draggable grandchild. */
    struct DragWindow : public juce::Component,
                        public juce::DragAndDropContainer,
                        public juce::DragAndDropTarget
    {
        DragWindow()
        {
            setBounds (100, 100, 300, 300);
            addToDesktop (0);
            setVisible (true);
        }

        ~DragWindow() override
        {
            removeAllChildren();
            removeFromDesktop();
        }

        bool isInterestedInDragSource (const SourceDetails&) override   { return true; }

        void itemDropped (const SourceDetails& details) override
        {
            if (auto* d = dynamic_cast<TestDragSourcePanel::Description*> (details.description.getObject()))
                dropped.add (d->text);
        }

        /** Lets the drag image finish its animation, so that nothing of the drag outlives the test. */
        void waitForTheDragToEnd()
        {
            for (int i = 0; i < 100 && (isDragAndDropActive() || juce::Desktop::getInstance().getAnimator().isAnimating()); ++i)
                juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        }

        juce::StringArray dropped;

        /** Drives the real mouse source through the window's peer, as the display would. */
        void mouse (juce::Point<float> position, bool buttonDown)
        {
            auto* peer = getPeer();
            ASSERT_NE (peer, nullptr);
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position,
                                    buttonDown ? juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier) : juce::ModifierKeys(),
                                    juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                    juce::Time::currentTimeMillis());
        }
    };

    juce::MouseEvent syntheticDrag (juce::Component& component, bool moved)
    {
        const juce::Point<float> down (5.0f, 5.0f);
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), moved ? down + juce::Point<float> (20.0f, 0.0f) : down,
                                 juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                                 juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                 0.0f, 0.0f, 0.0f, &component, &component, juce::Time::getCurrentTime(),
                                 down, juce::Time::getCurrentTime(), 1, moved);
    }
}

class WidgetDragTest : public WidgetTest
{
protected:
    WidgetDragTest()
    {
        source = make<TestDragSourcePanel> ("TestDragSourcePanel");
        child = create<TestDraggablePanel> ("TestDraggablePanel");
        grandChild = create<TestDraggablePanel> ("TestDraggablePanel");
        child->caption.setValue ("child");
        grandChild->caption.setValue ("grandchild");
        source->first.set (child, true);
        child->first.set (grandChild, true);
        source->initialize();

        window.addAndMakeVisible (source);
        source->juce::Component::setBounds (0, 0, 300, 300);
        child->juce::Component::setBounds (20, 20, 200, 200);
        grandChild->juce::Component::setBounds (20, 20, 100, 100);
    }

    ~WidgetDragTest() override
    {
        window.removeChildComponent (source);
    }

    DragWindow window;
    TestDragSourcePanel* source = nullptr;
    TestDraggablePanel* child = nullptr;
    TestDraggablePanel* grandChild = nullptr;
};

TEST_F (WidgetDragTest, CoreWidgetDraggingAGrandchildDragsTheSourcesChild)
{
    // Press on the grandchild (window 40..140) and move with the button held.
    window.mouse ({ 60.0f, 60.0f }, true);
    window.mouse ({ 70.0f, 65.0f }, true);
    window.mouse ({ 90.0f, 80.0f }, true);

    ASSERT_EQ (source->askedFor.size(), 1u);
    EXPECT_EQ (source->askedFor[0], child);
    ASSERT_TRUE (window.isDragAndDropActive());

    auto* description = dynamic_cast<TestDragSourcePanel::Description*> (window.getCurrentDragDescription().getObject());
    ASSERT_NE (description, nullptr);
    EXPECT_EQ (description->text, "child");

    // Further moves while it drags start nothing new.
    window.mouse ({ 100.0f, 90.0f }, true);
    EXPECT_EQ (source->askedFor.size(), 1u);

    window.mouse ({ 100.0f, 90.0f }, false);
    window.waitForTheDragToEnd();
    EXPECT_FALSE (window.isDragAndDropActive());
    EXPECT_EQ (window.dropped, juce::StringArray ("child"));
}

TEST_F (WidgetDragTest, CoreWidgetDragsThatDoNotStart)
{
    // The mouse has not moved since the button went down: the source is not asked.
    grandChild->startDragging (syntheticDrag (*grandChild, false));
    EXPECT_TRUE (source->askedFor.empty());

    // The source refuses the child: nothing is dragged.
    child->caption.setValue ("fixed");
    window.mouse ({ 60.0f, 60.0f }, true);
    window.mouse ({ 90.0f, 80.0f }, true);
    ASSERT_EQ (source->askedFor.size(), 1u);
    EXPECT_FALSE (window.isDragAndDropActive());
    window.mouse ({ 90.0f, 80.0f }, false);

    // The source itself has no drag source above it.
    source->askedFor.clear();
    source->startDragging (syntheticDrag (*source, true));
    EXPECT_TRUE (source->askedFor.empty());

    // A drag source outside any drag-and-drop container is not asked.
    auto* loose = make<TestDragSourcePanel> ("TestDragSourcePanel");
    auto* looseChild = create<TestDraggablePanel> ("TestDraggablePanel");
    loose->first.set (looseChild, true);
    loose->initialize();
    looseChild->startDragging (syntheticDrag (*looseChild, true));
    EXPECT_TRUE (loose->askedFor.empty());
}

} // namespace flox::test
