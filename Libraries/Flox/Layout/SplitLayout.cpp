/*
 * Divides its area between two owned widgets with a bar between them, stacked or side by side. A
 * juce::StretchableLayoutManager holds the size limits of three items (first, bar, second), and
 * resized asks it for rectangles. Control runs both ways: a changed variable is written to the
 * manager's items and laid out, while resizeBarMoved reads the manager's sizes back into ratio.
 * The flag updatingRatioFromBar keeps these two paths from feeding each other. The items must be
 * set before the first layout, which initializeContent does.
 */
#include "Flox/Layout/SplitLayout.h"

#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Layout/SplitLayoutStretchableResizerBar.h"
#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/ObjectImporter.h"

#include <algorithm>

namespace flox
{

namespace
{
    /** The layout items: first, the bar, second. */
    enum SplitLayoutItem : int { splitFirstItem = 0, splitBarItem = 1, splitSecondItem = 2 };

    juce::Rectangle<int> splitStoredBounds (const Widget& widget)
    {
        return { widget.getBoundsX(), widget.getBoundsY(), widget.getBoundsWidth(), widget.getBoundsHeight() };
    }

    // A child takes part only when it exists, is expanded and is itself shown; when either child
    // fails this, the split gives way to a single full-size child or to nothing.
    bool splitChildTakesPart (const zek::OwnedPointer<Widget>& pointer, const zek::Boolean& expanded)
    {
        auto* widget = pointer.get();
        return widget != nullptr && expanded.getValue() && widget->isShown();
    }
}

// The limits follow the layout manager's convention: positive values are pixels, negative ones are
// shares of the total. The defaults 1.0 and -1.0 therefore mean from one pixel up to the whole
// length.
SplitLayout::SplitLayout()
    : orientation (zek::Orientation::vertical),
      ratio (0.5),
      firstMinimumSize (1.0),
      firstMaximumSize (-1.0),
      firstExpanded (true),
      secondMinimumSize (1.0),
      secondMaximumSize (-1.0),
      secondExpanded (true),
      haveResizeBar (true),
      miniResizeBar (false),
      resizeOtherDimension (true),
      resizeBarClick (ExpandMode::none)
{
    for (auto* variable : std::initializer_list<zek::Object*> { &orientation, &ratio, &first, &firstMinimumSize,
                                                                &firstMaximumSize, &firstExpanded, &second,
                                                                &secondMinimumSize, &secondMaximumSize, &secondExpanded,
                                                                &haveResizeBar, &miniResizeBar, &resizeOtherDimension,
                                                                &resizeBarClick })
        variable->setParent (this);
}

SplitLayout::~SplitLayout()
{
    if (resizeBar != nullptr)
        removeChildComponent (resizeBar.get());
}

// Any value other than horizontal counts as vertical, which means first above second.
bool SplitLayout::isVertical() const noexcept
{
    return orientation.getValue() != zek::Orientation::horizontal;
}

bool SplitLayout::isFirstShown() const
{
    return splitChildTakesPart (first, firstExpanded);
}

bool SplitLayout::isSecondShown() const
{
    return splitChildTakesPart (second, secondExpanded);
}

// Without a bar the thickness is 0, so both the default size and the layout manager leave no gap
// between the children.
int SplitLayout::getResizeBarThickness() const noexcept
{
    if (! haveResizeBar.getValue())
        return 0;

    return miniResizeBar.getValue() ? miniResizeBarThickness : resizeBarThickness;
}

//==============================================================================
void SplitLayout::setFirst (Widget* widget)
{
    first.set (widget, true);
    // The minus sign marks a proportion: a ratio of 0.3 gives -0.3 here and 0.3 - 1.0 = -0.7 for
    // second, together the whole length.
    layoutManager.setItemLayout (splitFirstItem, firstMinimumSize.getValue(), firstMaximumSize.getValue(),
                                 -ratio.getValue());
}

void SplitLayout::setSecond (Widget* widget)
{
    second.set (widget, true);
    layoutManager.setItemLayout (splitSecondItem, secondMinimumSize.getValue(), secondMaximumSize.getValue(),
                                 ratio.getValue() - 1.0);
}

void SplitLayout::applyResizeBarItem()
{
    // Minimum, maximum and preferred size are equal, so the manager can neither stretch nor shrink
    // the bar.
    const double thickness = getResizeBarThickness();
    layoutManager.setItemLayout (splitBarItem, thickness, thickness, thickness);
}

void SplitLayout::applyChildItems()
{
    // The preferred sizes are proportions: ratio for first, the rest for second.
    layoutManager.setItemLayout (splitFirstItem, firstMinimumSize.getValue(), firstMaximumSize.getValue(),
                                 -ratio.getValue());
    layoutManager.setItemLayout (splitSecondItem, secondMinimumSize.getValue(), secondMaximumSize.getValue(),
                                 ratio.getValue() - 1.0);
}

// The bar receives its direction and click mode in its constructor, so a change of either needs a
// new bar. With haveResizeBar off, a plain component takes its place: resizeBar is then still
// non-null, but the casts to the real bar type elsewhere yield null and skip the bar's functions.
void SplitLayout::rebuildResizeBar()
{
    if (resizeBar != nullptr)
    {
        removeChildComponent (resizeBar.get());
        resizeBar.reset();
    }

    if (haveResizeBar.getValue())
        resizeBar = std::make_unique<SplitLayoutStretchableResizerBar> (*this, layoutManager, splitBarItem,
                                                                        ! isVertical(),
                                                                        (int) resizeBarClick.getValue());
    else
        resizeBar = std::make_unique<juce::Component>();

    addAndMakeVisible (*resizeBar);
    // The bar stays above the children, without taking the keyboard focus.
    resizeBar->toFront (false);
}

void SplitLayout::toggleCollapsed()
{
    if (auto* bar = dynamic_cast<SplitLayoutStretchableResizerBar*> (resizeBar.get()))
        bar->toggleCollapsed();
}

void SplitLayout::resizeBarMoved()
{
    // Setting ratio below calls variableChanged, which would write the items back to the manager
    // and lay out a second time in the middle of the move. The flag must stay set until resized
    // has returned.
    updatingRatioFromBar = true;

    if (haveResizeBar.getValue() && first.get() != nullptr && second.get() != nullptr)
    {
        // The sizes the layout manager now gives the two children along the axis.
        const double a = layoutManager.getItemCurrentAbsoluteSize (splitFirstItem);
        const double b = layoutManager.getItemCurrentAbsoluteSize (splitSecondItem);

        // Sizes of 150 and 450 give 150 / 600 = 0.25; the bar's thickness is not counted. When
        // both sizes are 0 the old ratio is kept, which avoids a division by zero.
        if (a + b != 0.0)
            ratio.setValue (juce::jlimit (0.0, 1.0, a / (a + b)));
    }

    resized();
    updatingRatioFromBar = false;
}

//==============================================================================
void SplitLayout::computeDefaultSize (int& width, int& height)
{
    const bool firstShown = isFirstShown(), secondShown = isSecondShown();

    // With no child taking part there is nothing to measure, so the base class decides.
    if (! firstShown && ! secondShown)
    {
        CompositeWidget::computeDefaultSize (width, height);
        return;
    }

    int w1 = 0, h1 = 0, w2 = 0, h2 = 0;

    if (firstShown)
        first.get()->layoutOptions.getDefaultSize (w1, h1);

    if (secondShown)
        second.get()->layoutOptions.getDefaultSize (w2, h2);

    // A single child fills the layout without a bar, so its default size is passed on unchanged.
    if (! (firstShown && secondShown))
    {
        width = firstShown ? w1 : w2;
        height = firstShown ? h1 : h2;
        return;
    }

    const int thickness = getResizeBarThickness();

    // Lengths add up along the split and the larger size wins across it. Children of 200 x 100 and
    // 300 x 50, stacked, give width 300 and height 150 plus the bar's thickness.
    if (isVertical())
    {
        width = std::max (w1, w2);
        height = h1 + thickness + h2;
    }
    else
    {
        width = w1 + thickness + w2;
        height = std::max (h1, h2);
    }
}

void SplitLayout::initializeContent()
{
    // The bar is made after the children are attached, so that it ends up in front of them. The
    // two item calls then give the manager all three entries that resized relies on.
    attachChildWidgets();
    rebuildResizeBar();
    applyResizeBarItem();
    applyChildItems();
}

// Takes the children out but does not reset first and second; only the bar is destroyed, and
// initializeContent makes a new one.
void SplitLayout::deinitializeContent()
{
    if (auto* widget = second.get())
        removeChildWidget (*widget);

    if (auto* widget = first.get())
        removeChildWidget (*widget);

    if (resizeBar != nullptr)
    {
        removeChildComponent (resizeBar.get());
        resizeBar.reset();
    }
}

void SplitLayout::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    CompositeWidget::variableChanged (variable, changedObject);

