#pragma once

#include "Flox/ValueWidget/BoundedValueDefaultWidget.h"
#include "Zek/Atomic/Integer.h"

namespace flox
{

//==============================================================================
/**
    The default editor of a BoundedPositiveInteger (an index below a bound carried by the value): an
    editable and draggable label that counts from one (see BoundedValueDefaultWidget). It shows the
    stored value plus one, then "  / " and the bound ("1  / 10" for 0 of 10).
*/
class BoundedPositiveIntegerDefaultWidget : public BoundedValueDefaultWidget<zek::BoundedPositiveInteger,
                                                                             BoundedPositiveIntegerDefaultWidget>
{
public:
    BoundedPositiveIntegerDefaultWidget();
    /** Attached to target (may be null) at once, with resynchronisation. */
    explicit BoundedPositiveIntegerDefaultWidget (zek::BoundedPositiveInteger* target);
    ~BoundedPositiveIntegerDefaultWidget() override;

    /** How many characters the label takes. */
    static constexpr int maxTextLength = 12;

    /** The one-based text of a stored value: x rounded half up to an integer, plus one. */
    juce::String formatValue (double x) const;
    /** v raised to 0, rounded half away from zero and limited to the bound. */
    static zek::BoundedPositiveInteger makeStoredValue (double v, juce::uint64 bound);
    /** The stored value plus one with the unit " / " + bound. */
    void showBoundedValue (Label& label);
};

/** The meta-class "BoundedPositiveIntegerDefaultWidget": base "ValueWidget(BoundedPositiveInteger)",
    concrete, no variables. */
class BoundedPositiveIntegerDefaultWidgetClass : public zek::CppClassOf<BoundedPositiveIntegerDefaultWidget,
                                                                        BoundedPositiveIntegerDefaultWidgetClass>
{
public:
    BoundedPositiveIntegerDefaultWidgetClass() : CppClassOf ({ "ValueWidget(BoundedPositiveInteger)", false }) {}
};

} // namespace flox
