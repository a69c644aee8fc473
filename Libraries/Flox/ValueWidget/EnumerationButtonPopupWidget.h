#pragma once

#include "Flox/Core/WidgetBasedValueWidget.h"
#include "Flox/Layout/ButtonPopupLayout.h"
#include "Flox/ValueWidget/EnumerationButtonStackWidget.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace flox
{

//==============================================================================
/**
    An editor of an enumeration value as a button showing the icon of the current element that opens
    the stack of element buttons (EnumerationButtonStackWidget) in a popup beside it; a button of the
    stack sets its position as the value directly (no undo step).

    The content is a ButtonPopupLayout with an image button style (its icon follows the value) and
    its class's declared defaults: it opens to the left, inside the current window. The stack is made
    when the widget is shown, attached to the widget's target, and released when it is hidden.

    Variables, after those of ObjectValueWidget: buttons (OwnedPointer(EnumerationButtonStackWidget)).
    Message thread only.
*/
class EnumerationButtonPopupWidget : public WidgetBasedValueWidget<zek::Enumeration, ButtonPopupLayout>
{
public:
    EnumerationButtonPopupWidget();
    ~EnumerationButtonPopupWidget() override;

    zek::OwnedPointer<EnumerationButtonStackWidget> buttons;

    //==============================================================================
    /** A new stack in buttons (attached to the target), then the content shown. */
    void initializeContent() override;
    /** The popup closed, buttons emptied, then the content removed. */
    void deinitializeContent() override;
    /** The stack follows the new target. */
    void updateTarget() override;
    /** The icon of the current element on the button. */
    void targetChanged() override;
    /** A new stack takes the target and becomes the popup's content. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
};

/** The meta-class "EnumerationButtonPopupWidget": base "ValueWidget(Enumeration)", concrete; buttons. */
class EnumerationButtonPopupWidgetClass : public zek::CppClassOf<EnumerationButtonPopupWidget, EnumerationButtonPopupWidgetClass>
{
public:
    EnumerationButtonPopupWidgetClass();
};

} // namespace flox
