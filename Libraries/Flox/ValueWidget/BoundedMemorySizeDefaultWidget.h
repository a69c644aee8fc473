#pragma once

#include "Flox/ValueWidget/EditableAndDraggableWidget.h"
#include "Zek/Standard/BoundedMemorySize.h"

namespace flox
{

//==============================================================================
/**
    The default editor of a BoundedMemorySize (a byte count below a bound carried by the value): an
    editable and draggable label that counts from one. After a target change it shows the target's
    own text (value and bound as memory sizes); after a typed entry the one-based number typed, until
    the next target change. A typed number n stores n - 1, limited to the bound.

    Typing reads only the text's leading integer; a text without one stores 0. A drag moves by a
    thousandth of the bound per pixel (at least 1/20), in whole bytes. A drag or a typed value becomes
    one undoable step named "Set <parent> <name> to <the stored count>".

    A bound of 0 leaves nothing to choose: the label shows "N/A" and is disabled until a target change
    brings a bound. Message thread only.
*/
class BoundedMemorySizeDefaultWidget : public EditableAndDraggableWidget<zek::BoundedMemorySize,
                                                                         BoundedMemorySizeDefaultWidget>
{
public:
    BoundedMemorySizeDefaultWidget();
    /** Attached to target (may be null) at once, with resynchronisation. */
    explicit BoundedMemorySizeDefaultWidget (zek::BoundedMemorySize* target);
    ~BoundedMemorySizeDefaultWidget() override;

    //==============================================================================
    // What the label asks of its widget.

    /** The stored count (counted from 0); 0 without a target. */
    double getDisplayedValue();
    /** (bound - 1) / 1000; 0 for a bound of 0 (which leaves the label disabled anyway). */
    double getDragIncrement();
    /** The bound is a range of its own: drags move by getDragIncrement() (at least 1/20 per pixel). */
    bool hasDragRange() const           { return true; }
    double getStep() const              { return 1.0; }
    /** The one-based text of a stored count: x rounded half up to a count, plus one. */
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

    //==============================================================================
    /** Always a label (digits, "-", ".", "+", "*" and "/"; 20 characters, no unit, left and centred). */
    Label* createComponent() override;
    /** With a bound: the component enabled and the target's own text shown. Without one: "N/A" and
        the label disabled. */
    void targetChanged() override;
    /** As the base, except that the label stays disabled while the bound is 0. */
    void editabilityChanged (bool editable) override;

    /** The target exists and its bound is not 0. */
    bool hasBound();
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
