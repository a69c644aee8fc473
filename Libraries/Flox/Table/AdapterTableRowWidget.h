#pragma once

#include "Flox/Table/TableRowWidget.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

#include <memory>

namespace flox
{

class ExpandButton;

//==============================================================================
/**
    A row widget that shows its row through one value widget, widget (by default the default value
    widget of the row's object), after the row's indentation (14 pixels a level), a grip when the
    row can be dragged and an expand button when the row's object has children.

    Its height follows the value widget's default height when the content is built. The value
    widget, the grip and the expand button exist only while the widget is initialised: a value
    widget given to the constructor goes when the content is torn down, and the next
    initialisation makes the default one. A selected row is outlined in the skin's selection colour.
    Message thread only.
*/
class AdapterTableRowWidget : public TableRowWidget
{
public:
    /** The pixels per indentation level, the grip's width and the space it takes, and the space the
        expand button takes. */
    static constexpr int indentationStep = 14;
    static constexpr int gripWidth = 15;
    static constexpr int gripSpace = 17;
    static constexpr int expandButtonSpace = 18;

    AdapterTableRowWidget();
    /** Takes valueWidget (a new, uncounted one) into widget. */
    explicit AdapterTableRowWidget (ObjectValueWidget* valueWidget);
    ~AdapterTableRowWidget() override;

    /** The grip and the expand button while they exist, else null. */
    Widget* getGrip() const                         { return grip.get(); }
    juce::Button* getExpandButton() const;

    //==============================================================================
    /** The value widget's initialisation, then with a row: the grip (a draggable row), the expand
        button (a row whose object has children), the value widget (the default one when none is
        set), whose default height becomes rowHeight; then the layout, and the header is observed. */
    void initializeContent() override;
    /** Removes the children; the grip, the value widget and the expand button go; the header is no
        longer observed. */
    void deinitializeContent() override;
    /** After the indentation: the grip, the expand button, then the value widget to the right edge
        less 1 pixel. */
    void resized() override;
    /** The value widget's default size (100 x 22 without one), widened by the indentation and 17. */
    void computeDefaultSize (int& width, int& height) override;
    /** A change of the header lays out again; others as the base. */
    void objectChanged (zek::Object& viewed, zek::Object& changedObject) override;
    /** A selected row is outlined 2 pixels thick in the brightened selection colour; nothing else. */
    void paintRow (juce::Graphics& g, bool selected, float backgroundOpacity, juce::Colour colourLabel) override;

    zek::OwnedPointer<ObjectValueWidget> widget;

private:
    std::unique_ptr<ExpandButton> expandButton;
    zek::OwnedPointer<Widget> grip;

    void setOwnedMembersParent();
    int getIndentationPixels();
};

/** The meta-class "AdapterTableRowWidget": base "TableRowWidget", concrete; widget
    (OwnedPointer(ObjectValueWidget)). */
class AdapterTableRowWidgetClass : public zek::CppClassOf<AdapterTableRowWidget, AdapterTableRowWidgetClass>
{
public:
    AdapterTableRowWidgetClass();
};

} // namespace flox
