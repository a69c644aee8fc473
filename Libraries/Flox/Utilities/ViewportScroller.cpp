/*
 * Moves viewport views in two ways, each climbing from an inner viewport to the outermost. While
 * started, a timer feeds the mouse position to scrollFor, which steps each view whose edge is
 * near. The start targets are weak pointers: once the target is deleted a tick does nothing,
 * though the timer runs on until stop() or destruction. makeVisibleInViewports needs no timer and
 * carries a rectangle from each viewport into the next.
 */
#include "Flox/Utilities/ViewportScroller.h"

namespace flox
{

namespace
{
    /** The view origin along one axis after a scroll step for the mouse at m (relative to the
        viewport, whose size is size, showing view pixels of content pixels). */
    int scrolledViewOrigin (int origin, int m, int size, int view, int content)
    {
        if (content < size)
            return origin;

        // The near edge is tested first, so it wins where both edge zones overlap: with size 40
        // and m 20, both distances are 20 and the view moves back.
        if (std::abs (m) < ViewportScroller::edgeDistance)
            return std::max (0, origin - ViewportScroller::scrollStep);

        // With content 500, view 190 and origin 300 the step would give 325, but the cap is 500 -
        // 190 + 10 = 320.
        if (std::abs (m - size) < ViewportScroller::edgeDistance)
            return std::min (origin + ViewportScroller::scrollStep, content - view + ViewportScroller::overscroll);

        return origin;
    }

    /** The least move of a view [origin, origin + view) that shows [start, end). */
    int originShowingRange (int origin, int view, int start, int end)
    {
        if (end > origin + view)
            origin = end - view;

        // Tested last so that the start wins for a range longer than the view: view 100 at origin
        // 0 and range 80 to 250 give 150 above, then 80 here.
        if (start < origin)
            origin = start;

        return origin;
    }
}

ViewportScroller::~ViewportScroller()
{
    stopTimer();
}

void ViewportScroller::start (juce::Component& component)
{
    startComponent = &component;
    // scrollFor looks at startViewport first, so one left from an earlier start would hide the
    // component.
    startViewport = nullptr;
    startTimer (scrollPeriodMs);
}

void ViewportScroller::start (juce::Viewport& viewport)
{
    startViewport = &viewport;
    startComponent = nullptr;
    startTimer (scrollPeriodMs);
}

void ViewportScroller::stop()
{
    stopTimer();
}

void ViewportScroller::timerCallback()
{
    scrollFor (juce::Desktop::getMousePosition());
}

void ViewportScroller::scrollFor (juce::Point<int> screenPosition)
{
    juce::Viewport* viewport = startViewport.getComponent();

    if (viewport == nullptr && startComponent != nullptr)
        viewport = startComponent->findParentComponentOfClass<juce::Viewport>();

    for (; viewport != nullptr; viewport = viewport->findParentComponentOfClass<juce::Viewport>())
    {
        auto* content = viewport->getViewedComponent();

        if (content == nullptr)
            continue;

        const auto m = viewport->getLocalPoint (nullptr, screenPosition);
        const int x = scrolledViewOrigin (viewport->getViewPositionX(), m.x, viewport->getWidth(),
                                          viewport->getViewWidth(), content->getWidth());
        const int y = scrolledViewOrigin (viewport->getViewPositionY(), m.y, viewport->getHeight(),
                                          viewport->getViewHeight(), content->getHeight());

        if (x != viewport->getViewPositionX() || y != viewport->getViewPositionY())
            viewport->setViewPosition (x, y);
    }
}

//==============================================================================
void makeVisibleInViewports (juce::Component& component, juce::Rectangle<int> area)
{
    area = area.getIntersection (component.getLocalBounds());
    juce::Component* inner = &component;

    for (auto* viewport = component.findParentComponentOfClass<juce::Viewport>(); viewport != nullptr;
         viewport = viewport->findParentComponentOfClass<juce::Viewport>())
    {
        if (auto* content = viewport->getViewedComponent(); content != nullptr && (content == inner || content->isParentOf (inner)))
        {
            const auto inContent = content->getLocalArea (inner, area);
            const int x = originShowingRange (viewport->getViewPositionX(), viewport->getViewWidth(),
                                              inContent.getX(), inContent.getRight());
            const int y = originShowingRange (viewport->getViewPositionY(), viewport->getViewHeight(),
                                              inContent.getY(), inContent.getBottom());
            viewport->setViewPosition (x, y);
            // Converted after the scroll, because moving the content changed where the range lies
            // in the viewport, and the next viewport out must show the new place.
            area = viewport->getLocalArea (content, inContent);
        }
        else
        {
            // inner lies in the viewport but outside its content, so scrolling would not move it
            // and only the coordinates are converted.
            area = viewport->getLocalArea (inner, area);
        }

        inner = viewport;
    }
}

void makeVisibleInViewports (juce::Component& component)
{
    makeVisibleInViewports (component, component.getLocalBounds());
}

} // namespace flox
