/*
 * Checks a layout that puts a text label on one side of a content widget, and a value widget built
 * on that layout which shows a target object with its caption or name. Labels and value widgets
 * are made by initialize and dropped by deinitialize, so pointers to them are fetched after the
 * first and are stale after the second. Initialising also sizes the label to its text, overwriting
 * an earlier width. The second fixture registers a small class library, so that one value type has
 * a default widget and another has none. A separate test covers tooltip clients that move their
 * tip.
 */
#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Core/PositionableTooltipClient.h"
#include "Flox/Core/Tests/ValueWidgetTestSupport.h"
#include "Flox/Core/Tests/WidgetTestSupport.h"
#include "Flox/Layout/LabelLayout.h"
#include "Flox/Layout/LabeledDefaultValueWidget.h"

namespace flox::test
{
namespace
{

using LayoutDecoratorTest = WidgetTest;

/** The number of pixels inside area that are not fully transparent. */
int countPaintedPixels (const juce::Image& image, juce::Rectangle<int> area)
{
    int painted = 0;

    // The right and bottom edges are exclusive, as in JUCE rectangles, so an empty area gives 0.
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                ++painted;

    return painted;
}

TEST_F (LayoutDecoratorTest, LayoutLabelSitsOnTheChosenSideOfTheContent)
{
    // A layout of 300 x 100 with a label 80 pixels wide and 14 high around a content of default
    // size 100 x 100; unknown positions count as left.
    struct Case { int position; juce::Rectangle<int> label, content; int defaultWidth, defaultHeight; };
    // The label's width counts at the left and right, its height at the top and bottom. At the top
    // the content keeps 100 - 14 = 86 pixels and the default height is 100 + 14 = 114; at the left
    // it keeps 300 - 80 = 220 and the default width is 100 + 80 = 180.
    const Case cases[] = {
        { LabelPosition::top,    { 0, 0, 300, 14 },   { 0, 14, 300, 86 },  100, 114 },
        { LabelPosition::left,   { 0, 0, 80, 100 },   { 80, 0, 220, 100 }, 180, 100 },
        { LabelPosition::bottom, { 0, 86, 300, 14 },  { 0, 0, 300, 86 },   100, 114 },
        { LabelPosition::right,  { 220, 0, 80, 100 }, { 0, 0, 220, 100 }, 180, 100 },
        { 7,                     { 0, 0, 80, 100 },   { 80, 0, 220, 100 }, 180, 100 },
        { -1,                    { 0, 0, 80, 100 },   { 80, 0, 220, 100 }, 180, 100 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.position);
        auto* content = create<TestPanel> ("TestPanel");
        auto* layout = new LabelLayout (content, "Wg", c.position);
        // The holder owns the layout from here on, so a failed ASSERT further down does not leak
        // it.
        holders.push_back (std::make_unique<zek::OwnedPointer<Widget>> (layout));
        EXPECT_EQ (layout->content.get(), content);
        EXPECT_EQ (layout->caption.getValue(), "Wg");
        EXPECT_EQ (layout->labelWidth.getValue(), 100);
        EXPECT_EQ (layout->labelHeight.getValue(), 14);
        EXPECT_EQ (layout->getLabel(), nullptr);

        layout->setBounds (0, 0, 300, 100);
        layout->initialize();
        // This comes after initialize on purpose: initialising fits the width to the text and
        // would replace an 80 set earlier.
        layout->labelWidth.setValue (80);

        auto* label = layout->getLabel();
        ASSERT_NE (label, nullptr);
        EXPECT_EQ (label->getParentComponent(), layout);
        EXPECT_EQ (label->getText(), "Wg");
        EXPECT_EQ (label->getBounds(), c.label);
        EXPECT_EQ (content->juce::Component::getBounds(), c.content);

        int width = 0, height = 0;
        layout->computeDefaultSize (width, height);
        EXPECT_EQ (width, c.defaultWidth);
        EXPECT_EQ (height, c.defaultHeight);

        // The label draws its text.
        juce::Image image (juce::Image::ARGB, label->getWidth(), label->getHeight(), true);
        {
            juce::Graphics g (image);
            label->paintEntireComponent (g, false);
        }
        // How many pixels the text covers depends on the font, so the test asks only for more than
        // none.
        EXPECT_GT (countPaintedPixels (image, image.getBounds()), 0);

        layout->deinitialize();
        EXPECT_EQ (layout->getLabel(), nullptr);
        // The content leaves the component tree together with the label, so no child remains.
        EXPECT_EQ (layout->getNumChildComponents(), 0);
    }
}

TEST_F (LayoutDecoratorTest, LayoutLabelFollowsItsVariables)
{
    auto* layout = make<LabelLayout> ("LabelLayout");
    ASSERT_NE (layout, nullptr);
    EXPECT_EQ (layout->labelWidth.getValue(), 100);
    EXPECT_EQ (layout->getLabelPosition(), LabelPosition::left);
    EXPECT_TRUE (layout->usesCaption());

    // Without a caption the label is only its padding wide once initialised.
    auto* content = create<TestPanel> ("TestPanel");
    // Set directly on the content pointer, before initialize, so the first layout already has a
    // content to place.
    layout->content.set (content, true);
    layout->setBounds (0, 0, 300, 100);
    layout->initialize();
    // The width drops from the declared 100 to the text width of 0 plus the padding, which the
    // content's x position below shows to be 10.
    EXPECT_EQ (layout->labelWidth.getValue(), LabelLayout::labelWidthPadding);
    EXPECT_EQ (content->juce::Component::getBounds(), juce::Rectangle<int> (10, 0, 290, 100));

    // Moved and resized labels hand the content its new area at once.
    layout->labelPosition.setValue (LabelPosition::right);
    EXPECT_EQ (content->juce::Component::getBounds(), juce::Rectangle<int> (0, 0, 290, 100));
    // A negative width counts as 0, so the content gets the full 300 pixels and does not grow
    // beyond them.
    layout->labelWidth.setValue (-30);
    EXPECT_EQ (layout->getLabelWidthPixels(), 0);
    EXPECT_EQ (content->juce::Component::getBounds(), juce::Rectangle<int> (0, 0, 300, 100));
    // A label wider than the layout leaves the content a width of 0, never a negative one.
    layout->labelWidth.setValue (1000);
    EXPECT_EQ (content->juce::Component::getBounds().getWidth(), 0);
}

TEST (LayoutTooltip, APositionableClientMayMoveItsTip)
{
    struct Shifted : PositionableTooltipClient
    {
        juce::String getTooltip() override      { return "tip"; }
        void adjustTooltipPosition (juce::Point<int>& position) override    { position += { 5, -3 }; }
    };

    struct Plain : PositionableTooltipClient
    {
        juce::String getTooltip() override      { return "tip"; }
    };

    Shifted shifted;
    Plain plain;
    juce::Point<int> moved (100, 100), kept (100, 100);
    // The calls go through the base type, so they reach Shifted's override by virtual dispatch,
    // and for Plain the base's own version, which leaves the position as it is.
    static_cast<PositionableTooltipClient&> (shifted).adjustTooltipPosition (moved);
    static_cast<PositionableTooltipClient&> (plain).adjustTooltipPosition (kept);
    EXPECT_EQ (moved, juce::Point<int> (105, 97));
    EXPECT_EQ (kept, juce::Point<int> (100, 100));
}

//==============================================================================
/** A boolean value widget offered as the default widget of Boolean values, when none is registered. */
class BooleanDefaultTestWidget : public BooleanValueWidget {};

class BooleanDefaultTestWidgetClass : public zek::CppClassOf<BooleanDefaultTestWidget, BooleanDefaultTestWidgetClass>
{
public:
    BooleanDefaultTestWidgetClass() : CppClassOf ({ "BooleanValueWidget", false }) {}
};

/** A value of its own class, for which no default widget exists. */
class WidgetlessTestValue : public zek::Object {};

class WidgetlessTestValueClass : public zek::CppClassOf<WidgetlessTestValue, WidgetlessTestValueClass>
{
public:
    WidgetlessTestValueClass() : CppClassOf ({ "Object", false }) {}
};

// Carries the two test classes, so that they can be added to the class system for a test and
// removed again by library name.
class LabeledValueTestLibrary : public zek::Library
{
public:
    LabeledValueTestLibrary()
    {
        // A BooleanDefaultWidget that is already registered is kept and used. The tests therefore
        // cast only to BooleanValueWidget, which fits the class added here too.
        if (zek::findClass ("BooleanDefaultWidget") == nullptr)
            addClass<BooleanDefaultTestWidgetClass> ("BooleanDefaultWidget");

        addClass<WidgetlessTestValueClass> ("WidgetlessTestValue");
    }

