/*
 * Wraps a content widget in a JUCE viewport, with a holder component between them that carries the
 * content's cell. Scroll position runs both ways: a change of viewPosition moves the viewport
 * through variableChanged, and the viewport's own scrolling comes back through viewportScrolled.
 * Two mutes keep these paths apart: the viewport's flag holds back its reports while components
 * are being swapped or resized, and notificationsMuted stops a reported position from being pushed
 * back. initializeContent builds holder and viewport, showContent fills the holder, and resized
 * does the layout, ending by giving the viewport the stored position and taking back what it
 * accepted.
 */
#include "Flox/Layout/ViewportLayout.h"

#include "Flox/Core/FloxLookAndFeel.h"
#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/State.h"

#include <algorithm>

namespace flox
{

namespace
{
    // These helpers compare whole values, not flags. A value that none of them lists leaves the
    // content at the left or top, since resized starts from 0 on both axes.
    bool viewportCentredHorizontally (juce::int64 j)
    {
        return j == zek::Justification::middleCenter || j == zek::Justification::topCenter
                || j == zek::Justification::bottomCenter;
    }

    bool viewportAtRight (juce::int64 j)
    {
        return j == zek::Justification::middleRight || j == zek::Justification::topRight
                || j == zek::Justification::bottomRight;
    }

    bool viewportCentredVertically (juce::int64 j)
    {
        return j == zek::Justification::middleCenter || j == zek::Justification::middleLeft
                || j == zek::Justification::middleRight;
    }

