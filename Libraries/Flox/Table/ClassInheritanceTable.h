#pragma once

#include "Flox/Table/Table.h"

namespace flox
{

//==============================================================================
/**
    The inheritance tree of every registered class, rooted at the class Object, whose row is shown
    (ClassInheritanceTableRow). The main column is "class"; the header stretches its columns to fit;
    a column "library" is 200 pixels wide, "author" and "version" 50. Message thread only.
*/
class ClassInheritanceTable : public Table
{
public:
    ClassInheritanceTable();
    ~ClassInheritanceTable() override;

    /** "Classes". */
    juce::String toString() const override     { return "Classes"; }
    /** The base's, then the widths of "author", "version" and "library". */
    void initializeColumn (const zek::VariableDeclaration& declaration, TableColumn& column) override;
};

/** The meta-class "ClassInheritanceTable": base "Table", mainColumnName "class". */
class ClassInheritanceTableClass : public zek::CppClassOf<ClassInheritanceTable, ClassInheritanceTableClass>
{
public:
    ClassInheritanceTableClass();
};

} // namespace flox