    juce::String getLibraryName() const override    { return "LabeledValueTests"; }
};

class LayoutLabeledValueTest : public ValueWidgetTest
{
protected:
    LayoutLabeledValueTest()
    {
        zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<LabeledValueTestLibrary>());
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
    }

    ~LayoutLabeledValueTest() override
    {
        // The pointer is withdrawn before the member it refers to is destroyed.
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);

        // Asking without creating avoids building a new top-level library during teardown just to
        // remove something from it.
        if (auto* topLevel = zek::TopLevelLibrary::getInstanceWithoutCreating())
        {
            // Default objects are reset while the library's classes are still registered; the
            // library is removed only afterwards.
            topLevel->resetDefaultObjects();
            topLevel->removeLibrary ("LabeledValueTests");
        }
    }

    LabeledDefaultValueWidget* hold (LabeledDefaultValueWidget* widget)
    {
        // The added reference keeps the widget alive while the test works with the plain pointer
        // that is handed back.
        widget->addReference();
        widgets.push_back (widget);
        return widget;
    }

    FloxLookAndFeel lookAndFeel;
};

TEST_F (LayoutLabeledValueTest, LayoutLabeledValueOfABooleanHoldsABooleanWidgetOnTheTarget)
{
    // The 150 given here lasts only until initialize, which replaces it with a width measured from
    // the caption.
    auto* labeled = hold (new LabeledDefaultValueWidget (&holder->flag, "Enabled", 150));
    EXPECT_EQ (labeled->getTarget(), &holder->flag);
    EXPECT_EQ (labeled->caption.getValue(), "Enabled");
    EXPECT_EQ (labeled->labelWidth.getValue(), 150);
    EXPECT_EQ (labeled->labelPosition.getPosition(), LabelPosition::left);
    EXPECT_TRUE (labeled->usesCaption());
    EXPECT_EQ (labeled->getValueWidget(), nullptr);   // made when shown

    // Shown, the value widget sits right of the label, which is sized to its text.
    labeled->setBounds (0, 0, 250, 30);
    labeled->initialize();
    auto* valueWidget = dynamic_cast<BooleanValueWidget*> (labeled->getValueWidget());
    ASSERT_NE (valueWidget, nullptr);
    EXPECT_EQ (valueWidget->getTarget(), &holder->flag);
    EXPECT_EQ (labeled->getLabelLayout().getParentComponent(), labeled);
    EXPECT_EQ (labeled->getLabelLayout().getBounds(), juce::Rectangle<int> (0, 0, 250, 30));
    ASSERT_NE (labeled->getLabel(), nullptr);
    EXPECT_EQ (labeled->getLabel()->getText(), "Enabled");

    // The expected width is measured with the same font call instead of being written as a number,
    // because it depends on the installed fonts. A text 50 wide would give a label of 60 and leave
    // the value widget 190 of the 250 pixels.
    const int enabledWidth = juce::Font (14.0f).getStringWidth ("Enabled") + 10;
    EXPECT_EQ (labeled->labelWidth.getValue(), enabledWidth);
    EXPECT_EQ (valueWidget->juce::Component::getBounds(), juce::Rectangle<int> (enabledWidth, 0, 250 - enabledWidth, 30));
    // The target is changed directly, not through the widget, to show that the widget reads the
    // same value.
    holder->flag.setValue (true);
    EXPECT_TRUE (valueWidget->getValue());

    // A new caption reaches the label and its width; a new position moves the value widget.
    labeled->caption.setValue ("On");
    EXPECT_EQ (labeled->getLabel()->getText(), "On");
    EXPECT_EQ (labeled->labelWidth.getValue(), juce::Font (14.0f).getStringWidth ("On") + 10);
    labeled->labelPosition.setValue (LabelPosition::top);
    // At the top the label takes its height of 14, and 30 - 14 = 16 pixels are left across the
    // full width.
    EXPECT_EQ (valueWidget->juce::Component::getBounds(), juce::Rectangle<int> (0, 14, 250, 16));

    // Hidden, the value widget is dropped; shown again, a new one is made.
    labeled->deinitialize();
    // From here on the earlier valueWidget pointer must not be used, since its widget has been
    // dropped.
    EXPECT_EQ (labeled->getValueWidget(), nullptr);
    EXPECT_EQ (labeled->getLabel(), nullptr);
    labeled->initialize();
    EXPECT_NE (dynamic_cast<BooleanValueWidget*> (labeled->getValueWidget()), nullptr);
}

