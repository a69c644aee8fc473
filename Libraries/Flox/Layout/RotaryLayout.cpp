/*
 * Keeps one child of a list visible over the full area and hides the rest. The variable
 * visibleWidgetIndex drives it: showing or adding a child only stores an index, and
 * variableChanged then calls applyVisibleIndex to correct the index and switch visibility. Default
 * and dependent sizes are passed through from the visible child, so a switch also announces a new
 * default size.
 */
#include "Flox/Layout/RotaryLayout.h"

#include "Flox/Core/SizeDependency.h"

namespace flox
{

RotaryLayout::RotaryLayout()
{
    visibleWidgetIndex.setParent (this);
    editable.setValue (false, zek::Notify::no);
}

RotaryLayout::~RotaryLayout() = default;

Widget* RotaryLayout::getVisibleWidget() const
{
    return getWidget ((int) visibleWidgetIndex.getValue());
}

void RotaryLayout::showChild (Widget& child)
{
    const int index = widgets.indexOf (&child);

    if (index >= 0)
        visibleWidgetIndex.setValue (index);
}

void RotaryLayout::applyVisibleIndex()
{
    // Storing the corrected index below comes back here through variableChanged; the flag ends
    // that nested call at once.
    if (applyingIndex)
        return;

    const juce::ScopedValueSetter<bool> guard (applyingIndex, true);
    const int n = getNumWidgets();
    int index = (int) visibleWidgetIndex.getValue();

    // With three children, -1 becomes 0 and 5 becomes 2. In an empty list, an index of 4 becomes
    // -1 and a negative one stays as it is.
    if (index < 0 && n > 0)
        index = 0;
    else if (index >= n)
        index = n - 1;

    visibleWidgetIndex.setValue (index);

    for (int i = 0; i < n; ++i)
    {
        if (auto* child = getWidget (i))
        {
            child->setVisible (i == index);

            if (i == index)
            {
                child->layoutOptions.stretchInParentHorizontal.setValue (true);
                child->layoutOptions.stretchInParentVertical.setValue (true);
                child->setBoundsFromRectangle (getLocalBounds());
            }
        }
    }
}

void RotaryLayout::layoutWidgets()
{
    if (auto* child = getVisibleWidget())
        child->setBoundsFromRectangle (getLocalBounds());
}

void RotaryLayout::widgetAdded (Widget& widget)
{
    const int index = widgets.indexOf (&widget);

    if (index >= 0)
        visibleWidgetIndex.setValue (index);
}

void RotaryLayout::computeDefaultSize (int& width, int& height)
{
    width = height = 0;

    if (auto* child = getVisibleWidget())
        child->layoutOptions.getDefaultSize (width, height);
}

int RotaryLayout::getSizeDependency()
{
    auto* child = getVisibleWidget();
    return child != nullptr ? child->layoutOptions.getSizeDependency() : (int) SizeDependency::noSizeDependency;
}

int RotaryLayout::getDependentSize (int otherDimension)
{
    auto* child = getVisibleWidget();
    return child != nullptr ? child->layoutOptions.getDependentSize (otherDimension) : 0;
}

void RotaryLayout::childDefaultSizeChangedCallback (Widget& child)
{
    // Hidden children may change size without effect, since only the visible one is measured.
    if (&child == getVisibleWidget())
        defaultSizeChanged();
}

void RotaryLayout::initializeContent()
{
    // The index is settled first, so the base class initialises with the right child visible.
    applyVisibleIndex();
    VectorLayout::initializeContent();
}

void RotaryLayout::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if (&variable == &visibleWidgetIndex)
    {
        applyVisibleIndex();
        defaultSizeChanged();
    }

    VectorLayout::variableChanged (variable, changedObject);

    // Runs after the base class has handled the change, and only when the list itself changed, not
    // something inside it. A removal can leave the index past the end or on a different child.
    if (&variable == &widgets && &changedObject == &widgets)
        applyVisibleIndex();
}

RotaryLayoutClass::RotaryLayoutClass()
    : CppClassOf ({ "VectorLayout", false, {},
                    { ZEK_VARIABLE (RotaryLayout, visibleWidgetIndex, "Integer", false, { { "default", "-1" } }) } })
{
}

} // namespace flox
