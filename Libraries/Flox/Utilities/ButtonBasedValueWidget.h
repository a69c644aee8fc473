#pragma once

#include "Flox/Utilities/ButtonBasedWidget.h"

namespace flox
{

//==============================================================================
/**
    A value widget that behaves as a button (ButtonBasedWidget), editable while its target is: once
    initialized, after every update of the target and whenever the target's editability changes.
    Base is a value-widget class. Message thread only.
*/
template <class Base>
class ButtonBasedValueWidget : public ButtonBasedWidget<Base>
{
public:
    using ButtonBasedWidget<Base>::ButtonBasedWidget;

    void initializeContent() override
    {
        ButtonBasedWidget<Base>::initializeContent();
        this->isEditable.setValue (this->isTargetEditable());
    }

    void updateTarget() override
    {
        this->isEditable.setValue (this->hasTarget() && this->isTargetEditable());
        Base::updateTarget();
    }

    void editabilityChanged (bool editable) override
    {
        this->isEditable.setValue (editable);
        Base::editabilityChanged (editable);
    }
};

} // namespace flox
