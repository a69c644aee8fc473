#pragma once

#include "PalvoSDK/Graphics/Widget/MouseEventType.h"
#include "PalvoSDK/Graphics/Widget/ObjectHelper.h"
#include "Zek/Core/Accessor.h"

namespace palvo
{

//==============================================================================
/**
    A helper that edits its target by dragging with one mouse button (the drag button, leftButton
    unless an owner sets another).

    A press of the drag button on the helper itself (getWidgetAt answers this helper) with an
    editable target begins a drag: beginDrag keeps a copy of the target, the initial value. Every
    drag event then writes the target through drag() inside a zek::VolatileTransactionScope: the
    intermediate values are replicated but leave no history entry. The release puts the initial value
    back (volatile too), opens one zek::TransactionScope named "Move " + getDragName() and calls drag()
    again inside it, so that the whole drag becomes one undoable step; a drag that ends where it began
    records nothing.

    While a child holds the mouse capture, or once the target is no longer editable, the events go to
    GraphicsWidget's dispatch (the children) instead; a target that stops being editable in the middle
    of a drag keeps the last value written. Not a registered class: its subclasses are. Used on the
    thread that owns the widget tree.
*/
template <class T>
class MouseDraggableHelper : public Helper<T>
{
public:
    MouseDraggableHelper() = default;
    MouseDraggableHelper (T* target, const juce::String& helperName) : Helper<T> (target, helperName) {}

    /** Releases the initial value. */
    ~MouseDraggableHelper() override    { releaseInitialValue(); }

    //==============================================================================
    /** Writes the target for the mouse position of event; initialValue is the target as the drag
        began (null only for a drag that never began). Nothing here. */
    virtual void drag (const juce::MouseEvent& /*event*/, T* /*initialValue*/) {}
    /** Keeps a copy of the target as the initial value (its parent is the target's, without
        attachment, so that it reads like the target), releasing the previous one. Without a target,
        or when the target cannot be copied, no initial value is kept: the release records nothing. */
    virtual void beginDrag()
    {
        releaseInitialValue();
        auto* target = this->getTypedTarget();

        if (target == nullptr)
            return;

        auto* copy = target->clone (nullptr);
        auto* typedCopy = dynamic_cast<T*> (copy);

        if (typedCopy == nullptr)
        {
            if (copy != nullptr)
                copy->destroy();

            return;
        }

        typedCopy->addReference();
        typedCopy->setParent (target->getParent());
        initialValue = typedCopy;
    }
    /** Called inside the recorded transaction, before the final drag(): a subclass records other
        objects the drag changes (transaction.recordObject). Nothing here. */
    virtual void onDragTransaction (T& /*target*/, zek::TransactionScope& /*transaction*/) {}
    /** The name the recorded step is called after ("Move " + it): the value of "name". */
    virtual juce::String getDragName()          { return this->name.getValue(); }

    //==============================================================================
    /** The drag button on this helper with an editable target: beginDrag and true; otherwise
        GraphicsWidget's (the children may take it). */
    bool mouseDown (const juce::MouseEvent& event) override
    {
        if (getMouseEventType (event) == dragButton && this->getWidgetAt (event) == this && this->isTargetEditable())
        {
            beginDrag();
            return true;
        }

        return GraphicsWidget::mouseDown (event);
    }

    /** drag() without history; to GraphicsWidget's while a child holds the capture or the target is
        not editable. */
    void mouseDrag (const juce::MouseEvent& event) override
    {
        auto* target = this->getTypedTarget();

        if (this->mouseCapture.get() != nullptr || target == nullptr || ! this->isTargetEditable())
        {
            GraphicsWidget::mouseDrag (event);
            return;
        }

        const zek::VolatileTransactionScope notRecorded (*target);
        drag (event, initialValue);
    }

    /** The release of the drag button records the drag as one step "Move " + getDragName(), unless
        the target is back where it began (or no drag began); to GraphicsWidget's while a child holds
        the capture or the target is not editable. */
    void mouseUp (const juce::MouseEvent& event) override
    {
        auto* target = this->getTypedTarget();

        if (this->mouseCapture.get() != nullptr || target == nullptr || ! this->isTargetEditable())
        {
            GraphicsWidget::mouseUp (event);
            return;
        }

        if (getMouseEventType (event) != dragButton || initialValue == nullptr || initialValue->equals (*target))
            return;

        // The recorded step must start from the value before the drag: the intermediate values are
        // taken back first, without a history entry of their own.
        {
            const zek::VolatileTransactionScope notRecorded (*target);
            initialValue->copyTo (*target);
        }

        zek::TransactionScope transaction ("Move " + getDragName(), *target);
        onDragTransaction (*target, transaction);
        drag (event, initialValue);
    }

    //==============================================================================
    /** The copy of the target taken when the last drag began, or null. */
    T* getInitialValue() const noexcept         { return initialValue; }
    /** The button that drags (a MouseEventType value). */
    int getDragButton() const noexcept          { return dragButton; }
    void setDragButton (int button) noexcept    { dragButton = button; }

private:
    // One reference held; its parent is borrowed from the target and cleared before the release.
    T* initialValue = nullptr;
    int dragButton = MouseEventType::leftButton;

    void releaseInitialValue()
    {
        if (auto* value = std::exchange (initialValue, nullptr))
        {
            value->setParent (nullptr);
            value->releaseReference();
        }
    }
};

} // namespace palvo