    // Before initialisation there is no bar or attached child to update, and initializeContent
    // reads the current values of the variables anyway.
    if (! isInitialized())
        return;

    if (&variable == &first || &variable == &second)
    {
        attachChildWidgets();
        resized();
    }
    else if (&variable == &haveResizeBar || &variable == &firstExpanded || &variable == &secondExpanded
              || &variable == &orientation || &variable == &resizeBarClick)
    {
        // Expansion changes come here too: the new bar starts without bounds, and resized then
        // gives it either its place or an empty rectangle.
        rebuildResizeBar();
        // A bar that comes back needs its thickness again.
        applyResizeBarItem();
        resized();
    }
    else if (&variable == &miniResizeBar)
    {
        // The bar object itself stays, since only its thickness in the manager differs.
        applyResizeBarItem();
        resized();
    }
    else if (&variable == &ratio || &variable == &firstMinimumSize || &variable == &firstMaximumSize
              || &variable == &secondMinimumSize || &variable == &secondMaximumSize)
    {
        // While the bar is being moved, the manager already has the sizes from which ratio was
        // computed, and resizeBarMoved does the layout itself.
        if (! updatingRatioFromBar)
        {
            applyChildItems();
            resized();
        }
    }
}

void SplitLayout::writeVariable (zek::ObjectExporter& exporter, int index) const
{
    CompositeWidget::writeVariable (exporter, index);

    // The user's share is part of the saved state, once, where the variable stands.
    if (const_cast<SplitLayout&> (*this).getVariable (index) == &ratio)
        exporter.writeObjectVariable ("ratio", ratio);
}

