/*
 * Checks a GroupLayout, which puts a border and an optional title around one content widget. The
 * tests build a group around a TestPanel, give it bounds, initialize it, and then compare
 * component bounds, title state and the default size trigger with computed values. The title
 * exists while an initialized group has a caption, but its room is kept either way, so the
 * content's place depends on margin and font size alone. Two helpers at the top serve the tests
 * that look at widgets after the group has dropped them.
 */
#include "Flox/Core/Tests/WidgetTestSupport.h"
#include "Flox/Layout/GroupLayout.h"
#include "Flox/Utilities/SkinFiles.h"
#include "Flox/Utilities/SkinImageCache.h"
#include "Flox/ValueWidget/LabelStringWidget.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/State.h"

namespace flox::test
{
namespace
{

class LayoutGroupTest : public WidgetTest
{
protected:
    /** A group of the class with a test panel of default size 200 x 100 as content. */
    GroupLayout* makeGroupAround (TestPanel*& content)
    {
        // The group is returned uninitialized, so a test can still set the caption, margin and
        // bounds before the first layout.
        auto* group = make<GroupLayout> ("GroupLayout");
        content = create<TestPanel> ("TestPanel");
        content->defaultWidth = 200;
        group->content.set (content, true);
        return group;
    }
};

/** Holds one reference on an object for a scope, so that a test may look at it after its owner let it go. */
struct HeldReference
{
    // Releasing in the destructor means the count is also put right when a failed ASSERT leaves
    // the test early.
    explicit HeldReference (zek::Object& o) : object (o)    { object.addReference(); }
    ~HeldReference()                                         { object.releaseReference(); }
    zek::Object& object;
};

// A widget without a component gives an empty rectangle, so a missing component shows up as a
// failed comparison and not as a null dereference.
juce::Rectangle<int> componentBounds (Widget& widget)
{
    return widget.getComponent() != nullptr ? widget.getComponent()->getBounds() : juce::Rectangle<int>();
}

// Other tests lean on these defaults: the non-empty caption gives a title without setting one, and
// margin 4 with font size 14 gives the content's top edge of 24.
TEST_F (LayoutGroupTest, TheClassGivesTheDeclaredDefaults)
{
    auto* group = make<GroupLayout> ("GroupLayout");
    ASSERT_NE (group, nullptr);
    EXPECT_EQ (group->margin.getValue(), 4);
    EXPECT_EQ (group->labelFontSize.getValue(), 14);
    EXPECT_EQ (group->labelJustification.getValue(), zek::Justification::topLeft);
    EXPECT_EQ (group->labelTextColor.getColour(), zek::ColorWithAlpha (1.0, 0.5).getColour());
    EXPECT_EQ (group->borderSkin.skin.bitmapPath.getValue(), "groupborder8.png");
    EXPECT_EQ (group->caption.getValue(), "Group");
    EXPECT_TRUE (group->usesCaption());
    EXPECT_FALSE (group->content.isSet());

    // No content, no size; clicks go to the children only.
    int width = -1, height = -1;
    group->computeDefaultSize (width, height);
    EXPECT_EQ (width, 0);
    EXPECT_EQ (height, 0);
    bool takesClicks = true, childrenTakeClicks = false;
    group->getInterceptsMouseClicks (takesClicks, childrenTakeClicks);
    EXPECT_FALSE (takesClicks);
    EXPECT_TRUE (childrenTakeClicks);
}

TEST_F (LayoutGroupTest, ContentAndTitleTakeTheirPlacesFromMarginAndFontSize)
{
    // With m the margin and f the font size: content (m, f + 2m + 2, w - 2m, h - m - (f + 2m + 2)),
    // title (m, m, w - 2m - 6, m + f) when there is a caption, default size (cw + 2m, ch + 3m + f + 2).
    struct Case { const char* caption; int margin, fontSize; juce::Rectangle<int> content, title; int defaultWidth, defaultHeight; };
    // For margin 10 and font size 20 in the 208 x 128 group, the content starts at 20 + 20 + 2 =
    // 42 and gets 208 - 20 = 188 by 128 - 10 - 42 = 76. The default size is 200 + 20 by 100 + 30 +
    // 20 + 2 = 152. The first two rows differ in caption only and agree on content and default
    // size. An empty title rectangle means that no title widget is expected.
    const Case cases[] = {
        { "",      4,  14, { 4, 24, 200, 100 }, {},                 208, 128 },
        { "Title", 4,  14, { 4, 24, 200, 100 }, { 4, 4, 194, 18 },  208, 128 },
        { "Title", 0,  10, { 0, 12, 208, 116 }, { 0, 0, 202, 10 },  200, 112 },
        { "Title", 10, 20, { 10, 42, 188, 76 }, { 10, 10, 182, 30 }, 220, 152 },
        // A negative margin (an older file's) counts as none.
        { "Title", -3, 14, { 0, 16, 208, 112 }, { 0, 0, 202, 14 },  200, 116 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.caption) + " m=" + juce::String (c.margin) + " f=" + juce::String (c.fontSize));
        TestPanel* content = nullptr;
        auto* group = makeGroupAround (content);
        group->caption.setValue (c.caption);
        group->margin.setValue (c.margin);
        group->labelFontSize.setValue (c.fontSize);

        int width = 0, height = 0;
        // Asked before initialize(), so the default size must not depend on a title widget being
        // there.
        group->computeDefaultSize (width, height);
        EXPECT_EQ (width, c.defaultWidth);
        EXPECT_EQ (height, c.defaultHeight);

        // The same bounds in each case, whatever the default size: the content takes what the
        // group leaves it, not its own 200 x 100.
        group->setBounds (0, 0, 208, 128);
        group->initialize();
        EXPECT_EQ (componentBounds (*content), c.content);

        auto* title = group->getTitleWidget();
        EXPECT_EQ (title != nullptr, ! c.title.isEmpty());

        if (title != nullptr)
        {
            EXPECT_EQ (componentBounds (*title), c.title);
            EXPECT_EQ (title->getComponent()->getParentComponent(), group);
        }

        // Taking the group down drops the title too, so the title pointer must not be used after
        // this.
        group->deinitialize();
        EXPECT_EQ (group->getTitleWidget(), nullptr);
    }
}

TEST_F (LayoutGroupTest, TheTitleFollowsTheCaptionAndTheLabelVariables)
{
    TestPanel* content = nullptr;
    auto* group = makeGroupAround (content);
    group->caption.setValue ("");
    group->setBounds (0, 0, 208, 128);
    group->initialize();
    EXPECT_EQ (group->getTitleWidget(), nullptr);
    EXPECT_EQ (componentBounds (*content).getY(), 24);

    // A caption makes the title, a label for the caption itself.
    group->caption.setValue ("Inputs");
    auto* title = dynamic_cast<LabelStringWidget*> (group->getTitleWidget());
    ASSERT_NE (title, nullptr);
    // Has to follow the ASSERT, since it dereferences the title. It keeps the widget alive for the
    // parent check after the caption is emptied, and keeps its address from being reused, so the
    // pointer comparison below really shows that the title was updated in place.
    const HeldReference kept (*title);
    EXPECT_EQ (title->getText(), "Inputs");
    EXPECT_EQ (title->fontSize.getValue(), 14);
    EXPECT_EQ (title->justification.getValue(), zek::Justification::topLeft);
    EXPECT_EQ (title->textColor.getColour(), zek::ColorWithAlpha (1.0, 0.5).getColour());

    group->caption.setValue ("Outputs");
    EXPECT_EQ (group->getTitleWidget(), title);
    EXPECT_EQ (title->getText(), "Outputs");

    group->labelFontSize.setValue (20);
    group->labelTextColor.setColour (juce::Colours::red);
    group->labelJustification.setValue (zek::Justification::middleRight);
    EXPECT_EQ (title->fontSize.getValue(), 20);
    EXPECT_EQ (title->textColor.getColour(), juce::Colours::red);
    EXPECT_EQ (title->justification.getValue(), zek::Justification::middleRight);
    // Title height is 4 + 20 = 24, and the content moves down to 20 + 8 + 2 = 30.
    EXPECT_EQ (componentBounds (*title), juce::Rectangle<int> (4, 4, 194, 24));
    EXPECT_EQ (componentBounds (*content).getY(), 30);

    // An empty caption takes the title away; the content stays where it was.
    group->caption.setValue ("");
    EXPECT_EQ (group->getTitleWidget(), nullptr);
    // Passes both when the dropped title has no component and when its component has no parent.
    EXPECT_EQ (title->getComponent() != nullptr ? title->getComponent()->getParentComponent() : nullptr, nullptr);
    EXPECT_EQ (componentBounds (*content).getY(), 30);
    EXPECT_EQ (content->getComponent()->getParentComponent(), group);
}

TEST_F (LayoutGroupTest, ANewContentReplacesTheOldOneAndOnlyItsSizeChangesArePassedOn)
{
    TestPanel* content = nullptr;
    auto* group = makeGroupAround (content);
    group->setBounds (0, 0, 208, 128);
    group->initialize();
    auto* title = group->getTitleWidget();
    ASSERT_NE (title, nullptr);

    // The old content, kept alive elsewhere, leaves the group's component.
    const HeldReference keptContent (*content);
    auto* other = create<TestPanel> ("TestPanel");
    group->content.set (other, true);
    EXPECT_EQ (content->juce::Component::getParentComponent(), nullptr);
    EXPECT_EQ (other->getComponent()->getParentComponent(), group);
    // The new panel's default width was never set here, yet it gets the old one's place, since the
    // bounds come from the group's size.
    EXPECT_EQ (componentBounds (*other), juce::Rectangle<int> (4, 24, 200, 100));
    EXPECT_EQ (title->getComponent()->getParentComponent(), group);
    // Title and new content; a third child would mean that the old panel had stayed behind.
    EXPECT_EQ (group->getNumChildComponents(), 2);

    // Clears the pending state, so the checks that follow see only what the callbacks cause.
    group->defaultSizeChangedTrigger.perform (zek::Notify::no);
    // The title's room is computed from margin and font size, so a change in its own default size
    // alters nothing for the group's parent.
    group->childDefaultSizeChangedCallback (*title);
    EXPECT_FALSE (group->defaultSizeChangedTrigger.isPending());
    group->childDefaultSizeChangedCallback (*other);
    EXPECT_TRUE (group->defaultSizeChangedTrigger.isPending());

    // The margin moves the content at once and changes the default size.
    group->defaultSizeChangedTrigger.perform (zek::Notify::no);
    group->margin.setValue (8);
    EXPECT_TRUE (group->defaultSizeChangedTrigger.isPending());
    // With margin 8 the top is 14 + 16 + 2 = 32, the width 208 - 16 = 192 and the height 128 - 8 -
    // 32 = 88.
    EXPECT_EQ (componentBounds (*other), juce::Rectangle<int> (8, 32, 192, 88));
}

TEST_F (LayoutGroupTest, AMarginStoredAsARealStillLoads)
{
    auto* group = make<GroupLayout> ("GroupLayout");
    ASSERT_NE (group, nullptr);

    // The values are loaded into the same group one after another, and none equals the default of
    // 4 or the value before it, so a load that changes nothing fails. 7.9 gives 7: the fraction is
    // cut off, not rounded.
    for (const auto& [text, expected] : { std::pair<const char*, int> { "{ margin = 10. }", 10 },
                                          std::pair<const char*, int> { "{ margin = 7.9 }", 7 },
                                          std::pair<const char*, int> { "{ margin = 6 }", 6 } })
    {
        SCOPED_TRACE (text);
        juce::String reports;
        // Collects the loader's messages in reports, which is printed if the load fails.
        zek::ToStringExecutionContext context (reports);
        auto state = zek::State::readFromText (context, text, "test");
        ASSERT_NE (state, nullptr);
        EXPECT_TRUE (zek::loadObjectFromState (*group, context, state, false)) << reports;
        EXPECT_EQ (group->margin.getValue(), expected);
    }
}

TEST_F (LayoutGroupTest, TheBorderSkinFramesTheWholeGroup)
{
    auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                    .getChildFile ("LayoutGroupTest-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));
    folder.createDirectory();
    // Set before the group is made, so that its border is looked up in this folder.
    setStandardSkinsFolder (folder);

    // Eight 4 x 4 cells, all opaque red.
    {
        juce::Image strip (juce::Image::ARGB, 32, 4, true);
        strip.clear (strip.getBounds(), juce::Colours::red);
        // The enclosing block closes the stream, so the file is complete before the group paints.
        juce::FileOutputStream out (folder.getChildFile ("groupborder8.png"));
        juce::PNGImageFormat().writeImageToStream (strip, out);
    }

    TestPanel* content = nullptr;
    auto* group = makeGroupAround (content);
    group->setBounds (0, 0, 208, 128);
    group->initialize();

    // Starts out transparent, so alpha 0 in the middle proves that the border skin leaves the
    // inside unpainted. The content does not show, because paint() draws the group alone.
    juce::Image image (juce::Image::ARGB, 208, 128, true);
    {
        juce::Graphics g (image);
        group->paint (g);
    }

    for (auto corner : { juce::Point<int> (0, 0), juce::Point<int> (207, 0), juce::Point<int> (0, 127),
                         juce::Point<int> (207, 127), juce::Point<int> (100, 1), juce::Point<int> (1, 60) })
        EXPECT_EQ (image.getPixelAt (corner.x, corner.y), juce::Colours::red) << corner.toString();

    EXPECT_EQ (image.getPixelAt (100, 60).getAlpha(), 0);

    // The checks above are EXPECTs, which do not leave the test, so a wrong pixel still reaches
    // this clean-up. The folder setting and the cache outlive the test and would otherwise hand
    // the red strip to later ones.
    group->deinitialize();
    setStandardSkinsFolder ({});
    SkinImageCache::clear();
    folder.deleteRecursively();
}

} // namespace
} // namespace flox::test
