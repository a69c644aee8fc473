#pragma once

#include "Flox/ValueWidget/EditableAndDraggableWidget.h"
#include "Zek/Atomic/Integer.h"

namespace flox
{

//==============================================================================
/**
    The default editor of a BoundedPositiveInteger (an index below a bound carried by the value): an
    editable and draggable label that counts from one. It shows the stored value plus one, then
    "  / " and the bound ("1  / 10" for 0 of 10); a typed number n stores n - 1, limited to the bound.

    Typing reads only the text's leading integer; a text without one stores 0. A drag moves by a
    thousandth of the bound per pixel (at least 1/20), in whole units. A drag or a typed value
    becomes one undoable step named "Set <parent> <name> to <the stored value>".

    A bound of 0 leaves nothing to choose: the label shows "N/A" and is disabled until a target change
    brings a bound. Message thread only.
*/
class BoundedPositiveIntegerDefaultWidget : public EditableAndDraggableWidget<zek::BoundedPositiveInteger,
                                                                              BoundedPositiveIntegerDefaultWidget>
{
public:
    BoundedPositiveIntegerDefaultWidget();
    /** Attached to target (may be null) at once, with resynchronisation. */
    explicit BoundedPositiveIntegerDefaultWidget (zek::BoundedPositiveInteger* target);
    ~BoundedPositiveIntegerDefaultWidget() override;

    //==============================================================================
    // What the label asks of its widget.

    /** The stored value (counted from 0); 0 without a target. */
    double getDisplayedValue();
    /** (bound - 1) / 1000 for a bound of at least 2, else 0. */
    double getDragIncrement();
    /** The bound is a range of its own: drags move by getDragIncrement() (at least 1/20 per pixel). */
    bool hasDragRange() const           { return true; }
    double getStep() const              { return 1.0; }
    /** The one-based text of a stored value: x rounded half up to an integer, plus one. */
    juce::String formatValue (double x) const;
    /** The text's leading integer, minus one, held to [0, bound - 1]: the label shows what a commit
        stores. */
    double parseValue (const juce::String& text);
    /** v raised to 0, rounded half away from zero and limited to the bound, without undo step. */
    void applyValue (double v);
    /** As applyValue, as one undoable step from startValue (the target's copy from the press). */
    void commitValue (double v, zek::Object* startValue);
    /** Only while there is a bound: the triangles tell that the label can be dragged. */
    bool showsTriangles()               { return hasBound(); }
    juce::TextEditor* createTextEditor() { return nullptr; }

    /** The signed integer at the start of text (blanks skipped, then an optional sign, then digits),
        held to the 64-bit range; 0 without digits. */
    static juce::int64 readLeadingInteger (const juce::String& text) noexcept;

    //==============================================================================
    /** Always a label (digits, "-", ".", "+", "*" and "/"; 12 characters, left and centred). */
    Label* createComponent() override;
    /** With a bound: the component enabled and the value shown with the unit " / " + bound. Without
        one: "N/A" and the label disabled. */
    void targetChanged() override;
    /** As the base, except that the label stays disabled while the bound is 0. */
    void editabilityChanged (bool editable) override;

    /** The target exists and its bound is not 0. */
    bool hasBound();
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
