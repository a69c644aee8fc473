#pragma once

#include "Flox/Core/StackLayout.h"
#include "Flox/Core/WidgetBasedValueWidget.h"
#include "Zek/Core/Hook.h"

namespace flox
{

/** Makes the static text label showing text, counted at 0 (the caller hands it to a holder). The
    static library installs it: the label is one of its widgets. */
inline zek::Hook<Widget* (const juce::String& text)> staticLabelMaker;

/** Whether a child of childClass stretches both ways in a value widget's stack: the numeric editors
    (numbers, seconds, angles, bounded integers) and their subclasses do. The value-widget library,
    which holds those editors, installs it; without it no child stretches. */
inline zek::Hook<bool (zek::Class* childClass)> stretchesInValueWidgetStack;

//==============================================================================
/**
    A value widget of Target values shown as a row of child widgets, built again from the target at
    every initialization and every target update (children are never reused): fillStack() adds
    them with addToStack(). Without a target that is a Target the row holds the single label
    "<bad target>". It works without a target.

    The content is a horizontal stack (margin 2) that takes no drops. The widget itself observes the
    target but does not refresh on its changes: updateTarget() rebuilds the row, and neither
    targetChanged() nor editabilityChanged() is called by it.

    Message thread only.
*/
template <class Target>
class StackBasedValueWidget : public WidgetBasedValueWidget<Target, StackLayout>
{
public:
    template <class... BaseArguments>
    explicit StackBasedValueWidget (BaseArguments&&... arguments)
        : WidgetBasedValueWidget<Target, StackLayout> (std::forward<BaseArguments> (arguments)...)
    {
        this->widget.orientation.setValue (StackLayout::horizontal, zek::Notify::no);
    }

    /** Adds the child widgets that show target, with addToStack(). */
    virtual void fillStack (Target& target) = 0;

    /** Empties the stack, then fills it from the target, or shows "<bad target>" without one. */
    void rebuildStack()
    {
        this->widget.clearWidgets (true);

        if (auto* target = this->getTypedTarget())
        {
            fillStack (*target);
            return;
        }

        if (auto* label = staticLabelMaker.callOr (nullptr, "<bad target>"))
            this->widget.addWidget (label, true);
    }

    /** Appends child (the stack owns it from now on). Numeric editors stretch both ways in the stack
        (stretchesInValueWidgetStack). */
    void addToStack (Widget* child)
    {
        if (child == nullptr)
            return;

        if (stretchesInValueWidgetStack.callOr (false, child->getClass()))
        {
            child->layoutOptions.stretchInParentHorizontal.setValue (true);
            child->layoutOptions.stretchInParentVertical.setValue (true);
        }

        this->widget.addWidget (child, true);
    }

    //==============================================================================
    /** A stack that takes no drops, filled, then added (which ends with targetChanged()). */
    void initializeContent() override
    {
        this->widget.editable.setValue (false);
        rebuildStack();
        WidgetBasedValueWidget<Target, StackLayout>::initializeContent();
    }

    /** The children cleared, then the stack removed. */
    void deinitializeContent() override
    {
        this->widget.clearWidgets (true);
        WidgetBasedValueWidget<Target, StackLayout>::deinitializeContent();
    }

    bool handlesNullTarget() override   { return true; }

    /** Observes the current target and rebuilds the row; no targetChanged(), no editabilityChanged(). */
    void updateTarget() override
    {
        this->synchronizeTarget();
        rebuildStack();
    }
};

} // namespace flox