bool SplitLayout::readVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    if (name == "ratio")
    {
        const auto& state = importer.getCurrentState();

        // An absent or void value counts as read: ratio keeps its present value and the import
        // goes on.
        if (state == nullptr || state->isVoid())
            return true;

        return ratio.load (importer);
    }

    return CompositeWidget::readVariable (importer, name);
}

void SplitLayout::resized()
{
    const int w = getWidth(), h = getHeight();

    // With an empty area the old bounds are kept, so the manager's sizes are not squeezed to
    // nothing by a layout that has no room yet.
    if (w == 0 || h == 0)
        return;

    const bool firstShown = isFirstShown(), secondShown = isSecondShown();

    // A child that exists but takes no part gets empty bounds, so that it neither covers its
    // neighbour nor receives the mouse.
    if (first.get() != nullptr && ! firstShown)
        first.get()->setBounds (0, 0, 0, 0);

    if (second.get() != nullptr && ! secondShown)
        second.get()->setBounds (0, 0, 0, 0);

    // From here on, past this block, both pointers are known to be non-null, which the
    // dereferences below depend on.
    if (! (firstShown && secondShown))
    {
        if (resizeBar != nullptr)
            resizeBar->setBounds (0, 0, 0, 0);

        if (firstShown)
            first.get()->setBounds (0, 0, w, h);
        else if (secondShown)
            second.get()->setBounds (0, 0, w, h);

        return;
    }

    // The layout manager places three stand-in components; their rectangles go to the children's
    // stored bounds and to the bar.
    juce::Component firstArea, barArea, secondArea;
    // The present bounds are loaded first because the manager sets only position and length along
    // the split when resizeOtherDimension is off; the other coordinates are then kept from here.
    firstArea.setBounds (splitStoredBounds (*first.get()));
    secondArea.setBounds (splitStoredBounds (*second.get()));

    if (resizeBar != nullptr)
        barArea.setBounds (resizeBar->getBounds());

    juce::Component* components[] = { &firstArea, &barArea, &secondArea };
    // The order of the array must match the item indices 0, 1 and 2, as the manager pairs
    // components and items by position.
    layoutManager.layOutComponents (components, 3, 0, 0, w, h, isVertical(), resizeOtherDimension.getValue());

    first.get()->setBoundsFromRectangle (firstArea.getBounds());
    second.get()->setBoundsFromRectangle (secondArea.getBounds());

    if (resizeBar != nullptr)
        resizeBar->setBounds (barArea.getBounds());
}

