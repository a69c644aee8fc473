// The layout options of real widgets: the parent's size, placing the component inside the bounds,
// and telling the widget's parent when an option changes its default size.

#include "Flox/Core/Tests/WidgetTestSupport.h"

#include "Flox/Core/LegacyWidget.h"

namespace flox::test
{
namespace
{

/** A legacy widget with a chosen natural size and size dependency, counting its resized() calls. */
class SizedTestWidget : public LegacyWidget
{
public:
    void computeDefaultSize (int& width, int& height) override
    {
        width = naturalWidth;
        height = naturalHeight;
    }

    int getSizeDependency() override                { return dependency; }
    int getDependentSize (int other) override       { return other / 2; }
    void resized() override                         { ++numResized; }

    int naturalWidth = 50;
    int naturalHeight = 20;
    int dependency = SizeDependency::noSizeDependency;
    int numResized = 0;
};

class SizedTestWidgetClass : public zek::CppClassOf<SizedTestWidget, SizedTestWidgetClass>
{
public:
    SizedTestWidgetClass() : CppClassOf ({ "LegacyWidget", false }) {}
};

class LayoutTestLibrary : public zek::Library
{
public:
    LayoutTestLibrary()             { addRegistrations (rows); }
    ~LayoutTestLibrary() override   { removeRegistrations (rows); }
    juce::String getLibraryName() const override    { return "LayoutTests"; }

private:
    static inline const zek::LibraryRegistration rows[] =
    {
        zek::registerClass<SizedTestWidgetClass> ("SizedTestWidget"),
    };
};

/** Enables a limit with the given value, both notified. */
void setOption (zek::Option<zek::PositiveReal>& option, double value)
{
    option.getTypedValue()->setValue (value);
    option.enabled.setValue (true);
}

/** A panel of 400 x 300 holding one sized widget in "first", both initialized. */
class FloxLayoutOptionsWidgetTest : public WidgetTest
{
protected:
    FloxLayoutOptionsWidgetTest()
    {
        zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<LayoutTestLibrary>());

        panel = make<TestPanel> ("TestPanel");
        child = create<SizedTestWidget> ("SizedTestWidget");
        panel->first.set (child, true);
        panel->setBounds (0, 0, 400, 300);
        panel->initialize();
    }

    ~FloxLayoutOptionsWidgetTest() override
    {
        holders.clear();

        if (auto* topLevel = zek::TopLevelLibrary::getInstanceWithoutCreating())
        {
            topLevel->resetDefaultObjects();
            topLevel->removeLibrary ("LayoutTests");
        }
    }

