#pragma once

#include "Flox/Core/CompositeWidget.h"
#include "Flox/Core/VectorLayoutInterface.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Container/ObjectOwnedVector.h"

namespace zek
{
class ObjectSelection;
}

namespace flox
{

class ObjectValueWidget;

//==============================================================================
/**
    The base of the layouts that arrange a list of child widgets, held in the variable widgets
    (OwnedVector(Widget)). While the layout is initialized, the components of its children follow the
    list: a widget added to it is initialized and its component added, a widget taken out of it
    leaves. layoutWidgets() places them; subclasses decide how.

    With editable (Boolean, false) set, the layout is a drop target: objects dragged with a
    DragDescription that the installed DropHandler accepts can be dropped into the list, at
    getDropInsertionIndex() of the point;
    while something is dragged over it, paintDropIndicator() shows where it would go.

    Message thread only.
*/
class VectorLayout : public CompositeWidget,
                     public VectorLayoutInterface,
                     public juce::DragAndDropTarget
{
public:
    VectorLayout();
    ~VectorLayout() override;

    //==============================================================================
    /** Appends widget to the list (the list owns it from now on); null does nothing. */
    void addWidget (Widget* widget, bool notify);
    /** Inserts widget at index (0 to the number of widgets); null or an index out of that range does
        nothing. Names are kept as they are. */
    void insertWidget (int index, Widget* widget, bool notify);
    /** addWidget with notification, then widgetAdded(). */
    void addWidgetAndNotify (Widget* widget);
    /** insertWidget with notification, then widgetAdded() (when it was inserted). */
    void insertWidgetAndNotify (int index, Widget* widget);
    /** Deinitializes every widget of the list, then empties it; the widgets go unless something else
        holds them. */
    void clearWidgets (bool notify = true);
    int getNumWidgets() const noexcept          { return widgets.getNumElements(); }
    /** The widget at index, or null. */
    Widget* getWidget (int index) const;
    /** Takes widget out of the list (with notification); nothing when it is not in it. */
    void removeWidget (Widget& widget) override;
    /** Takes widget out of the list through removeWidgetAt(); nothing when it is not in it. */
    void removeWidget (Widget& widget, bool notify);

    /** The index of the first widget whose class is exactly widgetClass (no subclass), or -1. */
    int findWidgetIndexOfClass (const zek::Class* widgetClass) const;
    bool hasWidgetOfClass (const zek::Class* widgetClass) const     { return findWidgetIndexOfClass (widgetClass) >= 0; }
    Widget* findWidgetOfClass (const zek::Class* widgetClass) const { return getWidget (findWidgetIndexOfClass (widgetClass)); }
    /** Brings child (one of the list) into view where the layout shows one child at a time (a tabbed
        or rotary layout selects it); nothing here. */
    virtual void showChild (Widget& /*child*/) {}
    /** The first widget of the list that is a value widget with target as its target, or null. */
    ObjectValueWidget* findValueWidgetWithTarget (const zek::Object& target) const;

    /** The nearest vector layout among object's owners, looking at most depth levels up (negative:
        no limit); null at depth 0. */
    static VectorLayout* findEnclosingVectorLayout (const zek::Object& object, int depth);
    /** True when the widget's nearest ancestor widget is a vector layout. */
    static bool isInVectorLayout (const Widget& widget);

    //==============================================================================
    /** Places the children inside the component; nothing here. */
    virtual void layoutWidgets() {}
    /** Where a drop at (x, y) (local pixels) goes in the list; here at the end. */
    virtual int getDropInsertionIndex (int x, int y);
    /** Shows where a drag described by details would drop; nothing here. */
    virtual void paintDropIndicator (juce::Graphics& g, const SourceDetails& details);
    /** The index the key moves the current one to, in a list of getNumWidgets(); unchanged here. A
        result outside the list (an empty list) is no index. */
    virtual int getIndexAfterKeyPress (int currentIndex, const juce::KeyPress& key);
    /** Called after addWidgetAndNotify and insertWidgetAndNotify; nothing here. */
    virtual void widgetAdded (Widget& widget);
    /** Takes the widget at index out of the list (it goes unless something else holds it). */
    virtual void removeWidgetAt (int index, bool notify);
    /** Makes the child components those of the listed widgets (other components stay), then places
        them when the layout has a size. */
    virtual void updateChildComponents();
    /** The widget a drop of selection puts in the list: widgetFromDroppedSelection(); created tells
        whether it was made for the drop. */
    virtual Widget* getDroppedWidget (zek::ObjectSelection& selection, bool& created);

    /** Whether something is dragged over the layout now. */
    bool isDragOver() const noexcept            { return dragOver; }
    /** Where the last drag notification put the pointer (local pixels). */
    juce::Point<int> getLastDragPosition() const noexcept   { return lastDragDetails.localPosition; }

    //==============================================================================
    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDragEnter (const SourceDetails& details) override;
    void itemDragMove (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;
    void paintOverChildren (juce::Graphics& g) override;

    void initializeContent() override;
    void deinitializeContent() override;
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    void resized() override;

    zek::OwnedVector<Widget> widgets;
    zek::Boolean editable;

private:
    bool dragOver = false;
    SourceDetails lastDragDetails { {}, nullptr, {} };
};

/** The meta-class "VectorLayout": abstract, base "CompositeWidget". */
class VectorLayoutClass : public zek::CppClassOf<VectorLayout, VectorLayoutClass>
{
public:
    VectorLayoutClass();
};

} // namespace flox
