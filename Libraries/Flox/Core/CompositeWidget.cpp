/*
 * Gathers the components of a layout's child widgets under the layout's own component.
 */
#include "Flox/Core/CompositeWidget.h"

namespace flox
{

CompositeWidget::CompositeWidget() = default;

CompositeWidget::~CompositeWidget() = default;

void CompositeWidget::attachChildWidgets()
{
    std::vector<Widget*> children;
    getChildWidgets (children);

    for (auto* child : children)
    {
        if (child->hasComponent())
        {
            if (auto* component = child->getComponent())
            {
                // Skipping it keeps its place among the siblings; adding it again could change the
                // stacking order.
                if (component->getParentComponent() == this)
                    continue;

                if (auto* oldParent = component->getParentComponent())
                    oldParent->removeChildComponent (component);
            }
        }

        // Also reached by a child that has no component yet.
        addChildWidget (*child);
    }
}

CompositeWidgetClass::CompositeWidgetClass()
    : CppClassOf ({ "LegacyWidget", true })
{
}

} // namespace flox
