#pragma once

#include "Flox/ValueWidget/EditableAndDraggableWidget.h"

namespace flox
{

//==============================================================================
/**
    The common part of the default editors of a bounded value (a number below a bound carried by the
    value, as BoundedPositiveInteger and BoundedMemorySize): an editable and draggable label that
    counts from one. A typed number n stores n - 1, limited to the bound.

    Typing reads only the text's leading integer; a text without one stores 0. A drag moves by a
    thousandth of the bound per pixel (at least 1/20), in whole units. A drag or a typed value becomes
    one undoable step named "Set <parent> <name> to <the stored value>".

    A bound of 0 leaves nothing to choose: the label shows "N/A" and is disabled until a target change
    brings a bound. Message thread only.

    Owner is the concrete widget, deriving from this one. It supplies:
    - `static constexpr int maxTextLength`: how many characters the label takes;
    - `static Target makeStoredValue (double v, bound)`: v raised to 0, rounded half away from zero
      and limited to the bound, as the value to store;
    - `juce::String formatValue (double x) const`: the one-based text of a stored value;
    - `void showBoundedValue (Label&)`: the target's text on the label, while there is a bound.
*/
template <class Target, class Owner>
class BoundedValueDefaultWidget : public EditableAndDraggableWidget<Target, Owner>
{
public:
    using Base = EditableAndDraggableWidget<Target, Owner>;
    using Label = typename Base::Label;

    //==============================================================================
    // What the label asks of its widget.

    /** The stored value (counted from 0); 0 without a target. */
    double getDisplayedValue()
    {
        auto* target = this->getTypedTarget();
        return target != nullptr ? (double) target->getValue() : 0.0;
    }

    /** (bound - 1) / 1000 for a bound of at least 2, else 0 (a bound of 0 leaves the label disabled
        anyway). */
    double getDragIncrement()
    {
        auto* target = this->getTypedTarget();

        if (target == nullptr || target->getBound() < 2)
            return 0.0;

        return (double) (target->getBound() - 1) / 1000.0;
    }

    /** The bound is a range of its own: drags move by getDragIncrement() (at least 1/20 per pixel). */
    bool hasDragRange() const           { return true; }
    double getStep() const              { return 1.0; }

    /** The text's leading integer, minus one, held to [0, bound - 1]: the label shows what a commit
        stores. */
    double parseValue (const juce::String& text)
    {
        const auto typed = (double) readLeadingInteger (text) - 1.0;
        // Held to what a commit stores, which the label shows after it.
        const auto largest = hasBound() ? (double) (this->getTypedTarget()->getBound() - 1) : 0.0;
        return juce::jlimit (0.0, largest, typed);
    }

    /** v raised to 0, rounded half away from zero and limited to the bound, without undo step. */
    void applyValue (double v)
    {
        if (auto* target = this->getTypedTarget())
            this->assignToTarget (Owner::makeStoredValue (v, target->getBound()), {}, nullptr);
    }

    /** As applyValue, as one undoable step from startValue (the target's copy from the press). */
    void commitValue (double v, zek::Object* startValue)
    {
        auto* target = this->getTypedTarget();

        if (target == nullptr)
            return;

        // The step names what is stored.
        const auto value = Owner::makeStoredValue (v, target->getBound());
        this->assignToTarget (value, this->getSetDescription (juce::String (value.getValue())), startValue);
    }

    /** Only while there is a bound: the triangles tell that the label can be dragged. */
    bool showsTriangles()               { return hasBound(); }
    juce::TextEditor* createTextEditor() { return nullptr; }

    /** The signed integer at the start of text (blanks skipped, then an optional sign, then digits),
        held to the 64-bit range; 0 without digits. */
    static juce::int64 readLeadingInteger (const juce::String& text) noexcept
    {
        auto p = text.getCharPointer();

        while (p.isWhitespace())
            ++p;

        const bool negative = *p == '-';

        if (*p == '-' || *p == '+')
            ++p;

        // Saturates instead of overflowing: a label takes up to 20 digits.
        juce::uint64 magnitude = 0;
        const juce::uint64 limit = (juce::uint64) std::numeric_limits<juce::int64>::max();

        for (; p.isDigit(); ++p)
        {
            const auto digit = (juce::uint64) (*p - '0');
            magnitude = magnitude > (limit - digit) / 10 ? limit : magnitude * 10 + digit;
        }

        return negative ? -(juce::int64) magnitude : (juce::int64) magnitude;
    }

    //==============================================================================
    /** Always a label (digits, "-", ".", "+", "*" and "/"; Owner::maxTextLength characters, left
        and centred). */
    Label* createComponent() override
    {
        return new Label (this->getTypedTarget(), static_cast<Owner*> (this), "0123456789-.+*/", Owner::maxTextLength, {}, 1);
    }

    /** With a bound: the component enabled and the value shown (Owner::showBoundedValue). Without
        one: "N/A" and the label disabled. */
    void targetChanged() override
    {
        auto* label = this->getContentComponent();

        if (label == nullptr)
            return;

        if (! hasBound())
        {
            label->setText ("N/A", juce::dontSendNotification);
            editabilityChanged (false);
            return;
        }

        this->setEnabled (true);
        static_cast<Owner*> (this)->showBoundedValue (*label);

        // A bound that comes back gives the label back (editability itself did not change).
        if (! label->isEnabled())
            editabilityChanged (this->isTargetEditable());
    }

    /** As the base, except that the label stays disabled while the bound is 0. */
    void editabilityChanged (bool editable) override
    {
        Base::editabilityChanged (editable && hasBound());
    }

    /** The target exists and its bound is not 0. */
    bool hasBound()
    {
        auto* target = this->getTypedTarget();
        return target != nullptr && target->getBound() != 0;
    }
};

} // namespace flox