    bool viewportAtBottom (juce::int64 j)
    {
        return j == zek::Justification::bottomCenter || j == zek::Justification::bottomLeft
                || j == zek::Justification::bottomRight;
    }
}

//==============================================================================
ViewportLayout::Viewport::Viewport (ViewportLayout& owner)
    : layout (owner),
      viewedListener (owner)
{
    // The cast to Widget* comes before the conversion to an integer, so the stored address is that
    // of the Widget part; read it back as a Widget* and nothing else.
    getProperties().set (Widget::widgetPointerProperty,
                         (juce::int64) (juce::pointer_sized_int) static_cast<Widget*> (&owner));
    // With true the listener also hears events of all nested children, so a pan can start on top
    // of any widget in the content.
    addMouseListener (&viewedListener, true);
}

ViewportLayout::Viewport::~Viewport()
{
    // The listener is a member and dies before the juce::Viewport base does, so it has to be
    // unregistered here.
    removeMouseListener (&viewedListener);
}

void ViewportLayout::Viewport::visibleAreaChanged (const juce::Rectangle<int>& newVisibleArea)
{
    if (! muted)
        layout.viewportScrolled (newVisibleArea);
}

bool ViewportLayout::Viewport::ViewedListener::isPanning (const juce::MouseEvent& event) const
{
    return layout.dragWithMiddleClick.getValue() && event.mods.isMiddleButtonDown();
}

void ViewportLayout::Viewport::ViewedListener::mouseDown (const juce::MouseEvent& event)
{
    if (! isPanning (event))
        return;

    // The pan is computed from the position at the press plus the whole drag distance, not from
    // step to step, so limiting at an edge does not build up an offset.
    positionAtPress.x.setValue (layout.viewPosition.x.getValue(), zek::Notify::no);
    positionAtPress.y.setValue (layout.viewPosition.y.getValue(), zek::Notify::no);
}

void ViewportLayout::Viewport::ViewedListener::mouseDrag (const juce::MouseEvent& event)
{
    if (! isPanning (event))
        return;

    // With content of 1000 x 800 in a 400 x 300 layout, x ranges over 0 to 600 and y over 0 to
    // 500. Pressed at x = 100, a drag 30 to the right gives 70, and one 700 to the left gives 800,
    // limited to 600. For content smaller than the layout the inner max keeps the upper limit at
    // 0, so that axis does not pan.
    int contentWidth = 0, contentHeight = 0;

    if (auto* widget = layout.content.get())
        widget->layoutOptions.getDefaultSize (contentWidth, contentHeight);

    // Never past the content's edges.
    const int x = juce::jlimit (0, std::max (0, contentWidth - layout.getWidth()),
                                positionAtPress.x.getValue() - event.getDistanceFromDragStartX());
    const int y = juce::jlimit (0, std::max (0, contentHeight - layout.getHeight()),
                                positionAtPress.y.getValue() - event.getDistanceFromDragStartY());
    layout.setViewPosition (x, y);
}

//==============================================================================
ViewportLayout::ContentHolder::ContentHolder()
{
    // The holder can be larger than the content; its empty area must not catch clicks itself, only
    // the content's component may.
    setInterceptsMouseClicks (false, true);
}

//==============================================================================
ViewportLayout::ViewportLayout()
    : ViewportLayout (nullptr)
{
}

ViewportLayout::ViewportLayout (Widget* initialContent)
    : justification (zek::Justification::topLeft),
      showVerticalScrollbarIfNeeded (true),
      showHorizontalScrollbarIfNeeded (true),
      reserveSizeForScrollBars (false),
      dragWithMiddleClick (true)
{
    // As their parent the layout is told of changes to these variables in variableChanged.
    for (auto* variable : std::initializer_list<zek::Object*> { &justification, &showVerticalScrollbarIfNeeded,
                                                                &showHorizontalScrollbarIfNeeded,
                                                                &reserveSizeForScrollBars, &dragWithMiddleClick,
                                                                &viewPosition, &viewSize })
        variable->setParent (this);

    setInterceptsMouseClicks (false, true);

    if (initialContent != nullptr)
        content.set (initialContent, false);
}

ViewportLayout::~ViewportLayout()
{
    if (viewport != nullptr)
    {
        // Detaching changes the visible area; unmuted, the viewport would report that to a layout
        // already being destroyed.
        viewport->setMuted (true);
        viewport->setViewedComponent (nullptr, false);
        removeChildComponent (viewport.get());
    }

    // Only detaches the content's component, which the holder does not own.
    if (contentHolder != nullptr)
        contentHolder->removeAllChildren();
}

void ViewportLayout::setScrollbarsShown (bool vertical, bool horizontal)
{
    showVerticalScrollbarIfNeeded.setValue (vertical);
    showHorizontalScrollbarIfNeeded.setValue (horizontal);
}

void ViewportLayout::setViewPosition (int x, int y)
{
    // This test also ends the exchange between viewport and variable: a position reported back
    // unchanged goes no further.
    if (viewPosition.x.getValue() == x && viewPosition.y.getValue() == y)
        return;

    // Both coordinates are stored silently and announced together, so a listener never sees the
    // new x with the old y.
    viewPosition.x.setValue (x, zek::Notify::no);
    viewPosition.y.setValue (y, zek::Notify::no);
    viewPosition.changed();
}

void ViewportLayout::ensureWidgetVisible (Widget& widget)
{
    if (viewport == nullptr)
        return;

    auto* viewed = viewport->getViewedComponent();
    auto* component = widget.getComponent();

    if (viewed == nullptr || component == nullptr)
        return;

    // The widget's area in holder coordinates, the same system as viewPosition, however deeply the
    // widget is nested.
    const auto area = viewed->getLocalArea (component, component->getLocalBounds());
    const int viewWidth = viewport->getViewWidth(), viewHeight = viewport->getViewHeight();
    int x = viewPosition.x.getValue(), y = viewPosition.y.getValue();

    // With a view 200 high at y = 0, a widget from 250 to 280 gives 280 - 200 + 10 = 90, so the
    // view ends at 290. A widget at 5 seen from y = 20 gives -5; the viewport limits that to 0 and
    // reports it back.
    if (area.getY() < y)
        y = area.getY() - ensureVisibleMargin;
    else if (area.getBottom() > y + viewHeight)
        y = area.getBottom() - viewHeight + ensureVisibleMargin;

    if (area.getX() < x)
        x = area.getX() - ensureVisibleMargin;
    else if (area.getRight() > x + viewWidth)
        x = area.getRight() - viewWidth + ensureVisibleMargin;

    setViewPosition (x, y);
}

int ViewportLayout::getViewWidth() const
{
    return viewport != nullptr ? viewport->getViewWidth() : 0;
}

int ViewportLayout::getViewHeight() const
{
    return viewport != nullptr ? viewport->getViewHeight() : 0;
}

int ViewportLayout::getScrollBarThickness() const
{
    return viewport != nullptr ? viewport->getScrollBarThickness() : 0;
}

void ViewportLayout::viewportScrolled (const juce::Rectangle<int>& visibleArea)
{
    // The setter restores the earlier value, not false, so a call nested inside variableChanged
    // does not lift the mute set there.
    const juce::ScopedValueSetter<bool> mute (notificationsMuted, true);
    setViewPosition (visibleArea.getX(), visibleArea.getY());

    if (viewSize.width.getValue() != visibleArea.getWidth() || viewSize.height.getValue() != visibleArea.getHeight())
    {
        viewSize.width.setValue (visibleArea.getWidth(), zek::Notify::no);
        viewSize.height.setValue (visibleArea.getHeight(), zek::Notify::no);
        viewSize.changed();
    }
}

void ViewportLayout::applyScrollbars()
{
    // The two false arguments forbid wheel scrolling along an axis whose bar is hidden;
    // viewPosition and panning still move it.
    if (viewport != nullptr)
        viewport->setScrollBarsShown (showVerticalScrollbarIfNeeded.getValue(),
                                      showHorizontalScrollbarIfNeeded.getValue(), false, false);
}

void ViewportLayout::showContent()
{
    if (viewport == nullptr)
        return;

    // The saved position must survive the moments when the viewport sees a holder not yet laid out.
    viewport->setMuted (true);
    contentHolder->removeAllChildren();

    if (auto* widget = content.get())
    {
        widget->initialize();

        if (auto* component = widget->getComponent())
            contentHolder->addAndMakeVisible (component);
    }

    // The holder stays the viewed component when the content is exchanged. Passing false leaves
    // its ownership with contentHolder; otherwise it would be deleted twice.
    if (viewport->getViewedComponent() != contentHolder.get())
        viewport->setViewedComponent (contentHolder.get(), false);

    // Cleared before resized(), which returns early at zero size and would leave the viewport
    // muted.
    viewport->setMuted (false);
    resized();
}

//==============================================================================
void ViewportLayout::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    // Before initialisation the values are only stored; initializeContent applies them.
    if (isInitialized())
    {
        if (&variable == &justification || &variable == &reserveSizeForScrollBars)
        {
            resized();
        }
        else if (&variable == &showVerticalScrollbarIfNeeded || &variable == &showHorizontalScrollbarIfNeeded)
        {
            applyScrollbars();
        }
        else if (&variable == &content)
        {
            showContent();
        }
        else if (&variable == &viewPosition)
        {
            // When muted, the change came from the viewport, which is already there.
            if (! notificationsMuted && viewport != nullptr)
            {
                const juce::ScopedValueSetter<bool> mute (notificationsMuted, true);
                viewport->setViewPosition (viewPosition.x.getValue(), viewPosition.y.getValue());
            }
        }
    }

