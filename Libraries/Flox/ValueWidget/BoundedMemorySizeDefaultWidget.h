#pragma once

#include "Flox/ValueWidget/BoundedValueDefaultWidget.h"
#include "Zek/Standard/BoundedMemorySize.h"

namespace flox
{

//==============================================================================
/**
    The default editor of a BoundedMemorySize (a byte count below a bound carried by the value): an
    editable and draggable label that counts from one (see BoundedValueDefaultWidget). After a target
    change it shows the target's own text (value and bound as memory sizes); after a typed entry the
    one-based number typed, until the next target change. A drag moves in whole bytes.
*/
class BoundedMemorySizeDefaultWidget : public BoundedValueDefaultWidget<zek::BoundedMemorySize,
                                                                        BoundedMemorySizeDefaultWidget>
{
public:
    BoundedMemorySizeDefaultWidget();
    /** Attached to target (may be null) at once, with resynchronisation. */
    explicit BoundedMemorySizeDefaultWidget (zek::BoundedMemorySize* target);
    ~BoundedMemorySizeDefaultWidget() override;

    /** How many characters the label takes. */
    static constexpr int maxTextLength = 20;

    /** The one-based text of a stored count: x rounded half up to a count, plus one. */
    juce::String formatValue (double x) const;
    /** v raised to 0, rounded half away from zero and limited to the bound. */
    static zek::BoundedMemorySize makeStoredValue (double v, juce::uint64 bound);
    /** The target's own text (value and bound as memory sizes). */
    void showBoundedValue (Label& label);
};

/** The meta-class "BoundedMemorySizeDefaultWidget": base "ValueWidget(BoundedMemorySize)", concrete,
    no variables. */
class BoundedMemorySizeDefaultWidgetClass : public zek::CppClassOf<BoundedMemorySizeDefaultWidget,
                                                                   BoundedMemorySizeDefaultWidgetClass>
{
public:
    BoundedMemorySizeDefaultWidgetClass() : CppClassOf ({ "ValueWidget(BoundedMemorySize)", false }) {}
};

} // namespace flox
