#include "Flox/Core/DecoratorLayout.h"
#include "Flox/Core/Tests/ValueWidgetTestSupport.h"
#include "Flox/Utilities/UniformWidgetBackground.h"
#include "Flox/Utilities/NoTargetWidget.h"
#include "Zek/Container/ObjectOwnedVector.h"

#include <cmath>

namespace flox::test
{
namespace
{

using NoTargetWidgetTest = ValueWidgetTest;

/** Notes the deletion of the object it watches. */
struct NoTargetDeletionSpy : zek::View
{
    bool deleted = false;
    void objectDeleted (zek::Object&) override     { deleted = true; }
};

/** The smallest rectangle holding every pixel that is not fully transparent (empty when none). */
juce::Rectangle<int> noTargetPaintedArea (const juce::Image& image)
{
    juce::Rectangle<int> area;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                area = area.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1)
                                      : area.getUnion ({ x, y, 1, 1 });

    return area;
}

juce::Image paintNoTarget (NoTargetWidget& placeholder, int width, int height)
{
    placeholder.juce::Component::setSize (width, height);
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    placeholder.paint (g);
    return image;
}

TEST_F (NoTargetWidgetTest, NoTargetMessageNamesTheExpectedClassAndABadTarget)
{
    struct Case { const char* widgetClass; zek::Object* target; const char* message; };
    const Case cases[] =
    {
        { "TestColorWidget",          nullptr,                  "No target attached (expected Color)" },
        { "TestColorWidget",          &holder->flag,            "Bad type of target (target is Boolean, expected Color)" },
        { "TestColorWidget",          &holder->amount,          "Bad type of target (target is Percentage, expected Color)" },
        // A derived class is a good target: the widget is only waiting.
        { "TestColorWidget",          &holder->colorWithAlpha,  "No target attached (expected Color)" },
        { "TestBooleanWidget",        &holder->color,           "Bad type of target (target is Color, expected Boolean)" },
        // A class that names no target class: the widget's target class, Object without a target.
        { "ValueHolderDefaultWidget", nullptr,                  "No target attached (expected Object)" },
        { nullptr,                    nullptr,                  "No target attached" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.message);
        auto* valueWidget = c.widgetClass != nullptr ? make<ObjectValueWidget> (c.widgetClass, c.target) : nullptr;
        zek::OwnedPointer<Widget> owner (new NoTargetWidget (valueWidget));
        auto* placeholder = dynamic_cast<NoTargetWidget*> (owner.get());
        ASSERT_NE (placeholder, nullptr);

        EXPECT_EQ (placeholder->content.get(), valueWidget);
        EXPECT_EQ (placeholder->getValueWidget(), valueWidget);
        EXPECT_EQ (placeholder->getTarget(), c.target);
        EXPECT_EQ (placeholder->getMessage(), c.message);
        EXPECT_EQ (placeholder->getTooltip(), juce::String ("Widget not loaded - ") + c.message);

        int width = 0, height = 0;
        placeholder->computeDefaultSize (width, height);
        EXPECT_EQ (width, 60);
        EXPECT_EQ (height, 20);
    }
}

TEST_F (NoTargetWidgetTest, NoTargetMessageIsFittedInsideAFivePixelMargin)
{
    zek::OwnedPointer<Widget> owner (new NoTargetWidget (make<ObjectValueWidget> ("TestColorWidget", &holder->flag)));
    auto& placeholder = dynamic_cast<NoTargetWidget&> (*owner.get());

    // One line in a wide placeholder, centred both ways inside the margin.
    {
        const auto image = paintNoTarget (placeholder, 600, 40);
        const auto painted = noTargetPaintedArea (image);
        ASSERT_FALSE (painted.isEmpty());
        EXPECT_TRUE (juce::Rectangle<int> (5, 5, 590, 30).contains (painted)) << painted.toString();
        EXPECT_NEAR (painted.getCentreX(), 300, 3);
        EXPECT_NEAR (painted.getCentreY(), 20, 3);
    }

    // A narrow one breaks the message into lines that stay inside the margin.
    {
        const auto image = paintNoTarget (placeholder, 120, 120);
        const auto painted = noTargetPaintedArea (image);
        ASSERT_FALSE (painted.isEmpty());
        EXPECT_TRUE (juce::Rectangle<int> (5, 5, 110, 110).contains (painted)) << painted.toString();
        EXPECT_GT (painted.getHeight(), (int) std::ceil (juce::Font().getHeight()) + 2);
    }

    // The background goes first, under the margin too.
    {
        placeholder.background.set (new UniformWidgetBackground (juce::Colours::darkblue), true);
        const auto image = paintNoTarget (placeholder, 200, 40);
        EXPECT_EQ (image.getPixelAt (0, 0), juce::Colours::darkblue);
        EXPECT_EQ (image.getPixelAt (199, 39), juce::Colours::darkblue);

        // The message shows over it, in the label text colour rather than the background's.
        const auto textColour = placeholder.findColour (juce::Label::textColourId);
        int messagePixels = 0;

        for (int y = 5; y < 35; ++y)
            for (int x = 5; x < 195; ++x)
                if (image.getPixelAt (x, y) == juce::Colours::darkblue.overlaidWith (textColour))
                    ++messagePixels;

        EXPECT_GT (messagePixels, 0);
        placeholder.background.set (nullptr, true);
    }

    // No room inside the margin: nothing is drawn.
    for (const auto size : { juce::Point<int> (10, 40), juce::Point<int> (200, 10), juce::Point<int> (3, 3) })
    {
        SCOPED_TRACE (size.toString());
        EXPECT_TRUE (noTargetPaintedArea (paintNoTarget (placeholder, size.x, size.y)).isEmpty());
    }
}

TEST_F (NoTargetWidgetTest, NoTargetGivesItsPlaceToTheValueWidgetWhenTheTargetHasTheExactClass)
{
    // A placeholder in the content of a built layout, for a colour widget that was given a Boolean.
    zek::OwnedPointer<Widget> root (new DecoratorLayout());
    auto& layout = dynamic_cast<DecoratorLayout&> (*root.get());
    auto* valueWidget = make<TestColorWidget> ("TestColorWidget", &holder->flag);
    auto* placeholder = new NoTargetWidget (valueWidget);
    layout.content.set (placeholder, true);
    layout.setBounds (0, 0, 120, 30);
    layout.initialize();
    ASSERT_EQ (placeholder->getParentComponent(), &layout);

    // Built, the placeholder shows its message and keeps the value widget out of sight.
    EXPECT_TRUE (placeholder->isInitialized());
    EXPECT_EQ (placeholder->getNumChildComponents(), 0);
    EXPECT_FALSE (valueWidget->isInitialized());

    NoTargetDeletionSpy spy;
    spy.attach (*placeholder);

    // A derived colour class is not enough.
    placeholder->setTarget (&holder->colorWithAlpha, false);
    placeholder->updateTarget();
    holder->colorWithAlpha.setColour (juce::Colours::red);
    ASSERT_FALSE (spy.deleted);
    EXPECT_EQ (layout.content.get(), placeholder);
    EXPECT_EQ (placeholder->getMessage(), "No target attached (expected Color)");

    // The exact class: the value widget takes the place, on its target, built inside the layout.
    const int changesBefore = valueWidget->numTargetChanges;
    placeholder->setTarget (&holder->color, false);
    placeholder->updateTarget();
    EXPECT_TRUE (spy.deleted);
    EXPECT_EQ (layout.content.get(), valueWidget);
    EXPECT_EQ (valueWidget->getParent(), &layout.content);
    EXPECT_EQ (valueWidget->getTarget(), &holder->color);
    EXPECT_GT (valueWidget->numTargetChanges, changesBefore);
    EXPECT_TRUE (valueWidget->isInitialized());
    EXPECT_EQ (valueWidget->getParentComponent(), &layout);
    EXPECT_EQ (valueWidget->juce::Component::getBounds(), juce::Rectangle<int> (0, 0, 120, 30));
    EXPECT_EQ (layout.getNumChildComponents(), 1);

    // The widget now follows its target as any value widget does.
    const int changesAfter = valueWidget->numTargetChanges;
    holder->color.setColour (juce::Colours::blue);
    EXPECT_GT (valueWidget->numTargetChanges, changesAfter);
}

TEST_F (NoTargetWidgetTest, NoTargetIsDestroyedSafelyFromTheTargetsOwnNotification)
{
    // The placeholder already watches a colour: the next change of that colour makes the swap, and
    // the placeholder goes while the colour is still notifying its views.
    zek::OwnedPointer<Widget> owner (new NoTargetWidget (make<TestColorWidget> ("TestColorWidget", &holder->color)));
    auto* placeholder = dynamic_cast<NoTargetWidget*> (owner.get());
    ASSERT_NE (placeholder, nullptr);
    auto* valueWidget = dynamic_cast<TestColorWidget*> (placeholder->getValueWidget());
    ASSERT_NE (valueWidget, nullptr);

    NoTargetDeletionSpy spy;
    spy.attach (*placeholder);
    holder->color.setColour (juce::Colours::green);

    EXPECT_TRUE (spy.deleted);
    EXPECT_EQ (owner.get(), valueWidget);
    EXPECT_EQ (valueWidget->getTarget(), &holder->color);
    EXPECT_EQ (holder->color.getColour(), juce::Colours::green);
}

TEST_F (NoTargetWidgetTest, NoTargetStaysWhenNoOwnedPointerHoldsIt)
{
    zek::OwnedVector<Widget> list;

    for (const bool inVector : { false, true })
    {
        SCOPED_TRACE (inVector ? "in an owned vector" : "held by nothing");
        auto* valueWidget = make<TestColorWidget> ("TestColorWidget", &holder->flag);
        auto* placeholder = new NoTargetWidget (valueWidget);
        placeholder->addReference();

        if (inVector)
            list.append (placeholder, true);

        placeholder->setTarget (&holder->color, false);
        placeholder->updateTarget();
        holder->color.setColour (juce::Colours::orange);

        EXPECT_EQ (placeholder->content.get(), valueWidget);
        EXPECT_EQ (valueWidget->getTarget(), &holder->flag);
        EXPECT_EQ (placeholder->getMessage(), "No target attached (expected Color)");

        if (inVector)
        {
            EXPECT_EQ (list.getElements().front(), placeholder);
        }

        // Built, and given another widget: that one stays out of sight too.
        placeholder->initialize();
        placeholder->content.set (make<TestColorWidget> ("TestColorWidget", nullptr), true);
        EXPECT_EQ (placeholder->getNumChildComponents(), 0);

        placeholder->releaseReference (true);
    }
}

} // namespace
} // namespace flox::test
