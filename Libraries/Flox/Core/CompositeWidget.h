#pragma once

#include "Flox/Core/LegacyWidget.h"

namespace flox
{

//==============================================================================
/** The base of the layouts: a legacy widget that arranges child widgets inside its component. It
    declares no variable of its own; each layout keeps its children in variables of its own. */
class CompositeWidget : public LegacyWidget
{
public:
    CompositeWidget();
    ~CompositeWidget() override;

    /** Puts the components of the child widgets (getChildWidgets) under this component, in list
        order: a component already here stays where it is; one under another component leaves that
        one first. */
    void attachChildWidgets();
};

/** The meta-class "CompositeWidget": abstract, base "LegacyWidget". */
class CompositeWidgetClass : public zek::CppClassOf<CompositeWidget, CompositeWidgetClass>
{
public:
    CompositeWidgetClass();
};

} // namespace flox
