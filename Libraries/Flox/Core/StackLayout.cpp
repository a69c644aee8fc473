#include "Flox/Core/StackLayout.h"

#include <algorithm>

namespace flox
{

StackLayout::StackLayout (int initialOrientation, double initialMargin)
    : orientation (initialOrientation),
      margin (initialMargin)
{
    orientation.setParent (this);
    margin.setParent (this);
}

StackLayout::~StackLayout()
{
    stopListeningToChildren();
}

void StackLayout::stopListeningToChildren()
{
    for (auto& child : listenedChildren)
        if (auto* component = child.getComponent())
            component->removeComponentListener (this);

    listenedChildren.clear();
}

void StackLayout::childrenChanged()
{
    VectorLayout::childrenChanged();
    stopListeningToChildren();

    for (auto* child : getChildren())
    {
        child->addComponentListener (this);
        listenedChildren.add (child);
    }
}

void StackLayout::componentVisibilityChanged (juce::Component& component)
{
    if (component.getParentComponent() != this)
        return;

    // Showing a child of a hidden stack changes nothing that anyone sees yet; the default size
    // counts every child that is not hidden, so it is told in every case.
    defaultSizeChanged();

    if (isInitialized())
        layoutWidgets();
}

int StackLayout::getMarginPixels() const
{
    const double value = margin.getValue();

    // NaN and negative margins give no gap; huge ones are held to a size a component can have.
    if (! (value > 0.0))
        return 0;

    return (int) std::min (value, (double) (1 << 20));
}

void StackLayout::layoutWidgets()
{
    const bool vertical = isVertical();
    const int gap = getMarginPixels();
    const int across = vertical ? getWidth() : getHeight();
    int position = 0;

    for (int i = 0; i < getNumWidgets(); ++i)
    {
        auto* widget = getWidget (i);

        if (widget == nullptr || ! widget->isShown())
            continue;

        const int left = std::max (0, (vertical ? getHeight() : getWidth()) - position);
        int width = 0, height = 0;

        if (vertical)
            widget->layoutOptions.getSizeInArea (across, left, width, height);
        else
            widget->layoutOptions.getSizeInArea (left, across, width, height);

        if (vertical)
            widget->setBounds (0, position, width, height);
        else
            widget->setBounds (position, 0, width, height);

        position += (vertical ? height : width) + gap;
    }
}

void StackLayout::computeDefaultSize (int& width, int& height)
{
    const bool vertical = isVertical();
    const int gap = getMarginPixels();
    int along = 0, across = 0, numShown = 0;

    for (int i = 0; i < getNumWidgets(); ++i)
    {
        auto* widget = getWidget (i);

        if (widget == nullptr || ! widget->isShown())
            continue;

        int w = 0, h = 0;
        widget->layoutOptions.getDefaultSize (w, h);
        along += vertical ? h : w;
        across = std::max (across, vertical ? w : h);
        ++numShown;
    }

    if (numShown > 1)
        along += gap * (numShown - 1);

    width = vertical ? across : along;
    height = vertical ? along : across;
}

void StackLayout::childDefaultSizeChangedCallback (Widget&)
{
    defaultSizeChanged();
    layoutWidgets();
}

void StackLayout::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    VectorLayout::variableChanged (variable, changedObject);

    if (&variable == &orientation || &variable == &margin)
    {
        defaultSizeChanged();

        if (isInitialized())
            layoutWidgets();
    }
}

StackLayoutClass::StackLayoutClass()
    : CppClassOf ({ "VectorLayout", false, {},
                    { ZEK_VARIABLE (StackLayout, orientation, "Integer", false),
                      ZEK_VARIABLE (StackLayout, margin, "Real", false) } })
{
}

} // namespace flox