    // The decorator's own handling of content would put the content under the layout's component.
    CompositeWidget::variableChanged (variable, changedObject);
}

void ViewportLayout::childDefaultSizeChangedCallback (Widget&)
{
    resized();
    defaultSizeChanged();
}

void ViewportLayout::writeVariable (zek::ObjectExporter& exporter, int index) const
{
    DecoratorLayout::writeVariable (exporter, index);

    // The user's scroll position is part of the saved state, where the variable stands.
    if (const_cast<ViewportLayout&> (*this).getVariable (index) == &viewPosition)
        exporter.writeObjectVariable ("viewPosition", viewPosition);
}

bool ViewportLayout::readVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    if (name == "viewPosition")
    {
        const auto& state = importer.getCurrentState();

        // A void state counts as read and leaves the current position alone.
        if (state == nullptr || state->isVoid())
            return true;

        // Loaded into a temporary so that a failed load does not leave viewPosition half changed.
        zek::PixelPoint loaded;

        if (! loaded.load (importer))
            return false;

        setViewPosition (loaded.x.getValue(), loaded.y.getValue());
        return true;
    }

    return DecoratorLayout::readVariable (importer, name);
}

void ViewportLayout::computeDefaultSize (int& width, int& height)
{
    width = height = 0;

    if (auto* widget = content.get())
        widget->layoutOptions.getDefaultSize (width, height);
}

int ViewportLayout::getSizeDependency()
{
    if (auto* widget = content.get())
        return widget->layoutOptions.getSizeDependency();

    return SizeDependency::noSizeDependency;
}

int ViewportLayout::getDependentSize (int otherDimension)
{
    if (auto* widget = content.get())
        return widget->layoutOptions.getDependentSize (otherDimension);

    return 0;
}

void ViewportLayout::initializeContent()
{
    // Holder and viewport are created and released together, which is why other methods test only
    // viewport before using both.
    contentHolder = std::make_unique<ContentHolder>();
    viewport = std::make_unique<Viewport> (*this);
    viewport->setInterceptsMouseClicks (true, true);
    applyScrollbars();
    addAndMakeVisible (*viewport);
    viewport->toFront (false);
    showContent();
}

void ViewportLayout::deinitializeContent()
{
    if (auto* widget = content.get())
        widget->deinitialize();

    if (viewport == nullptr)
        return;

    // Without the mute, dropping the viewed component would report an empty area and overwrite
    // viewPosition, which has to last until the next initializeContent.
    if (! viewport->isMuted())
    {
        viewport->setMuted (true);
        viewport->setViewedComponent (nullptr, false);
    }

    removeChildComponent (viewport.get());
    viewport.reset();
    contentHolder->removeAllChildren();
    contentHolder.reset();
}

void ViewportLayout::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    // The event is converted to the viewport's coordinates first; a wheel move the viewport does
    // not use goes on to the base class.
    if (viewport != nullptr && viewport->useMouseWheelMoveIfNeeded (event.getEventRelativeTo (viewport.get()), wheel))
        return;

    DecoratorLayout::mouseWheelMove (event, wheel);
}

