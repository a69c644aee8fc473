#pragma once

#include "Flox/Table/ObjectTableRow.h"
#include "Zek/Atomic/MultiLineString.h"

namespace flox
{

//==============================================================================
/**
    The row of one class (a meta-class) in a table of libraries: labelled with the class's name,
    shown with the class's own icon, without children, draggable, and with one cell, the class's
    description, in the column "description". Message thread only.
*/
class ClassTableRow : public TableRow<zek::Class>
{
public:
    ClassTableRow();
    ~ClassTableRow() override;

    /** The target class itself (its own icon), else the base's. */
    zek::Class* getOverlayIconClass() override;
    /** The class's name: its class-expression text. */
    juce::String computeLabel() override;
    /** None. */
    std::vector<zek::Object*> getChildObjects() override     { return {}; }
    bool isDraggable() override                               { return true; }
    /** Adds description as a cell and sets it to the class's description. */
    void declareCells() override;

    zek::MultiLineString description;
};

/** The meta-class "ClassTableRow": base "TableRow(Class)", declares description (read-only). */
class ClassTableRowClass : public zek::CppClassOf<ClassTableRow, ClassTableRowClass>
{
public:
    ClassTableRowClass();
};

/** The description of cls, asked for with the current look-and-feel's font name (empty without a
    FloxLookAndFeel): the text the class rows show. */
juce::String describeClassForRows (const zek::Class& cls);

} // namespace flox
