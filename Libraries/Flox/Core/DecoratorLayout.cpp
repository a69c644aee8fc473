/*
 * Keeps one content widget's component in step with the pointer that owns it. Setting the pointer
 * reaches variableChanged(), which removes the old component, adds the new one and lays it out.
 * Before initialization these steps are skipped, and initializeContent() adds the content instead.
 */
#include "Flox/Core/DecoratorLayout.h"

#include <algorithm>

namespace flox
{

DecoratorLayout::DecoratorLayout()
{
    content.setParent (this);
}

DecoratorLayout::~DecoratorLayout() = default;

void DecoratorLayout::computeDefaultSize (int& width, int& height)
{
    // The content's options count: its margins and limits, and nothing at all while it is hidden.
    if (auto* widget = content.get())
        widget->layoutOptions.getDefaultSize (width, height);
    else
        CompositeWidget::computeDefaultSize (width, height);
}

void DecoratorLayout::initializeContent()
{
    if (auto* widget = content.get())
        addChildWidget (*widget);
}

void DecoratorLayout::deinitializeContent()
{
    removeAllChildWidgets();
}

void DecoratorLayout::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    CompositeWidget::variableChanged (variable, changedObject);

    // Changes of other variables, or inside the content, leave the child components alone.
    if (&variable == &content)
        synchronizeContent();
}

void DecoratorLayout::resized()
{
    if (auto* widget = content.get())
        widget->setBoundsFromRectangle (getContentArea());
}

void DecoratorLayout::removeChildComponentsExcept (std::initializer_list<const Widget*> keep)
{
    if (! isInitialized())
        return;

    // Runs backwards because a removal shifts the indices of the children after it.
    for (int i = getNumChildComponents(); --i >= 0;)
        if (auto* child = dynamic_cast<LegacyWidget*> (getChildComponent (i)))
            if (std::find (keep.begin(), keep.end(), child) == keep.end())
                removeChildComponent (child);
}

void DecoratorLayout::synchronizeContent()
{
    if (! isInitialized())
        return;

    auto* widget = content.get();
    // A null widget matches no child, so an emptied pointer clears out every legacy widget
    // component.
    removeChildComponentsExcept ({ widget });

    if (widget != nullptr)
    {
        auto* component = widget->getComponent();

        if (component == nullptr || component->getParentComponent() != this)
            addChildWidget (*widget);
    }

    // Called directly because new content leaves the layout's own size unchanged, so JUCE would
    // not call it.
    resized();
}

DecoratorLayoutClass::DecoratorLayoutClass()
    : CppClassOf ({ "CompositeWidget", false, {},
                    { ZEK_VARIABLE (DecoratorLayout, content, "OwnedPointer(Widget)", false) } })
{
}

} // namespace flox
