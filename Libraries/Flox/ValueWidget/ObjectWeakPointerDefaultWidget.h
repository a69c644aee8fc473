#pragma once

#include "Flox/Core/DragAndDropSource.h"
#include "Flox/Core/WidgetBasedValueWidget.h"
#include "Flox/ValueWidget/LabelStringWidget.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace flox
{

//==============================================================================
/**
    The default editor of a weak pointer: a label showing the name of the object the pointer refers
    to. The object can be dragged elsewhere from the label; an object dropped on the widget becomes
    the pointer's target; a right click offers "Disconnect from <name>", which empties the pointer.
    It never creates objects.

    The content is the label held in widget (see WidgetBasedValueWidget), a label-string widget with
    no target, so that it shows its caption: each paint of this widget gives the caption the current
    text (getText), so the label follows a renamed or deleted object at the next repaint. The label
    has 6-pixel margins left and right, centred-left text of size 11. The default size is that of
    any value widget (80 by 20), not the label's.

    A drop is taken only on an editable target and only for a drag of exactly one object whose class
    is or derives from the pointer's target class; while such a drag hovers, a 2-pixel outline in the
    look-and-feel's drag-and-drop indicator colour is drawn over the widget. Both the connection and
    the disconnection are one recorded change each, "Set <pointer> to <name>" and
    "Disconnect from <name>". Message thread only.
*/
class ObjectWeakPointerDefaultWidget : public WidgetBasedValueWidget<zek::ObjectWeakPointer, LabelStringWidget>,
                                       public juce::DragAndDropTarget,
                                       public DragAndDropSource
{
public:
    ObjectWeakPointerDefaultWidget();
    ~ObjectWeakPointerDefaultWidget() override;

    /** The menu item that disconnects the pointer. */
    static constexpr int disconnectItemId = 1;
    /** The colour identifier of the drag-hover outline (JUCE's drag-and-drop indicator colour). */
    static constexpr int dragHoverColourId = 0x1000502;

    //==============================================================================
    /** "<null>"; the non-empty attribute "textWhenEmpty" of the pointer's declaration instead, when
        there is one (the pointer's class is not consulted). */
    juce::String getEmptyText();
    /** The pointed object's name; getEmptyText() without a target or when the pointer is null. */
    virtual juce::String getText();

    /** What a drag out of the widget carries: the pointed object with the event's modifier flags;
        null without one. */
    juce::ReferenceCountedObjectPtr<juce::ReferenceCountedObject>
        getDragDescription (const juce::MouseEvent& event, Widget& widget) override;

    /** Whether a drag of something is hovering over the widget. */
    bool isDragHovering() const noexcept    { return dragHovering; }

    //==============================================================================
    /** The label's margins and text style, then the template's content (which ends with
        targetChanged()). */
    void initializeContent() override;
    /** 80 by 20 pixels, whatever the label measures. */
    void computeDefaultSize (int& width, int& height) override;
    /** Repaints. */
    void targetChanged() override;

    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    /** A right click on a set pointer: the disconnect menu. */
    void mouseDown (const juce::MouseEvent& event) override;
    /** Without the right button: drags the pointed object out of the label. */
    void mouseDrag (const juce::MouseEvent& event) override;

    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDragEnter (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails& details) override;
    /** Connects the pointer to the first dragged object. */
    void itemDropped (const SourceDetails& details) override;

    /** Shows the disconnect menu at the mouse and gives the chosen item ID (0: none). Tests replace
        it, since a menu takes no keys on a virtual display. */
    std::function<int (juce::PopupMenu&)> showMenu;

private:
    bool dragHovering = false;

    /** The object the target points to, or null (no valid target, or an empty pointer). */
    zek::Object* getPointedObject();
    void setDragHovering (bool hovering);
};

/** The meta-class "ObjectWeakPointerDefaultWidget": base "ValueWidget(ObjectWeakPointer)", concrete;
    declares its content label, widget. */
class ObjectWeakPointerDefaultWidgetClass : public zek::CppClassOf<ObjectWeakPointerDefaultWidget, ObjectWeakPointerDefaultWidgetClass>
{
public:
    ObjectWeakPointerDefaultWidgetClass();
};

} // namespace flox
