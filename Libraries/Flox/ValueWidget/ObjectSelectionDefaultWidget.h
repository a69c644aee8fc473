#pragma once

#include "Flox/Core/StackLayout.h"
#include "Flox/Core/WidgetBasedValueWidget.h"
#include "Zek/Container/ObjectSelection.h"

namespace flox
{

//==============================================================================
/**
    The default editor of a selection (a list of weak references to objects): a vertical stack with
    one row per selected object, each row the default widget of the selection's entry (normally the
    weak-pointer widget, its label at font size 11). The rows are built again whenever the selection
    itself changes (objects added, removed or replaced), not when a selected object does.

    Objects dragged onto the widget join the selection: those dragged out of another selection
    widget leave it ("Move connection(s)"), others are added ("Create connection(s)"), each drop one
    recorded change; objects already selected are not added twice, objects not of the selection's
    element class are skipped, and a drop back onto the selection the objects came from changes
    nothing. While a drag of at least one object of the element class hovers, a 2-pixel outline is
    drawn around the widget. A read-only selection takes no drop, and a read-only source selection
    keeps its objects.

    The content is the stack held in widget (see WidgetBasedValueWidget), which takes no drops of
    its own. The default size is 100 by 22 whatever the number of rows. Message thread only.
*/
class ObjectSelectionDefaultWidget : public WidgetBasedValueWidget<zek::ObjectSelection, StackLayout>,
                                     public juce::DragAndDropTarget
{
public:
    ObjectSelectionDefaultWidget();
    ~ObjectSelectionDefaultWidget() override;

    /** The height a row is given when it is made, and the font size of a row's label. */
    static constexpr int rowHeight = 11;
    static constexpr int rowFontSize = 11;

    //==============================================================================
    /** The class of the selectable objects: the class parameter of the selection's class (X for a
        Selection(X), renamed classes brought up to date), the object class when the class has no
        such parameter; null without a valid target. */
    zek::Class* getElementClass();

    /** Empties the stack, then appends one row per selected object in order (deleted objects are
        dropped from the selection first); nothing is appended without a valid target. */
    void rebuildRows();

    /** The selection widget a drag comes from: the widget behind the drag's source component (or
        the nearest of its parent components that has one), when it is a selection widget, else its
        nearest owner that is one; null when none. */
    static ObjectSelectionDefaultWidget* findSourceSelectionWidget (const SourceDetails& details);

    /** Whether a drag of objects is hovering over the widget. */
    bool isDragHovering() const noexcept    { return dragHovering; }

    //==============================================================================
    /** The template's content, then a stack that takes no drops, filled with the rows. */
    void initializeContent() override;
    /** 100 by 22 pixels, whatever the number of rows. */
    void computeDefaultSize (int& width, int& height) override;
    /** A change of the selection itself rebuilds the rows and lays them out again. */
    void objectChanged (zek::Object& viewed, zek::Object& changedObject) override;
    /** The template's layout, then every row as wide as the widget (its height kept). */
    void resized() override;
    /** While a drag hovers: the outline in the look-and-feel's selection colour, brightened. */
    void paintOverChildren (juce::Graphics& g) override;

    /** A drag holding at least one object of the element class, onto an editable selection. */
    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDragEnter (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails& details) override;
    /** Adds or moves the dropped objects of the element class, as one recorded change. */
    void itemDropped (const SourceDetails& details) override;

private:
    bool dragHovering = false;
    bool rebuilding = false;

    void setDragHovering (bool hovering);
};

/** The meta-class "ObjectSelectionDefaultWidget": base "ValueWidget(ObjectSelection)", concrete;
    declares its content stack, widget. */
class ObjectSelectionDefaultWidgetClass
    : public zek::CppClassOf<ObjectSelectionDefaultWidget, ObjectSelectionDefaultWidgetClass>
{
public:
    ObjectSelectionDefaultWidgetClass();
};

} // namespace flox
