/*
 * Stacks an overlay widget on top of the content, both filling the whole layout. Replacing either
 * one while initialised detaches what is no longer used, attaches the current pair again and lays
 * them out; the default size is large enough for both.
 */
#include "Flox/Layout/WidgetOverlay.h"

#include <algorithm>

namespace flox
{

WidgetOverlay::WidgetOverlay (Widget* initialContent)
{
    // Makes changes of overlay arrive in variableChanged, as those of content do.
    overlay.setParent (this);
    content.set (initialContent, false);
}

WidgetOverlay::~WidgetOverlay() = default;

//==============================================================================
void WidgetOverlay::getChildWidgets (std::vector<Widget*>& list)
{
    if (auto* widget = content.get())
        list.push_back (widget);

    if (auto* widget = overlay.get())
        list.push_back (widget);
}

void WidgetOverlay::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if ((&variable == &content || &variable == &overlay) && isInitialized())
    {
        // Both current widgets are kept, so replacing one does not detach the other.
        removeChildComponentsExcept ({ content.get(), overlay.get() });
        attachContentAndOverlay();
        resized();
    }

    // The widget base, not the decorator: the decorator would take the overlay out again.
    CompositeWidget::variableChanged (variable, changedObject);
}

void WidgetOverlay::childDefaultSizeChangedCallback (Widget& child)
{
    // No new layout is needed here, since the bounds of both depend only on the layout's own size.
    if (&child == content.get() || &child == overlay.get())
        defaultSizeChanged();
}

void WidgetOverlay::computeDefaultSize (int& width, int& height)
{
    width = height = 0;

    // Each axis takes its own maximum: content 300 x 200 with an overlay 120 x 250 gives 300 x
    // 250.
    for (auto* widget : { content.get(), overlay.get() })
    {
        if (widget == nullptr)
            continue;

        int childWidth = 0, childHeight = 0;
        widget->layoutOptions.getDefaultSize (childWidth, childHeight);
        width = std::max (width, childWidth);
        height = std::max (height, childHeight);
    }
}

//==============================================================================
void WidgetOverlay::initializeContent()
{
    attachContentAndOverlay();
}

void WidgetOverlay::deinitializeContent()
{
    removeAllChildWidgets();
}

void WidgetOverlay::resized()
{
    for (auto* widget : { content.get(), overlay.get() })
        if (widget != nullptr)
            widget->setBoundsFromRectangle (getLocalBounds());
}

void WidgetOverlay::attachContentAndOverlay()
{
    // Attaching comes first, so that the overlay's component is looked up afterwards.
    attachChildWidgets();

    // Always on top: a content attached later still goes below it.
    if (auto* widget = overlay.get())
        if (auto* component = widget->getComponent())
            component->setAlwaysOnTop (true);
}

WidgetOverlayClass::WidgetOverlayClass()
    : CppClassOf ({ "DecoratorLayout", false, {},
                    { ZEK_VARIABLE (WidgetOverlay, overlay, "OwnedPointer(Widget)", false) } })
{
}

} // namespace flox
