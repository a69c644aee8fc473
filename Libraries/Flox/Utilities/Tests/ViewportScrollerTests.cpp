#include "Flox/Utilities/ViewportScroller.h"

#include <gtest/gtest.h>

namespace flox::test
{
namespace
{

/** A 200 x 100 viewport without scroll bars over a 1000 x 1000 content, inside a parent at the
    origin; the content can hold a further viewport. */
struct ScrollerViews
{
    ScrollerViews()
    {
        parent.setBounds (0, 0, 400, 300);
        parent.addAndMakeVisible (viewport);
        viewport.setBounds (50, 50, 200, 100);
        viewport.setScrollBarsShown (false, false);
        content.setSize (1000, 1000);
        viewport.setViewedComponent (&content, false);
    }

    ~ScrollerViews()
    {
        viewport.setViewedComponent (nullptr, false);
    }

    /** The screen point at (x, y) of the viewport. */
    juce::Point<int> atViewport (int x, int y)  { return viewport.localPointToGlobal (juce::Point<int> (x, y)); }

    juce::Component parent, content;
    juce::Viewport viewport;
};

/** A viewport without scroll bars at bounds in an outer content, over a 500 x 500 content that
    holds a leaf at leafBounds. */
struct InnerScrollerView
{
    InnerScrollerView (juce::Component& outerContent, juce::Rectangle<int> bounds, juce::Rectangle<int> leafBounds)
    {
        outerContent.addAndMakeVisible (viewport);
        viewport.setBounds (bounds);
        viewport.setScrollBarsShown (false, false);
        content.setSize (500, 500);
        content.addAndMakeVisible (leaf);
        leaf.setBounds (leafBounds);
        viewport.setViewedComponent (&content, false);
    }

    ~InnerScrollerView()
    {
        viewport.setViewedComponent (nullptr, false);
    }

    juce::Viewport viewport;
    juce::Component content, leaf;
};

TEST (ViewportScroller, ItScrollsTowardsTheEdgesTheMouseIsNear)
{
    struct Case { juce::Point<int> mouse; juce::Point<int> view; juce::Point<int> expected; };
    const Case cases[] =
    {
        { { 100, 50 },  { 100, 100 }, { 100, 100 } },   // in the middle: nothing
        { { 10, 50 },   { 100, 100 }, { 75, 100 } },    // near the left
        { { -20, 50 },  { 100, 100 }, { 75, 100 } },    // just outside it counts too
        { { -30, 50 },  { 100, 100 }, { 100, 100 } },   // farther out does not
        { { 24, 50 },   { 100, 100 }, { 75, 100 } },
        { { 25, 50 },   { 100, 100 }, { 100, 100 } },
        { { 190, 50 },  { 100, 100 }, { 125, 100 } },   // near the right
        { { 100, 5 },   { 100, 100 }, { 100, 75 } },    // near the top
        { { 100, 95 },  { 100, 100 }, { 100, 125 } },   // near the bottom
        { { 5, 95 },    { 100, 100 }, { 75, 125 } },    // in a corner, both ways
        { { 5, 5 },     { 10, 0 },    { 0, 0 } },       // never before the start
        { { 195, 95 },  { 800, 900 }, { 800, 900 } },   // nor past the end
    };

    for (auto& c : cases)
    {
        ScrollerViews views;
        ViewportScroller scroller;
        scroller.start (views.viewport);
        views.viewport.setViewPosition (c.view);
        scroller.scrollFor (views.atViewport (c.mouse.x, c.mouse.y));
        EXPECT_EQ (views.viewport.getViewPosition(), c.expected) << c.mouse.x << ", " << c.mouse.y;
        scroller.stop();
        EXPECT_FALSE (scroller.isTimerRunning());
    }
}

TEST (ViewportScroller, ANarrowContentDoesNotScrollAcrossAndEveryEnclosingViewScrolls)
{
    ScrollerViews views;
    views.content.setSize (150, 1000);
    ViewportScroller scroller;
    scroller.start (views.viewport);
    scroller.scrollFor (views.atViewport (5, 95));
    EXPECT_EQ (views.viewport.getViewPosition(), juce::Point<int> (0, 25));

    // An inner viewport in the outer content, started from a component inside it: the mouse near
    // the bottom of both scrolls both.
    views.content.setSize (1000, 1000);
    views.viewport.setViewPosition (0, 0);
    InnerScrollerView inner (views.content, { 0, 20, 100, 80 }, { 10, 10, 10, 10 });

    scroller.start (inner.leaf);
    scroller.scrollFor (views.atViewport (50, 90));
    EXPECT_EQ (inner.viewport.getViewPosition(), juce::Point<int> (0, 25));
    EXPECT_EQ (views.viewport.getViewPosition(), juce::Point<int> (0, 25));
}

//==============================================================================
TEST (ViewportScroller, MakingVisibleMovesEachViewByTheLeastAmount)
{
    struct Case { juce::Rectangle<int> child; juce::Rectangle<int> area; juce::Point<int> view; juce::Point<int> expected; };
    const Case cases[] =
    {
        { { 300, 400, 50, 50 },   {},                    { 0, 0 },     { 150, 350 } },  // far edges aligned
        { { 300, 400, 50, 50 },   {},                    { 500, 500 }, { 300, 400 } },  // starts aligned
        { { 300, 400, 50, 50 },   {},                    { 200, 380 }, { 200, 380 } },  // shown: stays
        { { 300, 400, 300, 300 }, {},                    { 0, 0 },     { 300, 400 } },  // larger: its start
        { { 300, 400, 50, 50 },   { 40, 40, 20, 20 },    { 0, 0 },     { 150, 350 } },  // clipped to the child
        { { 300, 400, 50, 50 },   { 0, 0, 10, 10 },      { 0, 0 },     { 110, 310 } },
    };

    for (auto& c : cases)
    {
        ScrollerViews views;
        juce::Component child;
        views.content.addAndMakeVisible (child);
        child.setBounds (c.child);
        views.viewport.setViewPosition (c.view);

        if (c.area.isEmpty())
            makeVisibleInViewports (child);
        else
            makeVisibleInViewports (child, c.area);

        EXPECT_EQ (views.viewport.getViewPosition(), c.expected) << c.child.toString() << " " << c.area.toString();
    }

    // Nested: the inner view moves first, then the outer one shows the area where it now lies.
    ScrollerViews views;
    InnerScrollerView inner (views.content, { 400, 500, 100, 80 }, { 200, 300, 20, 20 });

    makeVisibleInViewports (inner.leaf);
    EXPECT_EQ (inner.viewport.getViewPosition(), juce::Point<int> (120, 240));
    EXPECT_EQ (views.viewport.getViewPosition(), juce::Point<int> (300, 480));
}

} // namespace
} // namespace flox::test
