/*
 * Keeps a layout's child components in step with its widget list and turns drags over it into
 * drops. A list change made with notification reaches updateChildComponents() through
 * variableChanged(), a silent one calls it directly, and either way only while the layout is
 * initialized; initializeContent() catches up on earlier additions. That update ends in resized(),
 * which leaves the placing to layoutWidgets(). The drag callbacks store the last details and a
 * flag for paintOverChildren(), and the drop itself goes to the drop handler.
 */
#include "Flox/Core/VectorLayout.h"

#include "Flox/Core/DragDescription.h"
#include "Flox/Core/DropHandler.h"
#include "Flox/Core/ObjectValueWidget.h"

namespace flox
{

VectorLayout::VectorLayout()
{
    widgets.setParent (this);
    editable.setParent (this);
}

VectorLayout::~VectorLayout() = default;

void VectorLayout::addWidget (Widget* widget, bool notify)
{
    insertWidget (widgets.getNumElements(), widget, notify);
}

void VectorLayout::insertWidget (int index, Widget* widget, bool notify)
{
    // The index may equal the number of widgets, which appends: with 3 widgets, 3 is accepted and
    // 4 is ignored.
    if (widget == nullptr || index < 0 || index > widgets.getNumElements())
        return;

    widgets.insert (index, widget, notify);

    // Without notification the list changed silently: the components follow all the same.
    if (! notify && isInitialized())
        updateChildComponents();
}

void VectorLayout::addWidgetAndNotify (Widget* widget)
{
    insertWidgetAndNotify (widgets.getNumElements(), widget);
}

void VectorLayout::insertWidgetAndNotify (int index, Widget* widget)
{
    if (widget == nullptr || index < 0 || index > widgets.getNumElements())
        return;

    insertWidget (index, widget, true);

    // Code that reacts to the change may already have taken the widget out again; widgetAdded()
    // hears only of one that is still listed.
    if (widgets.contains (widget))
        widgetAdded (*widget);
}

void VectorLayout::clearWidgets (bool notify)
{
    // Deinitialized while still listed: a widget that something else holds survives the clearing
    // and must not stay initialized outside the layout.
    for (auto* element : widgets.getElements())
        if (auto* widget = dynamic_cast<Widget*> (element))
            widget->deinitialize();

    widgets.clear (notify);

    if (! notify && isInitialized())
        updateChildComponents();
}

Widget* VectorLayout::getWidget (int index) const
{
    return dynamic_cast<Widget*> (widgets.getElement (index));
}

void VectorLayout::removeWidget (Widget& widget)
{
    removeWidget (widget, true);
}

void VectorLayout::removeWidget (Widget& widget, bool notify)
{
    const auto index = widgets.indexOf (&widget);

    if (index >= 0)
        removeWidgetAt (index, notify);
}

void VectorLayout::removeWidgetAt (int index, bool notify)
{
    if (index < 0 || index >= widgets.getNumElements())
        return;

    widgets.removeAt (index, notify);

    if (! notify && isInitialized())
        updateChildComponents();
}

int VectorLayout::findWidgetIndexOfClass (const zek::Class* widgetClass) const
{
    if (widgetClass == nullptr)
        return -1;

    for (int i = 0; i < widgets.getNumElements(); ++i)
        if (auto* element = widgets.getElement (i); element != nullptr && element->getClass() == widgetClass)
            return i;

    return -1;
}

ObjectValueWidget* VectorLayout::findValueWidgetWithTarget (const zek::Object& target) const
{
    for (auto* element : widgets.getElements())
        if (auto* valueWidget = dynamic_cast<ObjectValueWidget*> (element))
            if (valueWidget->hasTarget() && valueWidget->getTarget() == &target)
                return valueWidget;

    return nullptr;
}

VectorLayout* VectorLayout::findEnclosingVectorLayout (const zek::Object& object, int depth)
{
    // A negative depth counts away from 0 and so never ends the climb. Owners that are not layouts
    // use up a level too: from a listed widget, depth 1 reaches just the list, depth 2 the layout.
    for (auto* parent = object.getParent(); parent != nullptr && depth != 0; parent = parent->getParent(), --depth)
        if (auto* layout = dynamic_cast<VectorLayout*> (parent))
            return layout;

    return nullptr;
}

bool VectorLayout::isInVectorLayout (const Widget& widget)
{
    // The cast is made on the nearest parent widget alone: a layout further up, beyond another
    // widget, does not count.
    return dynamic_cast<VectorLayout*> (widget.findParentWidget (-1)) != nullptr;
}

//==============================================================================
int VectorLayout::getDropInsertionIndex (int, int)
{
    return getNumWidgets();
}

void VectorLayout::paintDropIndicator (juce::Graphics&, const SourceDetails&)
{
}

int VectorLayout::getIndexAfterKeyPress (int currentIndex, const juce::KeyPress&)
{
    return currentIndex;
}

void VectorLayout::widgetAdded (Widget&)
{
}

Widget* VectorLayout::getDroppedWidget (zek::ObjectSelection& selection, bool& created)
{
    return widgetFromDroppedSelection (selection, created);
}

void VectorLayout::updateChildComponents()
{
    // Components of widgets that left the list go; other components (plain JUCE ones) stay.
    for (int i = 0; i < getNumChildComponents();)
    {
        auto* child = getChildComponent (i);
        auto* widget = Widget::findFromComponent (child);

        // After a removal i stays, because the next child moves into the gap: with children A, B,
        // C and B gone from the list, C is examined next, at index 1.
        if (widget != nullptr && ! widgets.contains (widget))
        {
            removeChildWidget (*widget);

            if (getNumChildComponents() > i && getChildComponent (i) == child)
                juce::Component::removeChildComponent (child);   // not attached through its widget
        }
        else
        {
            ++i;
        }
    }

    for (auto* element : widgets.getElements())
    {
        if (auto* widget = dynamic_cast<Widget*> (element))
        {
            auto* component = widget->getComponent();

            if (component == nullptr || component->getParentComponent() != this)
                addChildWidget (*widget);
        }
    }

    // Called directly because JUCE calls resized() when the size changes, while a changed list
    // needs new placing at the same size.
    if (getWidth() != 0 && getHeight() != 0)
        resized();
}

//==============================================================================
bool VectorLayout::isInterestedInDragSource (const SourceDetails& details)
{
    if (! editable.getValue())
        return false;

    auto payload = DragDescription::createFromSource (details);
    // Interest is decided for the layout as a whole, hence the null neighbour; itemDropped() works
    // out the real one.
    return payload != nullptr && flox::canDrop (payload->getObjects(), payload->getKind(), *this, nullptr, this);
}

void VectorLayout::itemDragEnter (const SourceDetails& details)
{
    if (! editable.getValue())
        return;

    dragOver = true;
    lastDragDetails = details;
    repaint();
}

void VectorLayout::itemDragMove (const SourceDetails& details)
{
    if (! editable.getValue())
        return;

    lastDragDetails = details;
    repaint();
}

void VectorLayout::itemDragExit (const SourceDetails& details)
{
    if (! editable.getValue())
        return;

    dragOver = false;
    lastDragDetails = details;
    repaint();
}

void VectorLayout::itemDropped (const SourceDetails& details)
{
    if (! editable.getValue())
        return;

    const int index = getDropInsertionIndex (details.localPosition.x, details.localPosition.y);
    // The neighbour is the widget the drop goes behind: index 2 gives the widget at 1, and index 0
    // has none.
    zek::Object* neighbour = index > 0 ? widgets.getElement (index - 1) : nullptr;

    // The drop may change the list and repaint: the flag goes first, whatever the handler does.
    dragOver = false;

    if (auto payload = DragDescription::createFromSource (details))
        flox::performDrop (payload->getObjects(), payload->getKind(), *this, neighbour, this);
    repaint();
}

void VectorLayout::paintOverChildren (juce::Graphics& g)
{
    CompositeWidget::paintOverChildren (g);

    if (dragOver && editable.getValue())
        paintDropIndicator (g, lastDragDetails);
}

//==============================================================================
void VectorLayout::initializeContent()
{
    updateChildComponents();
}

void VectorLayout::deinitializeContent()
{
    // The list itself is not touched, so initializeContent() can attach the same widgets again.
    removeAllChildWidgets();
}

void VectorLayout::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    // A change inside a listed widget arrives with another changedObject and needs no new set of
    // components.
    if (&variable == &widgets && &changedObject == &widgets && isInitialized())
        updateChildComponents();

    CompositeWidget::variableChanged (variable, changedObject);
}

void VectorLayout::resized()
{
    layoutWidgets();
}

VectorLayoutClass::VectorLayoutClass()
    : CppClassOf ({ "CompositeWidget", true, {},
                    { ZEK_VARIABLE (VectorLayout, widgets, "OwnedVector(Widget)", false),
                      ZEK_VARIABLE (VectorLayout, editable, "Boolean", false) } })
{
}

} // namespace flox
