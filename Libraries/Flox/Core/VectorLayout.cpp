#include "Flox/Core/VectorLayout.h"

namespace flox
{

VectorLayout::VectorLayout()
{
    widgets.setParent (this);
}

VectorLayout::~VectorLayout() = default;

void VectorLayout::addWidget (Widget* widget, bool notify)
{
    if (widget == nullptr)
        return;

    widgets.insert (widgets.getNumElements(), widget, notify);

    // Without notification the list changed silently: the components follow all the same.
    if (! notify)
        synchronizeChildren();
}

void VectorLayout::clearWidgets()
{
    widgets.clear (true);
}

Widget* VectorLayout::getWidget (int index) const
{
    return dynamic_cast<Widget*> (widgets.getElement (index));
}

void VectorLayout::removeWidget (Widget& widget)
{
    const auto index = widgets.indexOf (&widget);

    if (index >= 0)
        widgets.removeAt (index, true);
}

bool VectorLayout::isInVectorLayout (const Widget& widget)
{
    return dynamic_cast<VectorLayout*> (widget.findParentWidget (-1)) != nullptr;
}

//==============================================================================
void VectorLayout::initializeContent()
{
    for (auto* element : widgets.getElements())
        if (auto* widget = dynamic_cast<Widget*> (element))
            addChildWidget (*widget);
}

void VectorLayout::deinitializeContent()
{
    removeAllChildWidgets();
}

void VectorLayout::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    CompositeWidget::variableChanged (variable, changedObject);

    if (&variable == &widgets)
        synchronizeChildren();
}

void VectorLayout::resized()
{
    layoutWidgets();
}

void VectorLayout::synchronizeChildren()
{
    if (! isInitialized())
        return;

    for (int i = getNumChildComponents(); --i >= 0;)
        if (auto* child = dynamic_cast<LegacyWidget*> (getChildComponent (i)))
            if (! widgets.contains (child))
                removeChildComponent (child);

    for (auto* element : widgets.getElements())
    {
        if (auto* widget = dynamic_cast<Widget*> (element))
        {
            auto* component = widget->getComponent();

            if (component == nullptr || component->getParentComponent() != this)
                addChildWidget (*widget);
        }
    }

    layoutWidgets();
}

VectorLayoutClass::VectorLayoutClass()
    : CppClassOf ({ "CompositeWidget", true, {},
                    { ZEK_VARIABLE (VectorLayout, widgets, "OwnedVector(Widget)", false) } })
{
}

} // namespace flox
