#pragma once

#include "Flox/Core/JuceBasedValueWidget.h"
#include "Flox/Table/TableHeader.h"

namespace flox
{

//==============================================================================
/**
    The column header above a table's rows: a JUCE table header built from the target header's
    columns, which writes the user's changes (widths, shown or hidden columns) back into the model.

    Each model column becomes one JUCE column, in order, with the id (its position + 1) and its
    caption; a column that is not resizable has its width as both minimum and maximum, a resizable
    one shrinks to minimumResizableWidth. Columns are listed in the header's menu and cannot be
    dragged elsewhere. The JUCE header is 4 pixels shorter than the widget (the table's header tool
    leaves that gap above the rows).

    Model changes reach the JUCE header: a new list of columns rebuilds it; a column's width or
    visibility, set elsewhere (a restored table state), is applied to its JUCE column. The JUCE
    header tells its listeners later, from the message loop: a notification that only echoes what
    the model already holds changes nothing, so nothing loops between the two.

    Without a target there is no JUCE header. Message thread only.
*/
class TableHeaderWidget : public JuceBasedValueWidget<TableHeader, juce::TableHeaderComponent>,
                          public juce::TableHeaderComponent::Listener
{
public:
    TableHeaderWidget();
    /** target (may be null) becomes the target at once. */
    explicit TableHeaderWidget (TableHeader* target);
    ~TableHeaderWidget() override;

    static constexpr int minimumResizableWidth = 20;
    /** How much shorter than the widget the JUCE header is. */
    static constexpr int bottomGap = 4;

    /** The width a column needs to show caption whole in a header widget headerHeight pixels high,
        measured with the font the header draws its captions in (bold, half the JUCE header's
        height) and the margins it draws them within. */
    static int getCaptionWidth (const juce::String& caption, int headerHeight = defaultHeaderHeight);
    /** The table widget's header height by default. */
    static constexpr int defaultHeaderHeight = 25;

    /** The JUCE header while the widget is initialized with a target, else null. */
    juce::TableHeaderComponent* getHeaderComponent() const noexcept    { return getContentComponent(); }
    /** Entry k: the name of the model column shown by the JUCE column of id k + 1. */
    const juce::StringArray& getColumnNames() const noexcept          { return columnNames; }

    //==============================================================================
    juce::TableHeaderComponent* createComponent() override;
    void destroyComponent (juce::TableHeaderComponent* header) override;
    void initializeContent() override;
    void deinitializeContent() override;
    void resized() override;
    void targetChanged() override;
    void objectChanged (zek::Object& viewed, zek::Object& changedObject) override;

    //==============================================================================
    /** The user showed or hid a column: the model's columns take the JUCE header's order and
        visibility (one change of the list). Ignored while the widget updates either side. */
    void tableColumnsChanged (juce::TableHeaderComponent* header) override;
    /** Each model column takes the width of its JUCE column. */
    void tableColumnsResized (juce::TableHeaderComponent* header) override;
    void tableSortOrderChanged (juce::TableHeaderComponent*) override {}

private:
    /** Adds the model column at the end of the JUCE header and records its name. */
    void addJuceColumn (juce::TableHeaderComponent& header, TableColumn& column);
    /** Empties the JUCE header and adds every model column again. */
    void rebuildJuceColumns (juce::TableHeaderComponent& header, TableHeader& model);
    /** Applies the model's widths and visibility to the JUCE columns; rebuilds them when the
        columns differ in names, or a fixed column in width. */
    void applyModelToJuceColumns (juce::TableHeaderComponent& header, TableHeader& model);
    /** The JUCE header already shows the model's columns, in order, with their visibility. */
    bool juceColumnsMatchModel (juce::TableHeaderComponent& header, TableHeader& model) const;
    void placeHeaderComponent();

    bool updatingColumns = false;
    juce::StringArray columnNames;
};

/** The meta-class "TableHeaderWidget": base "ValueWidget(TableHeader)", concrete, no variables. */
class TableHeaderWidgetClass : public zek::CppClassOf<TableHeaderWidget, TableHeaderWidgetClass>
{
public:
    TableHeaderWidgetClass();
};

} // namespace flox
