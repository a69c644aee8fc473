#pragma once

#include "Flox/Core/JuceBasedValueWidget.h"
#include "Flox/ValueWidget/EditableAndDraggableLabel.h"

#include <utility>

namespace flox
{

//==============================================================================
/**
    The base of the numeric value widgets over a target of class Target: its content is one
    EditableAndDraggableLabel<Owner>, which covers the whole widget. Owner is the concrete widget
    class, deriving from this one, and supplies the value operations the label calls (see
    EditableAndDraggableLabel).

    It keeps the copy of the target taken when the last press on the label started
    (dragStartClone): a drag or a typed value committed afterwards records one undoable step from
    that copy. The copy stays after a click or a drag that did not move, and goes after a commit.

    It measures 120 by the label's font height (22 without a label), paints the focus frame, and
    enables its component and label, their mouse clicks and keyboard focus exactly while the target
    is editable. Message thread only.
*/
template <class Target, class Owner>
class EditableAndDraggableWidget : public JuceBasedValueWidget<Target, EditableAndDraggableLabel<Owner>>
{
public:
    using Label = EditableAndDraggableLabel<Owner>;
    using Base = JuceBasedValueWidget<Target, Label>;

    EditableAndDraggableWidget()
    {
        this->paintRectangleWhenFocused.setValue (true, zek::Notify::no);
    }

    ~EditableAndDraggableWidget() override
    {
        releaseDragStartClone();
    }

    //==============================================================================
    /** Takes the target's copy from the accessor, in place of the previous one, at the start of a
        press on the label. */
    virtual void beginDrag()
    {
        auto* clone = this->retainTargetBackup();

        if (clone == dragStartClone)
        {
            if (clone != nullptr)
                clone->releaseReference (true);

            return;
        }

        releaseDragStartClone();
        dragStartClone = clone;
    }

    /** The copy taken by the last press, or null. */
    zek::Object* getDragStartClone() const noexcept     { return dragStartClone; }

    /** Drops the copy taken by the last press. */
    void releaseDragStartClone()
    {
        if (auto* clone = std::exchange (dragStartClone, nullptr))
            clone->releaseReference (true);
    }

    //==============================================================================
    /** 120 wide; as high as the label's font (truncated), 22 without a label. */
    void computeDefaultSize (int& width, int& height) override
    {
        width = 120;
        auto* label = this->getContentComponent();
        height = label != nullptr ? (int) label->getFont().getHeight() : 22;
    }

    /** The template's content, then the editability once more. */
    void initializeContent() override
    {
        Base::initializeContent();
        editabilityChanged (this->isTargetEditable());
    }

    /** The widget's component and the label enabled, and the label taking clicks and focus, exactly
        while editable. */
    void editabilityChanged (bool editable) override
    {
        this->setEnabled (editable);

        if (auto* label = this->getContentComponent())
        {
            label->setEnabled (editable);
            label->setInterceptsMouseClicks (editable, editable);
            label->setWantsKeyboardFocus (editable);
            label->setMouseClickGrabsKeyboardFocus (editable);
        }
    }

    /** The label takes the whole widget. */
    void resized() override
    {
        if (auto* label = this->getContentComponent())
            label->setBounds (0, 0, this->getWidth(), this->getHeight());
    }

protected:
    /** The copy of the target taken when the last press started (owned reference), or null. */
    zek::Object* dragStartClone = nullptr;
};

} // namespace flox
