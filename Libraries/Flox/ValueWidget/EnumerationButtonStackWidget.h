#pragma once

#include "Flox/Core/StackLayout.h"
#include "Flox/Core/WidgetBasedValueWidget.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Enumeration.h"
#include "Zek/Container/ObjectOwnedVector.h"

namespace flox
{

//==============================================================================
/**
    An editor of an enumeration value as a vertical stack of toggle buttons, one per element, each a
    BooleanDefaultWidget over its own Boolean in enumerationValues and showing the element's icon,
    its caption as tooltip. The buttons are exclusive: turning one on turns the others off and sets
    its position as the value, directly (no undo step); turning the one that is on off leaves every
    button off and the value as it was.

    The buttons are made again at every update of the target, never writing it; a value at or
    beyond the number of elements turns no button on. Without an enumeration target the stack is
    empty.

    Variables, after those of ObjectValueWidget: widget (the StackLayout) and enumerationValues
    (OwnedVector(Boolean)). Message thread only.
*/
class EnumerationButtonStackWidget : public WidgetBasedValueWidget<zek::Enumeration, StackLayout>
{
public:
    EnumerationButtonStackWidget();
    ~EnumerationButtonStackWidget() override;

    zek::OwnedVector<zek::Boolean> enumerationValues;

    /** Empties the stack and enumerationValues, then makes one Boolean and one button per element of
        the target's class and turns on the one of the value. */
    void rebuildButtons();

    //==============================================================================
    void initializeContent() override;
    void deinitializeContent() override;
    /** The buttons made again for the new target (observed from now on). */
    void updateTarget() override;
    /** The Boolean of the value is turned on (and the others off). */
    void targetChanged() override;
    /** A change inside enumerationValues makes the buttons exclusive. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

private:
    void updateExclusively (zek::Object& changedObject);
};

/** The meta-class "EnumerationButtonStackWidget": base "ValueWidget(Enumeration)", concrete; widget
    and enumerationValues. */
class EnumerationButtonStackWidgetClass : public zek::CppClassOf<EnumerationButtonStackWidget, EnumerationButtonStackWidgetClass>
{
public:
    EnumerationButtonStackWidgetClass();
};

} // namespace flox
