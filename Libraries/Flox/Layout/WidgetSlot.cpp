/*
 * Hands measuring and layout on to a single content widget, whose layoutOptions answer for the
 * default size, the size dependency and the dependent size. A new content arrives in
 * variableChanged, which replaces the child component, lays it out and then announces the size
 * change. Until the slot is initialized such a change does nothing more, and initializeContent
 * attaches whatever content is set by then.
 */
#include "Flox/Layout/WidgetSlot.h"

namespace flox
{

WidgetSlot::WidgetSlot (Widget* initialContent)
{
    setInterceptsMouseClicks (false, true);
    content.set (initialContent, false);
}

WidgetSlot::~WidgetSlot() = default;

//==============================================================================
void WidgetSlot::exportVariable (zek::ObjectExporter& exporter, int index) const
{
    // What fills the slot is put there by code each time; a saved copy would come back twice.
    if (const_cast<WidgetSlot&> (*this).getVariable (index) == &content)
        return;

    DecoratorLayout::exportVariable (exporter, index);
}

bool WidgetSlot::isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    if (&variable == &content)
        return false;

    return DecoratorLayout::isVariableVisible (variable, declarator);
}

void WidgetSlot::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if (&variable != &content)
    {
        DecoratorLayout::variableChanged (variable, changedObject);
        return;
    }

    // There is nothing to replace or lay out yet; initializeContent does the attaching later.
    if (! isInitialized())
        return;

    // A previous content that something else still holds leaves the slot's component; the new one
    // comes in its place.
    removeChildComponentsExcept ({ content.get() });
    // The new content is attached and given its bounds before the size change goes out, so whoever
    // reacts to it finds the slot complete.
    attachChildWidgets();
    resized();
    defaultSizeChanged();
}

void WidgetSlot::childDefaultSizeChangedCallback (Widget&)
{
    defaultSizeChanged();
}

//==============================================================================
void WidgetSlot::computeDefaultSize (int& width, int& height)
{
    width = height = 0;

    if (auto* widget = content.get())
        widget->layoutOptions.getDefaultSize (width, height);
}

int WidgetSlot::getSizeDependency()
{
    if (auto* widget = content.get())
        return widget->layoutOptions.getSizeDependency();

    return DecoratorLayout::getSizeDependency();
}

int WidgetSlot::getDependentSize (int otherDimension)
{
    if (auto* widget = content.get())
        return widget->layoutOptions.getDependentSize (otherDimension);

    return 0;
}

//==============================================================================
void WidgetSlot::initializeContent()
{
    attachChildWidgets();
}

void WidgetSlot::resized()
{
    // Local bounds start at 0, 0: a slot of 200 x 50 passes on the rectangle 0, 0, 200, 50
    // wherever it lies in its parent.
    if (auto* widget = content.get())
        widget->setBoundsFromRectangle (getLocalBounds());
}

WidgetSlotClass::WidgetSlotClass()
    : CppClassOf ({ "DecoratorLayout" })
{
}

} // namespace flox
