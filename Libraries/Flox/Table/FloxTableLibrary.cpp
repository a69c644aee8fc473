#include "Flox/Table/FloxTableLibrary.h"

#include "Flox/Table/ObjectTableRow.h"
#include "Flox/Table/VariableTableRow.h"

namespace flox
{

namespace
{
    /** In registration order; removal walks it backwards. */
    const zek::LibraryRegistration tableRegistrations[] =
    {
        zek::registerClass<ObjectTableRowClass>   ("ObjectTableRow"),
        zek::registerClass<VariableTableRowClass> ("VariableTableRow"),
    };
}

FloxTableLibrary::FloxTableLibrary()
{
    addRegistrations (tableRegistrations);
}

FloxTableLibrary::~FloxTableLibrary()
{
    removeRegistrations (tableRegistrations);
}

} // namespace flox