TEST_F (LayoutLabeledValueTest, LayoutLabeledValueWithoutACaptionShowsTheTargetName)
{
    auto* unnamed = hold (new LabeledDefaultValueWidget (&holder->flag, {}, 150));
    unnamed->setBounds (0, 0, 250, 30);
    unnamed->initialize();
    ASSERT_NE (unnamed->getLabel(), nullptr);
    EXPECT_EQ (unnamed->getLabel()->getText(), "Flag");
    // The name is only a fallback for display; it is not written into the caption variable, which
    // stays empty.
    EXPECT_EQ (unnamed->caption.getValue(), "");

    // A caption given later wins, and taking it away brings the name back.
    unnamed->caption.setValue ("Switch");
    EXPECT_EQ (unnamed->getLabel()->getText(), "Switch");
    unnamed->caption.setValue ("");
    EXPECT_EQ (unnamed->getLabel()->getText(), "Flag");
}

TEST_F (LayoutLabeledValueTest, LayoutLabeledValueWithoutAWidgetForTheTargetShowsOnlyTheLabel)
{
    // Nothing is offered for a value without a default widget, and nothing without a target.
    WidgetlessTestValue widgetless;
    struct Case { zek::Object* target; const char* caption; const char* shown; };
    // The first row has a target without a default widget, the second has no target at all. Both
    // must still show the caption.
    const Case cases[] = {
        { &widgetless, "Text", "Text" },
        { nullptr,       "None", "None" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.caption);
        auto* labeled = hold (new LabeledDefaultValueWidget (c.target, c.caption, 100));
        labeled->setBounds (0, 0, 200, 20);
        labeled->initialize();
        EXPECT_EQ (labeled->getValueWidget(), nullptr);
        ASSERT_NE (labeled->getLabel(), nullptr);
        EXPECT_EQ (labeled->getLabel()->getText(), c.shown);
        EXPECT_EQ (labeled->getLabelLayout().getNumChildComponents(), 1);   // the label alone
    }
}

