#pragma once

#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Core/LegacyWidget.h"
#include "Flox/Core/ObjectMenu.h"
#include "Flox/Utilities/DragSpeedFactor.h"
#include "Flox/ValueWidget/EditableLabel.h"
#include "Zek/Atomic/Angle.h"
#include "Zek/Core/Accessor.h"

#include <cmath>

namespace flox
{

//==============================================================================
/**
    The text label of a numeric value widget of class Owner: it shows the value and its unit, and
    changes the value by dragging, typing or resetting.

    - Dragging with the left button up (raises) or down (lowers) the value: every move applies the
      value without history through the owner, and the release records the whole drag as one
      undoable step, or none when the value came back to where it started (within 1e-6). The speed
      per pixel is fixed at the press (see computeValuePerPixel) and multiplied by the modifier keys'
      getDragSpeedFactor; values are rounded to the owner's step. Escape during a drag stops it where
      it is, without a step.
    - A left click or a typed allowed character opens the in-place editor; the edited text is parsed
      by the owner and committed as one step.
    - A right press in the rightmost resetZoneWidth pixels resets the target to its default in one
      step "Reset <name> to default"; a right click elsewhere opens the target's default menu.
    - Two triangles at the right end show that it can be dragged (editable target, owner's
      showsTriangles(), wider than 40 pixels).

    Owner derives from EditableAndDraggableWidget and supplies, non-virtually: double
    getDisplayedValue(), double getDragIncrement(), double getStep(), juce::String formatValue
    (double), double parseValue (const juce::String&), void applyValue (double), void commitValue
    (double, zek::Object* dragStartClone), bool showsTriangles(), juce::TextEditor*
    createTextEditor() (null: the label's own editor).

    Without a target of the owner's class the label ignores presses. Message thread only.
*/
template <class Owner>
class EditableAndDraggableLabel : public EditableLabel
{
public:
    /** target: the object whose menu the right button opens; unit: shown after the value (empty: none). */
    EditableAndDraggableLabel (zek::Object* target, Owner* owningWidget, const juce::String& allowedCharacters,
                               int maximumLength, const juce::String& initialUnit, int justificationIndex)
        : EditableLabel (allowedCharacters, maximumLength, ! owningWidget->isTargetEditable(), justificationIndex),
          owner (owningWidget),
          unit (initialUnit)
    {
        this->target.set (target, false);
    }

    ~EditableAndDraggableLabel() override
    {
        if (isDragging)
            setUnboundedMouseMovement (false);
    }

    //==============================================================================
    /** Shows formatValue (value) and the unit (replaced by newUnit when that is not empty),
        without change notification. */
    void setValueText (double value, const juce::String& newUnit)
    {
        if (newUnit.isNotEmpty())
            unit = newUnit;

        auto text = owner->formatValue (value);

        if (unit.isNotEmpty())
            text << " " << unit;

        setText (text, juce::dontSendNotification);
    }

    /** The shown text without the unit (and the white space before it). */
    juce::String getTextWithoutUnit() const
    {
        auto text = getText();

        if (unit.isNotEmpty() && text.endsWith (unit))
            text = text.dropLastCharacters (unit.length()).trimEnd();

        return text;
    }

    /** The speed of a drag starting now, in value per pixel: with a range (or an exact Angle) the
        owner's drag increment, at least step / 20; otherwise a tenth (step 1) or a hundredth (any
        other step) of the value's magnitude, at least 1. */
    double computeValuePerPixel (double value)
    {
        const auto step = owner->getStep();
        auto* number = dynamic_cast<zek::Number*> (owner->getTarget());
        const bool hasRange = ownerDeclaresRange (*owner, 0)
                               || (number != nullptr
                                    && (number->isBounded() || number->getClass() == zek::AngleClass::getInstance()));

        if (hasRange)
        {
            const auto increment = owner->getDragIncrement();
            return (step != 0.0 && step / 20.0 > increment) ? step / 20.0 : increment;
        }

        return juce::jmax (std::abs (value), 1.0) / (step == 1.0 ? 10.0 : 100.0);
    }

    /** An owner whose values carry their range themselves (a bound kept per value, which the class
        cannot declare) says so through hasDragRange(); other owners go by the target's class. */
    template <class O>
    static auto ownerDeclaresRange (O& o, int) -> decltype (o.hasDragRange())   { return o.hasDragRange(); }
    template <class O>
    static bool ownerDeclaresRange (O&, long)                                    { return false; }

    /** The value a drag reaches from start after moving pixelsUp (negative: down) at perPixel times
        speedFactor, rounded to a multiple of step (halves away from zero) when step is above 0 and
        the quotient fits in 64 bits; within 1e-10 of 0 it is 0. */
    static double computeDraggedValue (double start, double pixelsUp, double perPixel, double speedFactor, double step)
    {
        auto v = speedFactor * pixelsUp * perPixel + start;

        if (std::abs (v) < 1e-10)
            v = 0.0;

        if (step > 0.0)
        {
            const auto steps = v / step;

            if (steps > -9.2e18 && steps < 9.2e18)
                v = std::round (steps) * step;
        }

        return v;
    }

    //==============================================================================
    void mouseDown (const juce::MouseEvent& event) override
    {
        resetDone = false;

        if (! owner->hasTarget())
            return;

        if (event.mods.isLeftButtonDown())
        {
            setUnboundedMouseMovement (true);
            dragValue = referenceValue = owner->getDisplayedValue();
            owner->beginDrag();
            isDragging = true;
            valuePerPixel = computeValuePerPixel (dragValue);
            lastMouseY = event.position.y;
        }
        else if (event.mods.isRightButtonDown() && event.x > getWidth() - resetZoneWidth)
        {
            auto* object = owner->getTarget();

            if (auto* defaultValue = object->getDefaultValue())
            {
                zek::TransactionScope transaction ("Reset " + owner->getTargetName (false) + " to default", *object);
                defaultValue->copyTo (*object);
            }

            resetDone = true;
        }
    }