    TestPanel* panel = nullptr;
    SizedTestWidget* child = nullptr;
};

TEST_F (FloxLayoutOptionsWidgetTest, TheParentSizeIsTheNearestWidgetComponentElse100By100)
{
    int width = 0, height = 0;
    child->layoutOptions.getParentSize (width, height);
    EXPECT_EQ (width, 400);
    EXPECT_EQ (height, 300);

    // Held in a vector of the panel: the vector is no widget, the panel above it is.
    auto* listed = create<SizedTestWidget> ("SizedTestWidget");
    panel->items.append (listed, true);
    listed->layoutOptions.getParentSize (width, height);
    EXPECT_EQ (width, 400);
    EXPECT_EQ (height, 300);

    // No widget above.
    auto* alone = make<SizedTestWidget> ("SizedTestWidget");
    alone->layoutOptions.getParentSize (width, height);
    EXPECT_EQ (width, 100);
    EXPECT_EQ (height, 100);

    // A widget above without a component yet (a window not opened).
    auto* window = make<TestNewWidget> ("TestNewWidget");
    auto* inWindow = create<SizedTestWidget> ("SizedTestWidget");
    inWindow->setParent (window);
    inWindow->layoutOptions.getParentSize (width, height);
    inWindow->setParent (nullptr);
    inWindow->destroy();
    EXPECT_EQ (width, 100);
    EXPECT_EQ (height, 100);
}

TEST_F (FloxLayoutOptionsWidgetTest, DefaultSizeOfAWidgetInItsParent)
{
    auto& options = child->layoutOptions;
    int width = 0, height = 0;

    options.getDefaultSize (width, height);
    EXPECT_EQ (width, 50);
    EXPECT_EQ (height, 20);

    // Percent margins of 10 on a parent 400 wide give 20 pixels on each side.
    options.marginsUnit.setValue (UICoordinatesUnit::percent);
    options.leftMargin.setValue (10);
    options.rightMargin.setValue (10);
    options.getDefaultSize (width, height);
    EXPECT_EQ (width, 90);
    EXPECT_EQ (height, 20);

    // A percent maximum of 0.5 against the parent's 400 gives 200 pixels.
    child->naturalWidth = 350;
    options.sizeConstraintsUnit.setValue (UICoordinatesUnit::percent);
    setOption (options.maxWidth, 0.5);
    options.getDefaultSize (width, height);
    EXPECT_EQ (width, 200);

    // Hidden: nothing, whatever the margins and limits.
    setOption (options.minHeight, 0.5);
    child->setVisible (false);
    options.getDefaultSize (width, height);
    EXPECT_EQ (width, 0);
    EXPECT_EQ (height, 0);
}

TEST_F (FloxLayoutOptionsWidgetTest, TheWidgetsOwnDependencyUnlessADimensionIsFixed)
{
    auto& options = child->layoutOptions;
    child->dependency = SizeDependency::heightDependsOnWidth;
    EXPECT_EQ (options.getSizeDependency(), SizeDependency::heightDependsOnWidth);

    options.topMargin.setValue (3);
    options.bottomMargin.setValue (5);
    EXPECT_EQ (options.getDependentSize (200), 108);

    int width = 0, height = 0;
    options.getSizeInArea (300, 100, width, height);
    EXPECT_EQ (width, 50);
    EXPECT_EQ (height, 25 + 8);

    options.setFixedWidth (150);
    EXPECT_EQ (options.getSizeDependency(), SizeDependency::noSizeDependency);
}

TEST_F (FloxLayoutOptionsWidgetTest, TheComponentIsPlacedInsideTheBoundsAsTheOptionsChange)
{
    auto& options = child->layoutOptions;
    child->setBounds (10, 20, 100, 60);
    EXPECT_EQ (child->getBounds(), juce::Rectangle<int> (10, 20, 100, 60));

    // Each option applies at once.
    options.horizontalAlignment.setValue (Alignment::center);
    EXPECT_EQ (child->getBounds(), juce::Rectangle<int> (35, 20, 50, 60));
    EXPECT_EQ (child->getComponentOffsetX(), 25);

    options.verticalAlignment.setValue (Alignment::end);
    EXPECT_EQ (child->getBounds(), juce::Rectangle<int> (35, 60, 50, 20));

    options.marginsLink.setValue (zek::FrameSidesLink::all);
    options.leftMargin.setValue (4);
    EXPECT_EQ (child->getBounds(), juce::Rectangle<int> (35, 56, 50, 20));

    // The bounds keep their own numbers: the component is placed inside them.
    EXPECT_EQ (child->getBoundsX(), 10);
    EXPECT_EQ (child->getBoundsWidth(), 100);

    // Forcing runs resized() also when the size stays; otherwise only a new size does.
    const auto before = child->numResized;
    options.apply (false);
    EXPECT_EQ (child->numResized, before);
    options.apply (true);
    EXPECT_EQ (child->numResized, before + 1);
    child->setBounds (10, 20, 100, 61);
    EXPECT_EQ (child->numResized, before + 1);     // the component's size did not change
    options.horizontalAlignment.setValue (Alignment::stretch);
    EXPECT_EQ (child->numResized, before + 2);
    EXPECT_EQ (child->getBounds(), juce::Rectangle<int> (14, 57, 92, 20));
}

TEST_F (FloxLayoutOptionsWidgetTest, AnInitializedWidgetTellsItsParentWhenAnOptionChanges)
{
    auto& trigger = child->defaultSizeChangedTrigger;
    ASSERT_TRUE (child->isInitialized());
    ASSERT_FALSE (trigger.isPending());

    struct Edit { const char* what; std::function<void()> apply; };

    const Edit edits[] =
    {
        { "a margin",         [&] { child->layoutOptions.topMargin.setValue (2); } },
        { "an alignment",     [&] { child->layoutOptions.verticalAlignment.setValue (Alignment::origin); } },
        { "a stretch flag",   [&] { child->layoutOptions.stretchInParentVertical.setValue (true); } },
        { "a unit",           [&] { child->layoutOptions.sizeConstraintsUnit.setValue (UICoordinatesUnit::percent); } },
        { "a limit's switch", [&] { child->layoutOptions.minWidth.enabled.setValue (true); } },
        { "a limit's value",  [&] { child->layoutOptions.minWidth.getTypedValue()->setValue (0.2); } },
        { "a fixed height",   [&] { child->layoutOptions.setFixedHeight (30); } },
    };

    for (auto& edit : edits)
    {
        edit.apply();
        EXPECT_TRUE (trigger.isPending()) << edit.what;

        panel->childrenWithNewDefaultSize.clear();
        trigger.perform (zek::Notify::yes);
        ASSERT_EQ (panel->childrenWithNewDefaultSize.size(), 1u) << edit.what;
        EXPECT_EQ (panel->childrenWithNewDefaultSize[0], child) << edit.what;
    }

    // A widget that is not initialized keeps quiet.
    auto* alone = make<SizedTestWidget> ("SizedTestWidget");
    alone->layoutOptions.leftMargin.setValue (5);
    EXPECT_FALSE (alone->defaultSizeChangedTrigger.isPending());
}

} // namespace
} // namespace flox::test
