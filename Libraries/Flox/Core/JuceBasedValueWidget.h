#pragma once

#include "Flox/Core/JuceBasedWidgetWithBaseClass.h"
#include "Flox/Core/ObjectMenu.h"
#include "Flox/Core/ObjectValueWidget.h"

namespace flox
{

//==============================================================================
/**
    A value widget of Target values whose content is one plain JUCE component (see
    JuceBasedWidgetWithBaseClass). Each new component starts with the current value and
    editability; the widget and its component are enabled exactly while the target is editable; a
    right click on the widget opens the target's default menu, when the target is a Target.

    Message thread only.
*/
template <class Target, class ComponentType>
class JuceBasedValueWidget : public JuceBasedWidgetWithBaseClass<ValueWidget<Target>, ComponentType>
{
public:
    using JuceBasedWidgetWithBaseClass<ValueWidget<Target>, ComponentType>::JuceBasedWidgetWithBaseClass;

    /** targetChanged(), then editabilityChanged() with the target's editability: a subclass that
        overrides this calls it. */
    void setupComponent (ComponentType& /*newComponent*/) override
    {
        this->targetChanged();
        this->editabilityChanged (this->isTargetEditable());
    }

    /** A right-button release shows the target's default menu at the mouse, when the target is a
        Target; nothing happens otherwise. */
    void mouseUp (const juce::MouseEvent& event) override
    {
        if (! event.mods.isRightButtonDown())
            return;

        if (auto* target = this->getTypedTarget())
            showPopupMenu (createDefaultMenu (target, this), this, event.getScreenX(), event.getScreenY());
    }

    /** The widget and its component are enabled exactly while the target is editable. */
    void editabilityChanged (bool editable) override
    {
        this->setEnabled (editable);

        if (auto* content = this->getContentComponent())
            content->setEnabled (editable);
    }
};

} // namespace flox