    void mouseDrag (const juce::MouseEvent& event) override
    {
        if (! isDragging)
            return;

        const double y = event.position.y;
        const auto v = computeDraggedValue (dragValue, lastMouseY - y, valuePerPixel,
                                            getDragSpeedFactor (event.mods), owner->getStep());

        if (v != dragValue)
        {
            dragValue = v;
            owner->applyValue (v);
            lastMouseY = y;
        }
    }

    void mouseUp (const juce::MouseEvent& event) override
    {
        if (event.mouseWasClicked())
        {
            if (event.mods.isRightButtonDown())
            {
                if (target.get() != nullptr && ! resetDone)
                    showPopupMenu (createDefaultMenu (target.get(), owner), owner, -1, -1);
            }
            else if (event.mods.isLeftButtonDown())
            {
                showEditor();
            }
        }
        else if (isDragging)
        {
            if (std::abs (dragValue - referenceValue) > 1e-6)
            {
                owner->commitValue (dragValue, owner->getDragStartClone());
                owner->releaseDragStartClone();
            }

            setUnboundedMouseMovement (false);
        }

        isDragging = false;
    }

    /** Escape during a drag ends it (the shown text goes back to the reference value, the target
        keeps what the drag applied); any other key goes to EditableLabel, and a key it takes
        makes the shown value the reference. */
    bool keyPressed (const juce::KeyPress& key) override
    {
        if (key.getKeyCode() == juce::KeyPress::escapeKey && isDragging)
        {
            setValueText (referenceValue, {});
            isDragging = false;
            setUnboundedMouseMovement (false);
            return true;
        }

        const auto x = owner->parseValue (getTextWithoutUnit());

        if (! EditableLabel::keyPressed (key))
            return false;

        referenceValue = x;
        return true;
    }

    //==============================================================================
    void paint (juce::Graphics& g) override
    {
        juce::Label::paint (g);

        if (! (owner->isTargetEditable() && owner->showsTriangles() && getWidth() > 40))
            return;

        if (auto* lookAndFeel = dynamic_cast<FloxLookAndFeel*> (&getLookAndFeel()))
        {
            const auto w = (float) getWidth();
            const auto h = (float) getHeight();
            const bool over = isMouseOver (true);
            const bool down = isMouseButtonDown (true);
            lookAndFeel->drawTriangle (g, { w - 16.0f, 1.0f, 16.0f, h / 2.0f + 1.0f }, 0, over, down, 1.4f);
            lookAndFeel->drawTriangle (g, { w - 16.0f, h / 2.0f - 1.0f, 16.0f, h / 2.0f }, 2, over, down, 1.4f);
        }
    }

    /** The focus frame while the label or a child has the keyboard focus. */
    void paintOverChildren (juce::Graphics& g) override
    {
        juce::Label::paintOverChildren (g);

        if (! hasKeyboardFocus (true))
            return;

        g.setColour (findColour (LegacyWidget::focusOutlineColourId));
        g.drawRect (getLocalBounds(), LegacyWidget::getFocusOutlineThickness (getWidth(), getHeight()));
    }

    void focusGained (juce::Component::FocusChangeType cause) override
    {
        juce::Label::focusGained (cause);
        repaint();
    }

    void focusLost (juce::Component::FocusChangeType cause) override
    {
        juce::Label::focusLost (cause);
        repaint();
    }

    //==============================================================================
    /** The object whose default menu the right button opens. */
    zek::ObjectWeakPointer target;
    /** The widget whose value operations the label uses. */
    Owner* owner = nullptr;
    /** Shown after the value, separated by one space; empty shows none. */
    juce::String unit;
    /** The vertical mouse position at the last value change of a drag. */
    double lastMouseY = -1.0;
    /** The value the current drag has reached. */
    double dragValue = 0.0;
    /** The value at the start of the drag, later the last committed or typed value. */
    double referenceValue = 0.0;
    /** A left-button drag is under way. */
    bool isDragging = false;
    /** The value change per pixel, fixed when the drag starts. */
    double valuePerPixel = 0.0;
    /** The current right press has already reset the value. */
    bool resetDone = false;

    /** The width of the zone at the right end where a right press resets the value. */
    static constexpr int resetZoneWidth = 15;

protected:
    juce::TextEditor* createEditorComponent() override
    {
        if (auto* own = owner->createTextEditor())
            return own;

        return EditableLabel::createEditorComponent();
    }

    /** The editor starts with the text without unit, all selected. */
    void editorShown (juce::TextEditor* editor) override
    {
        juce::Label::editorShown (editor);
        editor->setText (getTextWithoutUnit(), true);
        editor->selectAll();
    }

    /** The edited text, parsed by the owner, committed as one step; the text gets its unit back.
        (The editor never holds the unit, so JUCE reports any closing of a label with unit as an
        edit; the accessor records no step for an unchanged value.) */
    void textWasEdited() override
    {
        const auto x = owner->parseValue (getTextWithoutUnit());
        owner->commitValue (x, owner->getDragStartClone());
        owner->releaseDragStartClone();
        isDragging = false;
        referenceValue = x;
        setValueText (x, unit);
    }

private:
    static void setUnboundedMouseMovement (bool enabled)
    {
        juce::Desktop::getInstance().getMainMouseSource().enableUnboundedMouseMovement (enabled, false);
    }
};

} // namespace flox
