#pragma once

#include "Flox/Table/ObjectTableRow.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Atomic/MultiLineString.h"

namespace flox
{

//==============================================================================
/**
    The row of one class in the inheritance tree of the class registry: labelled with the class's
    name, shown with the class's own icon, draggable, and expanding into the classes whose direct
    base it is (every library of the registry, computed anew at each rebuild), in code-point order
    of their names.

    It declares no cells: library, version and description hold the library that registered the
    class, its version and its description for displays of the row itself. When its class goes (its
    library unloaded), the parent row lists its children again, so the row goes with it.
    Message thread only.
*/
class ClassInheritanceTableRow : public TableRow<zek::Class>
{
public:
    ClassInheritanceTableRow();
    ~ClassInheritanceTableRow() override;

    /** The target class itself (its own icon), else the base's. */
    zek::Class* getOverlayIconClass() override;
    /** The class's name: its class-expression text. */
    juce::String computeLabel() override;
    /** The registered classes whose direct base is the target, ordered by name code point by code
        point (a prefix first); of two classes of one name, the one found last. */
    std::vector<zek::Object*> getChildObjects() override;
    /** A new ClassInheritanceTableRow, counted at 0. */
    ObjectTableRow* createChildRow (int index, zek::Object& object) override;
    bool isDraggable() override                               { return true; }
    /** Refreshes library, version and description from the class; adds no cell. */
    void declareCells() override;

    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

    zek::StringObject library;
    zek::PositiveInteger version;
    zek::MultiLineString description;
};

/** The meta-class "ClassInheritanceTableRow": base "TableRow(Class)", declares library, version and
    description, all read-only. */
class ClassInheritanceTableRowClass : public zek::CppClassOf<ClassInheritanceTableRow, ClassInheritanceTableRowClass>
{
public:
    ClassInheritanceTableRowClass();
};

} // namespace flox