int SplitLayout::getCollapseArrowDirection() const
{
    auto* bar = dynamic_cast<SplitLayoutStretchableResizerBar*> (resizeBar.get());
    const int mode = (int) resizeBarClick.getValue();

    // The value -1 means no arrow: there is no real bar, or a click on it has no child to open or
    // close.
    if (bar == nullptr || (mode != ExpandMode::first && mode != ExpandMode::second))
        return -1;

    // Towards where a double-click sends the bar: the end when it opens first or closes second.
    const bool collapsed = layoutManager.getItemCurrentPosition (splitBarItem) == bar->getCollapsedPosition();
    // In mode second with the bar not collapsed, the bar would move to the end, so a vertical
    // split gives 2 (down) and a horizontal one 1 (right). Once collapsed, the same mode gives 0
    // (up) or 3 (left).
    const bool towardsEnd = (collapsed && mode == ExpandMode::first) || (! collapsed && mode == ExpandMode::second);
    return isVertical() ? (towardsEnd ? 2 : 0) : (towardsEnd ? 1 : 3);
}

void SplitLayout::paintCollapseArrow (juce::Graphics& g)
{
    const int direction = getCollapseArrowDirection();
    auto* lookAndFeel = dynamic_cast<FloxLookAndFeel*> (&getLookAndFeel());

    // A direction of 0 or more is returned only when the bar exists, so resizeBar can be used
    // below without its own null check.
    if (direction < 0 || lookAndFeel == nullptr)
        return;

    // Twice the bar's size around its centre.
    const auto area = resizeBar->getBounds();
    // A bar at (0, 300) of size 400 x 8 gives (-200, 296) and 800 x 16: the centre stays at (200,
    // 304).
    const juce::Rectangle<int> arrowArea (area.getX() - area.getWidth() / 2, area.getY() - area.getHeight() / 2,
                                          2 * area.getWidth(), 2 * area.getHeight());
    lookAndFeel->drawTriangle (g, arrowArea.toFloat(), direction, true, false, 4.0f);
}

void SplitLayout::paintOverChildren (juce::Graphics& g)
{
    CompositeWidget::paintOverChildren (g);

    // The arrow is drawn over the children because its area reaches beyond the bar. Passing true
    // also counts the mouse over components inside the bar.
    if (resizeBar != nullptr && resizeBar->isMouseOver (true))
        paintCollapseArrow (g);
}

// The defaults given here repeat the initial values in the SplitLayout constructor; a change to
// one must be made in the other too.
SplitLayoutClass::SplitLayoutClass()
    : CppClassOf ({ "CompositeWidget", false, {},
                    { ZEK_VARIABLE (SplitLayout, orientation, "Orientation", false, { { "default", "\"vertical\"" } }),
                      ZEK_VARIABLE (SplitLayout, ratio, "Percentage", false, { { "default", "0.5" } }),
                      ZEK_VARIABLE (SplitLayout, first, "OwnedPointer(Widget)", false),
                      ZEK_VARIABLE (SplitLayout, firstMinimumSize, "Real", false, { { "default", "1.0" } }),
                      ZEK_VARIABLE (SplitLayout, firstMaximumSize, "Real", false, { { "default", "-1.0" } }),
                      ZEK_VARIABLE (SplitLayout, firstExpanded, "Boolean", false, { { "default", "true" } }),
                      ZEK_VARIABLE (SplitLayout, second, "OwnedPointer(Widget)", false),
                      ZEK_VARIABLE (SplitLayout, secondMinimumSize, "Real", false, { { "default", "1.0" } }),
                      ZEK_VARIABLE (SplitLayout, secondMaximumSize, "Real", false, { { "default", "-1.0" } }),
                      ZEK_VARIABLE (SplitLayout, secondExpanded, "Boolean", false, { { "default", "true" } }),
                      ZEK_VARIABLE (SplitLayout, haveResizeBar, "Boolean", false, { { "default", "true" } }),
                      ZEK_VARIABLE (SplitLayout, miniResizeBar, "Boolean", false),
                      ZEK_VARIABLE (SplitLayout, resizeOtherDimension, "Boolean", false, { { "default", "true" } }),
                      ZEK_VARIABLE (SplitLayout, resizeBarClick, "ExpandMode", false, { { "default", "\"none\"" } }) } })
{
}

} // namespace flox
