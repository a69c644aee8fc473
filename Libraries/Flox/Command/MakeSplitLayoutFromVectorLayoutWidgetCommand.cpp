/*
 * Splits the layout around a widget in two, with the old layout on the first side and the widget
 * in a new tabbed layout on the second. All checks come first, so an early return leaves the tree
 * as it was. After them the order is fixed: detach the widget, detach the layout, build the split
 * from both, then put the split where the layout was.
 */
#include "Flox/Command/MakeSplitLayoutFromVectorLayoutWidgetCommand.h"

#include "Flox/Core/VectorLayout.h"
#include "Flox/Layout/SplitLayout.h"
#include "Flox/Layout/TabbedLayout.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace flox
{

MakeSplitLayoutFromVectorLayoutWidgetCommand::MakeSplitLayoutFromVectorLayoutWidgetCommand()
{
    orientation.setParent (this);
}

MakeSplitLayoutFromVectorLayoutWidgetCommand::MakeSplitLayoutFromVectorLayoutWidgetCommand (Widget* widget, int orientationValue)
    : Command<Widget> (widget)
{
    orientation.setParent (this);
    // Set without notification, since the command is still being built.
    orientation.setValue (orientationValue, zek::Notify::no);
}

MakeSplitLayoutFromVectorLayoutWidgetCommand::~MakeSplitLayoutFromVectorLayoutWidgetCommand() = default;

juce::String MakeSplitLayoutFromVectorLayoutWidgetCommand::getCaption()
{
    return "New " + orientation.getElementName() + " group";
}

void MakeSplitLayoutFromVectorLayoutWidgetCommand::execute (zek::ExecutionContext&)
{
    auto* widget = getTypedTarget();
    auto* vector = widget != nullptr ? VectorLayout::findEnclosingVectorLayout (*widget, -1) : nullptr;

    if (vector == nullptr)
        return;

    // The widget must be able to leave what holds it, and the layout's place must take the split:
    // otherwise nothing moves.
    auto* widgetHolder = widget->getParent();
    // The widget either sits directly among the layout's widgets or deeper, inside something else.
    // In the second case only an owned pointer is accepted as its holder.
    const bool inVector = vector->widgets.contains (widget);

    if (! inVector && dynamic_cast<zek::ObjectOwnedPointer*> (widgetHolder) == nullptr)
        return;

    auto* place = vector->getParent();
    auto* placePointer = dynamic_cast<zek::ObjectOwnedPointer*> (place);
    auto* placeVector = dynamic_cast<zek::ObjectOwnedVector*> (place);

    if (placePointer == nullptr && placeVector == nullptr)
        return;

    // Both objects are without a holder for a while below; these references keep them alive until
    // the split and the tabs have taken them.
    widget->addReference();
    vector->addReference();

    if (inVector)
        vector->removeWidget (*widget, true);
    else
        widget->removeFromParent();

    // The layout leaves its place silently: the split that replaces it tells its holder.
    vector->deinitialize();
    // Read before the removal, after which the layout can no longer be found. In A, V, B the index
    // is 1; removing V leaves A, B, and inserting the split at 1 gives A, split, B.
    const int index = placeVector != nullptr ? placeVector->indexOf (vector) : -1;

    if (placePointer != nullptr)
        placePointer->set (nullptr, false);
    else
        placeVector->removeAt (index, false);

    auto* split = new SplitLayout();
    split->orientation.setValue (orientation.getValue(), zek::Notify::no);
    split->setFirst (vector);

    auto* tabs = new TabbedLayout();

    // Only a tabbed layout has a tab side to pass on; for other layouts the new tabs keep their
    // own default.
    if (auto* tabbed = dynamic_cast<TabbedLayout*> (vector))
        tabs->tabsLocation.setValue (tabbed->tabsLocation.getValue(), zek::Notify::no);

    tabs->addWidget (widget, true);
    split->setSecond (tabs);

    // The split goes in only when both sides are filled, so its holder is told of a complete
    // layout.
    if (placePointer != nullptr)
        placePointer->set (split, true);
    else
        placeVector->insert (index, split, true, true);

    vector->releaseReference();
    widget->releaseReference();
}

MakeSplitLayoutFromVectorLayoutWidgetCommandClass::MakeSplitLayoutFromVectorLayoutWidgetCommandClass()
    : CppClassOf ({ "Command(Widget)", false, {},
                    { ZEK_VARIABLE (MakeSplitLayoutFromVectorLayoutWidgetCommand, orientation, "Orientation", false) } })
{
}

} // namespace flox
