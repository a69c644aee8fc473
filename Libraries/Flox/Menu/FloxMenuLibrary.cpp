#include "Flox/Menu/FloxMenuLibrary.h"

#include "Flox/Core/ObjectMenu.h"
#include "Flox/Core/TargetedClassGenerator.h"
#include "Flox/Menu/MenuCustomWidget.h"
#include "Flox/Menu/Toolbar.h"

namespace flox
{

namespace
{
    /** In registration order; removal walks it backwards. The menu base lives in the core, where the
        widgets that open menus can reach it. */
    const zek::LibraryRegistration menuRegistrations[] =
    {
        zek::registerClass<ObjectMenuClass> ("ObjectMenu"),
        zek::registerGenerator<MenuClassGenerator> ("Menu"),
        zek::registerClass<ToolbarClass>    ("Toolbar"),
        // Custom menu entries.
        zek::registerClass<MenuCustomWidgetClass> ("MenuCustomWidget"),
    };
}

FloxMenuLibrary::FloxMenuLibrary()
{
    addRegistrations (menuRegistrations);
}

FloxMenuLibrary::~FloxMenuLibrary()
{
    removeRegistrations (menuRegistrations);
}

} // namespace flox
