#include "Flox/ValueWidget/FloxValueWidgetLibrary.h"

#include "Flox/Core/ObjectMenu.h"
#include "Flox/Core/StackBasedValueWidget.h"
#include "Flox/Utilities/IconPaths.h"
#include "Flox/ValueWidget/CommandDefaultWidget.h"
#include "Flox/ValueWidget/LabelStringWidget.h"
#include "Flox/ValueWidget/MenuDefaultWidget.h"
#include "Flox/ValueWidget/OwnedMenuWidget.h"

namespace flox
{

namespace
{
    /** In registration order; removal walks it backwards. */
    const zek::LibraryRegistration registrations[] =
    {
        zek::registerClass<LabelStringWidgetClass> ("LabelStringWidget"),
        zek::registerClass<MenuDefaultWidgetClass> ("MenuDefaultWidget"),
        zek::registerClass<OwnedMenuWidgetClass> ("OwnedMenuWidget"),
        zek::registerClass<CommandDefaultWidgetClass> ("CommandDefaultWidget"),
    };

    /** The numeric editors of this library, which stretch in a value widget's stack; a name not
        registered (yet) is skipped. */
    const char* const stackStretchingClassNames[] =
    {
        "NumberDefaultWidget", "SecondsDefaultWidget", "AngleDegreeWidget", "AngleDefaultWidget",
        "BoundedPositiveIntegerDefaultWidget"
    };

    bool stretchesInStack (zek::Class* childClass)
    {
        if (childClass == nullptr)
            return false;

        for (auto* name : stackStretchingClassNames)
            if (auto* stretching = zek::findClass (name))
                if (childClass->inheritsFrom (stretching))
                    return true;

        return false;
    }

    /** The default icons of menus and commands: their class's icon in the skin. */
    juce::String classIconOfMenuOrCommand (zek::Class* cls)
    {
        return getClassIconPath (cls, 0);
    }
}

FloxValueWidgetLibrary::FloxValueWidgetLibrary()
{
    addRegistrations (registrations);
    stretchesInValueWidgetStack.install (&stretchesInStack);
    menuIconPathOfClass.install (&classIconOfMenuOrCommand);
}

FloxValueWidgetLibrary::~FloxValueWidgetLibrary()
{
    menuIconPathOfClass.remove (&classIconOfMenuOrCommand);
    stretchesInValueWidgetStack.remove (&stretchesInStack);
    removeRegistrations (registrations);
}

} // namespace flox