TEST_F (LayoutLabeledValueTest, LayoutLabeledValueClassIsAValueWidgetThatNeedsADefaultWidget)
{
    auto* cls = zek::findClass ("LabeledDefaultValueWidget");
    ASSERT_NE (cls, nullptr);
    EXPECT_EQ (cls->getBaseClass(), zek::findClass ("ObjectValueWidget"));
    // The false is the answer for a missing attribute, so the check passes only if the class
    // really declares it.
    EXPECT_TRUE (cls->getBooleanAttribute ("requiresDefaultValueWidget", false));

    // Offered for a Boolean, which has a default widget, and not for a value that has none.
    auto offers = [this] (zek::Object& target)
    {
        // The look-and-feel picks the classes that fit the given target, so the same query can
        // list this class for one object and leave it out for another.
        const auto classes = lookAndFeel.getCreatableValueWidgetClasses (target);
        return std::find (classes.begin(), classes.end(), zek::findClass ("LabeledDefaultValueWidget")) != classes.end();
    };
    EXPECT_TRUE (offers (holder->flag));
    WidgetlessTestValue widgetless;
    EXPECT_FALSE (offers (widgetless));

    // Its label variables are the label layout's own, with the declared defaults.
    auto* labeled = dynamic_cast<LabeledDefaultValueWidget*> (cls->createObject (nullptr));
    ASSERT_NE (labeled, nullptr);
    hold (labeled);
    auto& layout = labeled->getLabelLayout();
    // Addresses are compared, not values: the widget exposes the layout's variables themselves, so
    // there is no second copy to keep in step.
    EXPECT_EQ (labeled->findVariable ("labelPosition"), &layout.labelPosition);
    EXPECT_EQ (labeled->findVariable ("labelWidth"), &layout.labelWidth);
    EXPECT_EQ (labeled->findVariable ("fontSize"), &layout.fontSize);
    EXPECT_EQ (labeled->findVariable ("textColor"), &layout.textColor);
    EXPECT_EQ (layout.labelWidth.getValue(), 100);
    EXPECT_EQ (layout.fontSize.getValue(), 12.0);

    // Changed on the labelled widget, they reach the shown label.
    labeled->getTargetPointer().set (&holder->flag, true);
    labeled->setBounds (0, 0, 250, 30);
    labeled->initialize();
    ASSERT_NE (labeled->getLabel(), nullptr);
    labeled->textColor.setColour (juce::Colours::red);
    EXPECT_EQ (labeled->getLabel()->findColour (juce::Label::textColourId), juce::Colours::red);
    labeled->fontSize.setValue (20.0);
    EXPECT_EQ (labeled->getLabel()->getFont().getHeight(), 20.0f);
    // A new font size measures the text again: the label width follows the 20-pixel font, plus the
    // same 10 of padding.
    EXPECT_EQ (labeled->labelWidth.getValue(), juce::Font (20.0f).getStringWidth ("Flag") + 10);
}

} // namespace
} // namespace flox::test
