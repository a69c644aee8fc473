#pragma once

#include "Flox/Core/ObjectValueWidget.h"
#include "Flox/Utilities/ButtonBasedValueWidget.h"
#include "Zek/Atomic/Enumeration.h"

namespace flox
{

//==============================================================================
/**
    An editor of an enumeration value as one button showing the icon of the current element: each
    click steps to the next element, from the last back to the first, by position in the element
    list, set directly on the target (no undo step). Without an enumeration target it keeps its last
    icon and ignores clicks.

    Its style is an ImageButtonStyle whose icon follows the value. Variables, after those of
    ObjectValueWidget: style (declared default: an image button style). Message thread only.
*/
class EnumerationRotaryButtonWidget : public ButtonBasedValueWidget<ValueWidget<zek::Enumeration>>
{
public:
    EnumerationRotaryButtonWidget();
    ~EnumerationRotaryButtonWidget() override;

    /** The icon of the current element into the style, when there are both. */
    void updateIcon();

    void initializeContent() override;
    void updateTarget() override;
    void targetChanged() override;
    /** The value becomes (value + 1) modulo the number of elements. */
    void clicked() override;
};

/** The meta-class "EnumerationRotaryButtonWidget": base "ValueWidget(Enumeration)", concrete,
    "handlesNullTarget"; style. */
class EnumerationRotaryButtonWidgetClass : public zek::CppClassOf<EnumerationRotaryButtonWidget, EnumerationRotaryButtonWidgetClass>
{
public:
    EnumerationRotaryButtonWidgetClass();
};

} // namespace flox
