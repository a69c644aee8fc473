/*
 * Builds, lays out and tears down a table row that shows its object through a single value widget.
 * initializeContent creates the children from the row and attaches to the table header; a header
 * change then arrives in objectChanged and runs resized again. deinitializeContent undoes this in
 * the opposite direction, leaving the base class until last.
 */
#include "Flox/Table/AdapterTableRowWidget.h"

#include "Flox/Static/GripWidget.h"
#include "Flox/Table/TableHeader.h"
#include "Flox/Utilities/ExpandButton.h"

namespace flox
{

AdapterTableRowWidget::AdapterTableRowWidget()
{
    setOwnedMembersParent();
}

AdapterTableRowWidget::AdapterTableRowWidget (ObjectValueWidget* valueWidget)
{
    setOwnedMembersParent();
    widget.set (valueWidget, false);
}

// Defined here because the header only forward-declares ExpandButton, and deleting it through
// unique_ptr needs the complete type.
AdapterTableRowWidget::~AdapterTableRowWidget() = default;

void AdapterTableRowWidget::setOwnedMembersParent()
{
    widget.setParent (this);
    grip.setParent (this);
    // This class places its own expand button after the indentation, so the base's setting for one
    // at the right is turned off.
    expandButtonAtRight.setValue (false, zek::Notify::no);
}

juce::Button* AdapterTableRowWidget::getExpandButton() const
{
    return expandButton.get();
}

int AdapterTableRowWidget::getIndentationPixels()
{
    auto* row = getTypedTarget();
    // A row at level 3 is indented by 42 pixels; without a row the result is 0.
    return row != nullptr ? indentationStep * row->getIndentation() : 0;
}

//==============================================================================
void AdapterTableRowWidget::initializeContent()
{
    TableRowWidget::initializeContent();

    if (auto* row = getTypedTarget())
    {
        if (row->isDraggable())
        {
            grip.set (new GripWidget(), false);
            addChildWidget (*grip.get());
        }

        if (! row->getChildObjects().empty())
        {
            expandButton = std::make_unique<ExpandButton> (&row->expanded, 1, 2);
            addAndMakeVisible (*expandButton);
        }

        // A value widget given to the constructor is kept; the default is made only when there is
        // none.
        if (widget.get() == nullptr)
            widget.set (createDefaultValueWidget (row->getTarget(), this), false);

        if (auto* valueWidget = widget.get())
        {
            addChildWidget (*valueWidget);
            int defaultWidth = 0, defaultHeight = 0;
            valueWidget->computeDefaultSize (defaultWidth, defaultHeight);
            rowHeight.setValue (defaultHeight);
        }
    }

    // The new children have no bounds yet, and adding them does not resize this widget, so the
    // layout is run by hand.
    resized();

    if (auto* tableHeader = getHeader())
        zek::View::attach (*tableHeader);
}

void AdapterTableRowWidget::deinitializeContent()
{
    // The children leave the component before their owners drop them below.
    removeAllChildWidgets();
    grip.set (nullptr, false);
    widget.set (nullptr, false);

    if (expandButton != nullptr)
    {
        removeChildComponent (expandButton.get());
        expandButton.reset();
    }

    if (auto* tableHeader = getHeader())
        zek::View::detach (*tableHeader);

    TableRowWidget::deinitializeContent();
}

void AdapterTableRowWidget::resized()
{
    const int w = getWidth(), h = getHeight();
    // For level 1 with grip and button in a width of 300: the grip starts at 16, the button at 31
    // and the value widget at 51, 248 wide, ending at 299.
    int x = getIndentationPixels() + 2;

    if (auto* g = grip.get())
    {
        g->setBounds (x, 1, gripWidth, h - 2);
        x += gripSpace;
    }

    if (expandButton != nullptr)
    {
        expandButton->setBounds (x - 2, (h - 20) / 2, 20, 20);
        x += expandButtonSpace;
    }

    if (auto* valueWidget = widget.get())
        valueWidget->setBounds (x, 0, w - x - 1, h);
}

void AdapterTableRowWidget::computeDefaultSize (int& width, int& height)
{
    if (auto* valueWidget = widget.get())
    {
        valueWidget->computeDefaultSize (width, height);
    }
    else
    {
        width = 100;
        height = ObjectTableRow::defaultRowHeight;
    }

    // The 17 pixels are added with or without a grip: a width of 100 at level 2 becomes 100 + 28 +
    // 17 = 145.
    width += getIndentationPixels() + gripSpace;
}

void AdapterTableRowWidget::objectChanged (zek::Object& viewed, zek::Object& changedObject)
{
    // A row can be without a header, so the null check comes before the identity comparison.
    if (auto* tableHeader = getHeader(); tableHeader != nullptr && &viewed == tableHeader)
    {
        resized();
        return;
    }

    TableRowWidget::objectChanged (viewed, changedObject);
}

void AdapterTableRowWidget::paintRow (juce::Graphics& g, bool selected, float, juce::Colour)
{
    // An unselected row draws nothing of its own here.
    if (! selected)
        return;

    g.setColour (getSelectionColour().brighter (0.2f).withMultipliedAlpha (0.8f));
    g.drawRect (0, 0, getWidth(), getHeight(), 2);
}

//==============================================================================
AdapterTableRowWidgetClass::AdapterTableRowWidgetClass()
    : CppClassOf ({ "TableRowWidget", false, {},
                    { ZEK_VARIABLE (AdapterTableRowWidget, widget, "OwnedPointer(ObjectValueWidget)", false) } })
{
}

} // namespace flox