void ViewportLayout::paint (juce::Graphics& g)
{
    DecoratorLayout::paint (g);

    if (content.get() == nullptr)
    {
        g.setColour (findColour (FloxLookAndFeel::inactiveTextColourId));
        g.drawText (caption.toString(), getLocalBounds(), juce::Justification::centred, true);
    }
}

void ViewportLayout::resized()
{
    const int w = getWidth(), h = getHeight();

    // At zero size nothing is laid out, so a position loaded earlier is not clamped against an
    // empty view.
    if (w == 0 || h == 0 || viewport == nullptr)
        return;

    auto* widget = content.get();
    const int r = widget != nullptr ? (int) widget->layoutOptions.rightMargin.getValue() : 0;
    const int b = widget != nullptr ? (int) widget->layoutOptions.bottomMargin.getValue() : 0;

    // While the viewport and the holder change size, the viewport may see a position clamped to a
    // holder not yet laid out: the position is given back to it once both are in place.
    viewport->setMuted (true);
    viewport->setBounds (0, 0, w + r, h + b);

    if (widget == nullptr)
    {
        // Returns without viewportScrolled, so viewPosition keeps its value while there is no
        // content.
        contentHolder->setSize (0, 0);
        viewport->setMuted (false);
        return;
    }

    int vw = viewport->getWidth(), vh = viewport->getHeight(), cw = 0, ch = 0;
    widget->layoutOptions.getSizeInArea (vw, vh, cw, ch);

    const bool reserve = reserveSizeForScrollBars.getValue();
    // A horizontal bar takes height and a vertical one width. In a 400 x 300 view with content 300
    // x 500 and bars 8 thick, 300 < 500 makes the vertical bar count and vw becomes 392. With
    // reserve both are subtracted even when the content fits.
    const bool horizontalBarCounts = vw < cw || reserve;
    const bool verticalBarCounts = vh < ch || reserve;

    if (horizontalBarCounts)
        vh -= viewport->getScrollBarThickness();

    if (verticalBarCounts)
        vw -= viewport->getScrollBarThickness();

    // The first size was found for the full area; content that stretches has to be measured again
    // in what the bars leave.
    if (horizontalBarCounts || verticalBarCounts)
        widget->layoutOptions.getSizeInArea (vw, vh, cw, ch);

    const auto j = justification.getValue();
    int x = 0, y = 0;

    // Along an axis where the content is larger than the view, the holder scrolls and the cell
    // stays at its origin.
    if (vw >= cw)
    {
        // For content 300 x 200 in a 392 x 300 view, middleRight gives x = 92 and y = 50.
        if (viewportCentredHorizontally (j))
            x = (vw - cw) / 2;
        else if (viewportAtRight (j))
            x = vw - cw;
    }

    if (vh >= ch)
    {
        if (viewportCentredVertically (j))
            y = (vh - ch) / 2;
        else if (viewportAtBottom (j))
            y = vh - ch;
    }

    // Along an axis where the content now fits, the view goes back to its start first: a holder left
    // scrolled from a larger content would stick out of the view, and the JUCE viewport would keep
    // its scroll bars for it, and with them a view smaller than the content.
    if (vw >= cw || vh >= ch)
        viewport->setViewPosition (vw >= cw ? 0 : viewport->getViewPositionX(), vh >= ch ? 0 : viewport->getViewPositionY());

    // Has to precede restoring the position, because JUCE limits a view position by the viewed
    // component's size.
    contentHolder->setSize (std::max (vw, cw), std::max (vh, ch));
    widget->setBounds (x, y, cw, ch);

    viewport->setViewPosition (viewPosition.x.getValue(), viewPosition.y.getValue());
    viewport->setMuted (false);

    // The viewport keeps the position within the content: what it shows is the position now.
    viewportScrolled (viewport->getViewArea());
}

// The defaults here repeat those set in the constructor; change both together.
ViewportLayoutClass::ViewportLayoutClass()
    : CppClassOf ({ "DecoratorLayout", false, {},
                    { ZEK_VARIABLE (ViewportLayout, justification, "Justification", false, { { "default", "\"topLeft\"" } }),
                      ZEK_VARIABLE (ViewportLayout, showVerticalScrollbarIfNeeded, "Boolean", false, { { "default", "true" } }),
                      ZEK_VARIABLE (ViewportLayout, showHorizontalScrollbarIfNeeded, "Boolean", false, { { "default", "true" } }),
                      ZEK_VARIABLE (ViewportLayout, reserveSizeForScrollBars, "Boolean", false, { { "default", "false" } }),
                      ZEK_VARIABLE (ViewportLayout, dragWithMiddleClick, "Boolean", false, { { "default", "true" } }),
                      ZEK_VARIABLE (ViewportLayout, viewPosition, "PixelPoint", false),
                      ZEK_VARIABLE (ViewportLayout, viewSize, "PixelSize", false) } })
{
}

} // namespace flox
