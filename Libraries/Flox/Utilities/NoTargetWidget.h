#pragma once

#include "Flox/Core/DecoratorLayout.h"
#include "Zek/Pointer/Attachable.h"

namespace flox
{

//==============================================================================
/**
    The placeholder a value widget shows while it has no target: an empty frame that says so in its
    tooltip. It knows the value widget it stands in for (none when made by its class).
*/
class NoTargetWidget : public DecoratorLayout,
                       public juce::TooltipClient,
                       public zek::Attachable
{
public:
    explicit NoTargetWidget (Widget* ownerValueWidget = nullptr);
    ~NoTargetWidget() override;

    Widget* getOwnerValueWidget() const noexcept    { return ownerValueWidget; }

    juce::String getTooltip() override;
    void paint (juce::Graphics& g) override;

private:
    Widget* ownerValueWidget;
};

/** The meta-class "NoTargetWidget": base "LegacyWidget", no variables of its own. */
class NoTargetWidgetClass : public zek::CppClassOf<NoTargetWidget, NoTargetWidgetClass>
{
public:
    NoTargetWidgetClass() : CppClassOf ({ "LegacyWidget" }) {}
};

} // namespace flox
