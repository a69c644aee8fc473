/*
 * Checks two decorators: a slot that holds one content widget and keeps it out of exported state,
 * and an overlay that lays a second widget over its content. The tests first compare declared
 * variables and menu order, then measure unbuilt layouts, then build them and swap their widgets
 * while they are live. A swap must initialize the new widget, give it the full area, release the
 * old component and leave defaultSizeChangedTrigger pending. Widgets that are examined after being
 * replaced are held by an extra reference for that time.
 */
#include "Flox/Core/DecoratorLayout.h"
#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Core/SizeDependency.h"
#include "Flox/Core/Tests/WidgetTestSupport.h"
#include "Flox/Layout/WidgetOverlay.h"
#include "Flox/Layout/WidgetSlot.h"
#include "Zek/Core/ObjectExporter.h"
#include "Zek/Network/Tests/DeclarationsTestSupport.h"

namespace flox::test
{
namespace
{

using LayoutSlotAndOverlayTest = WidgetTest;

/** A test panel whose height follows its width (half of it). */
class HalfHeightTestPanel : public TestPanel
{
public:
    // Announces that the height has to be asked for through getDependentSize(), with the width as
    // its argument.
    int getSizeDependency() override            { return SizeDependency::heightDependsOnWidth; }
    // Integer division rounds down, so an odd width loses half a pixel: 205 gives 102.
    int getDependentSize (int width) override   { return width / 2; }
};

/** A test panel of a fixed default size. */
TestPanel* makeSizedPanel (int width, int height)
{
    // The result is a bare pointer; the tests pass it straight on to a content or overlay
    // variable, which is an OwnedPointer.
    auto* panel = dynamic_cast<TestPanel*> (createWidgetByClassName ("TestPanel", nullptr));
    // Fixing both sizes in the layout options makes the default size known to the tests, whatever
    // the panel would measure by itself.
    panel->layoutOptions.setFixedWidth (width);
    panel->layoutOptions.setFixedHeight (height);
    return panel;
}

// Reads the component's bounds within its parent, so it shows what the layout really applied once
// it is built.
juce::Rectangle<int> boundsOf (Widget& widget)
{
    return widget.getComponent()->getBounds();
}

// Compares the declared variables of both classes, by name and type, and their places among the
// layouts on offer.
TEST_F (LayoutSlotAndOverlayTest, LayoutSlotAndOverlayAreDecoratorsTheLookAndFeelOffers)
{
    const std::vector<std::pair<const char*, const char*>> decorator =
    {
        { "background", "OwnedPointer(WidgetBackground)" }, { "layoutOptions", "LayoutOptions" },
        { "caption", "String" }, { "identifier", "String" }, { "bounds", "PixelRectangle" },
        { "visibility", "ActivationState" }, { "defaultSizeChangedTrigger", "AsyncTrigger" },
        { "documentationClass", "ClassObject" }, { "paintRectangleWhenFocused", "Boolean" },
        { "content", "OwnedPointer(Widget)" },
    };
    // The overlay declares the decorator's variables followed by one of its own, so the shared
    // list is copied and extended.
    auto overlay = decorator;
    overlay.emplace_back ("overlay", "OwnedPointer(Widget)");

    zek::declarationstest::expectDeclaration ({ "WidgetSlot", "DecoratorLayout", false, decorator });
    zek::declarationstest::expectDeclaration ({ "WidgetOverlay", "DecoratorLayout", false, overlay });

    // The slot heads the layout menu; the overlay comes after the label layout.
    FloxLookAndFeel lookAndFeel;
    juce::StringArray layouts;
    for (auto* cls : lookAndFeel.getLayoutClasses())
        layouts.add (cls->getClassExpressionText());

    EXPECT_EQ (layouts.indexOf ("WidgetSlot"), 0);
    // A missing name has index -1, which is greater than no other index, so the check also fails
    // when the overlay is not offered at all.
    EXPECT_GT (layouts.indexOf ("WidgetOverlay"), layouts.indexOf ("LabelLayout"));
}

// The slot keeps its content out of both the exported state and the editors. A plain decorator
// with similar content serves as the counterexample that shows the exporter would otherwise write
// it.
TEST_F (LayoutSlotAndOverlayTest, LayoutSlotContentIsNeitherExportedNorShown)
{
    auto* slot = make<WidgetSlot> ("WidgetSlot");
    ASSERT_NE (slot, nullptr);
    auto* editor = create<TestPanel> ("TestPanel");
    editor->caption.setValue ("Editor");
    slot->content.set (editor, true);
    slot->caption.setValue ("Slot");

    // A plain decorator with the same content writes it: the slot, under every flag, does not.
    zek::OwnedPointer<Widget> decoratorHolder (new DecoratorLayout());
    auto& decorator = dynamic_cast<DecoratorLayout&> (*decoratorHolder.get());
    decorator.content.set (create<TestPanel> ("TestPanel"), true);
    // Without this check, a missing content in the slot's state could simply mean that the
    // exporter skips such variables for every decorator.
    ASSERT_NE (zek::StateObjectExporter::objectToState (decorator, 0, true)->findVariableValue ("content"), nullptr);

    // Exports once plainly and once under each of two flags, since a flag that widens the export
    // must not bring the content back.
    for (const auto flags : { 0u, (juce::uint32) zek::ObjectExporter::omitDefaultValues,
                              (juce::uint32) zek::ObjectExporter::exportReadOnlyVariables })
    {
        SCOPED_TRACE ((int) flags);
        const auto state = zek::StateObjectExporter::objectToState (*slot, flags, true);
        ASSERT_NE (state, nullptr);
        EXPECT_EQ (state->findVariableValue ("content"), nullptr);
        // The caption has to be there, which shows that the state was filled and that leaving out
        // the content is selective.
        ASSERT_NE (state->findVariableValue ("caption"), nullptr);
        EXPECT_EQ (state->findVariableValue ("caption")->getString(), "Slot");
        // Searches the whole text for the content's caption, so that it is also caught under some
        // other variable's name.
        EXPECT_FALSE (state->toText().contains ("Editor"));
    }

    // Editors do not show it; the other variables keep their own visibility.
    EXPECT_FALSE (slot->content.isVisible());
    EXPECT_TRUE (slot->caption.isVisible());
    // The hiding belongs to the slot's own variable; the same variable in a plain decorator stays
    // visible.
    EXPECT_TRUE (decorator.content.isVisible());
}

// Asks an unbuilt slot for its sizes in three conditions: empty, with content, and with hidden
// content. The first and last must both give zero.
TEST_F (LayoutSlotAndOverlayTest, LayoutSlotMeasuresAsItsContent)
{
    auto* slot = make<WidgetSlot> ("WidgetSlot");
    ASSERT_NE (slot, nullptr);

    // Empty: nothing to measure.
    int width = -1, height = -1;
    slot->computeDefaultSize (width, height);
    EXPECT_EQ (width, 0);
    EXPECT_EQ (height, 0);
    EXPECT_EQ (slot->getSizeDependency(), SizeDependency::noSizeDependency);
    EXPECT_EQ (slot->getDependentSize (200), 0);

    // The content's default size with its margins, its dependency and dependent size.
    auto* content = new HalfHeightTestPanel();
    // The default width of 70 and the left margin of 5 add up to the 75 expected below.
    content->defaultWidth = 70;
    content->layoutOptions.leftMargin.setValue (5);
    slot->content.set (content, true);
    slot->computeDefaultSize (width, height);
    EXPECT_EQ (width, 75);
    // The height is not the 35 that halving the width of 70 would give: default size and dependent
    // size are separate questions to the content.
    EXPECT_EQ (height, 100);
    EXPECT_EQ (slot->getSizeDependency(), SizeDependency::heightDependsOnWidth);
    EXPECT_EQ (slot->getDependentSize (205), content->layoutOptions.getDependentSize (205));
    // 205 / 2 rounds down to 102. The margin of 5 is not taken off the width first, which would
    // give 200 / 2 = 100.
    EXPECT_EQ (slot->getDependentSize (205), 102);

    // A hidden content takes no room.
    content->setVisible (false);
    // The content is still in the slot, so visibility alone takes its size away, margin included.
    slot->computeDefaultSize (width, height);
    EXPECT_EQ (width, 0);
    EXPECT_EQ (height, 0);
}

// Follows a built slot through replacing, resizing and emptying its content.
TEST_F (LayoutSlotAndOverlayTest, LayoutSlotContentFillsItAndIsReplacedWhileBuilt)
{
    auto* slot = make<WidgetSlot> ("WidgetSlot");
    ASSERT_NE (slot, nullptr);
    auto* first = create<TestPanel> ("TestPanel");
    slot->content.set (first, true);
    slot->setBounds (0, 0, 200, 60);
    slot->initialize();

    EXPECT_TRUE (first->isInitialized());
    // Building the slot initializes the content, makes it a child component and stretches it over
    // the slot's 200 x 60.
    EXPECT_EQ (first->getParentComponent(), slot);
    EXPECT_EQ (boundsOf (*first), juce::Rectangle<int> (0, 0, 200, 60));

    // Clicks go through the slot to its children.
    bool self = true, children = false;
    slot->getInterceptsMouseClicks (self, children);
    // The starting values are the opposite of the expected ones, so both must have been written by
    // the call.
    EXPECT_FALSE (self);
    EXPECT_TRUE (children);

    // A new content comes in at once, the previous one (kept alive elsewhere) leaves, and the
    // slot's parent hears of the new size.
    slot->defaultSizeChangedTrigger.perform (zek::Notify::no);
    // Performing the trigger without notification cleared it, so a pending trigger further down
    // can come only from the new content.
    ASSERT_FALSE (slot->defaultSizeChangedTrigger.isPending());
    // The slot gives up its hold on the old content when a new one is set. The extra reference
    // keeps the object alive so that its parent can still be checked.
    first->addReference();
    auto* second = create<TestPanel> ("TestPanel");
    slot->content.set (second, true);

    EXPECT_TRUE (second->isInitialized());
    EXPECT_EQ (second->getParentComponent(), slot);
    // The slot's bounds were not set again, so replacing the content has to lay out the new one by
    // itself.
    EXPECT_EQ (boundsOf (*second), juce::Rectangle<int> (0, 0, 200, 60));
    EXPECT_EQ (first->getParentComponent(), nullptr);
    EXPECT_EQ (slot->getNumChildComponents(), 1);
    EXPECT_TRUE (slot->defaultSizeChangedTrigger.isPending());
    // Gives back the extra reference once the last check on the old content is done.
    first->releaseReference (true);

    // Resizing the slot resizes the content; a child's size change is passed on.
    slot->setBounds (0, 0, 120, 40);
    EXPECT_EQ (boundsOf (*second), juce::Rectangle<int> (0, 0, 120, 40));
    slot->defaultSizeChangedTrigger.perform (zek::Notify::no);
    // The callback is called directly, so this checks the slot's forwarding without changing the
    // child's size.
    slot->childDefaultSizeChangedCallback (*second);
    EXPECT_TRUE (slot->defaultSizeChangedTrigger.isPending());

    // Emptied while built: nothing is left in the component.
    slot->content.set (nullptr, true);
    EXPECT_EQ (slot->getNumChildComponents(), 0);
}

// Takes width and height separately, so the result may combine the width of one widget with the
// height of the other.
TEST_F (LayoutSlotAndOverlayTest, LayoutOverlayMeasuresAsTheLargerOfItsTwoWidgets)
{
    struct Case { juce::Point<int> content, overlay; int width, height; };   // (0, 0): no widget
    // In the second case the content is 16 x 120 and the overlay 100 x 20, which gives 100 x 120,
    // a size neither of them has. The last case has no widget and measures 0 x 0.
    const Case cases[] =
    {
        { { 100, 20 }, { 16, 16 },  100, 20 },
        { { 16, 120 }, { 100, 20 }, 100, 120 },
        { {},          { 16, 16 },  16, 16 },
        { { 100, 20 }, {},          100, 20 },
        { {},          {},          0, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.content.toString() + " under " + c.overlay.toString());
        auto* layout = make<WidgetOverlay> ("WidgetOverlay");
        ASSERT_NE (layout, nullptr);

        // A point at the origin leaves the variable unset, which tests a missing widget and not
        // one of size zero.
        if (! c.content.isOrigin())
            layout->content.set (makeSizedPanel (c.content.x, c.content.y), true);

        if (! c.overlay.isOrigin())
            layout->overlay.set (makeSizedPanel (c.overlay.x, c.overlay.y), true);

        int width = -1, height = -1;
        layout->computeDefaultSize (width, height);
        EXPECT_EQ (width, c.width);
        EXPECT_EQ (height, c.height);
    }
}

// Checks stacking order and area, first for the initial pair, then after each of the two widgets
// is replaced on the built layout.
TEST_F (LayoutSlotAndOverlayTest, LayoutOverlayLiesOnTopOfTheContentAndBothFillIt)
{
    auto* content = makeSizedPanel (100, 20);
    auto* icon = makeSizedPanel (16, 16);
    auto* layout = make<WidgetOverlay> ("WidgetOverlay");
    ASSERT_NE (layout, nullptr);
    layout->content.set (content, true);
    layout->overlay.set (icon, true);

    std::vector<Widget*> children;
    layout->getChildWidgets (children);
    // The content comes before the overlay in the list of children, matching their order from back
    // to front.
    EXPECT_EQ (children, (std::vector<Widget*> { content, icon }));

    layout->setBounds (0, 0, 100, 20);
    layout->initialize();
    EXPECT_EQ (boundsOf (*content), juce::Rectangle<int> (0, 0, 100, 20));
    // The overlay's own size is 16 x 16, but it gets the full 100 x 20; its size counts for
    // measuring, not for placing.
    EXPECT_EQ (boundsOf (*icon), juce::Rectangle<int> (0, 0, 100, 20));
    EXPECT_TRUE (icon->isAlwaysOnTop());
    // In JUCE a child with a higher index is drawn later and so lies in front.
    EXPECT_LT (layout->getIndexOfChildComponent (content), layout->getIndexOfChildComponent (icon));

    // A content put in later still goes under the overlay, and takes the whole area; the previous
    // one, kept alive elsewhere, leaves the component.
    content->addReference();
    // Added after the overlay, the replacement would come last by order of arrival. JUCE keeps
    // always-on-top children above the others, so it has to end up at index 0.
    auto* replacement = create<TestPanel> ("TestPanel");
    layout->content.set (replacement, true);
    EXPECT_EQ (content->getParentComponent(), nullptr);
    // Leaving the layout also takes the old content down; it is not just detached from its parent.
    EXPECT_FALSE (content->isInitialized());
    content->releaseReference (true);
    ASSERT_EQ (layout->getNumChildComponents(), 2);
    EXPECT_EQ (layout->getChildComponent (0), replacement);
    EXPECT_EQ (layout->getChildComponent (1), icon);
    EXPECT_EQ (boundsOf (*replacement), juce::Rectangle<int> (0, 0, 100, 20));

    // A new overlay replaces the old one on top.
    auto* badge = create<TestPanel> ("TestPanel");
    layout->overlay.set (badge, true);
    ASSERT_EQ (layout->getNumChildComponents(), 2);
    EXPECT_EQ (layout->getChildComponent (1), badge);
    // The new overlay must get the always-on-top mark too, or a content set later could cover it.
    EXPECT_TRUE (badge->isAlwaysOnTop());
    EXPECT_EQ (boundsOf (*badge), juce::Rectangle<int> (0, 0, 100, 20));

    // Only the two children's size changes are passed on.
    auto* stranger = make<TestPanel> ("TestPanel");
    layout->defaultSizeChangedTrigger.perform (zek::Notify::no);
    // The stranger is in neither variable, so its report must leave the trigger as it was.
    layout->childDefaultSizeChangedCallback (*stranger);
    EXPECT_FALSE (layout->defaultSizeChangedTrigger.isPending());
    layout->childDefaultSizeChangedCallback (*badge);
    EXPECT_TRUE (layout->defaultSizeChangedTrigger.isPending());
    // Clears the overlay's news, so that the content's report is judged by itself.
    layout->defaultSizeChangedTrigger.perform (zek::Notify::no);
    layout->childDefaultSizeChangedCallback (*replacement);
    EXPECT_TRUE (layout->defaultSizeChangedTrigger.isPending());

    // Taken down, it lets both components go.
    layout->deinitialize();
    EXPECT_EQ (layout->getNumChildComponents(), 0);
    // Taking the layout down ends the components' use, not the widgets' lives: content and overlay
    // still hold both, so the pointers can be read here.
    EXPECT_FALSE (replacement->isInitialized());
    EXPECT_FALSE (badge->isInitialized());
}

} // namespace
} // namespace flox::test
