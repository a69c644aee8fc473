#include "Flox/ValueWidget/FloxValueWidgetLibrary.h"

#include "Flox/Core/StackBasedValueWidget.h"
#include "Flox/Core/WidgetMakers.h"
#include "Flox/ValueWidget/AttributedStringDefaultWidget.h"
#include "Flox/ValueWidget/LabelStringWidget.h"

namespace flox
{

namespace
{
    /** In registration order; removal walks it backwards. */
    const zek::LibraryRegistration registrations[] =
    {
        zek::registerClass<LabelStringWidgetClass> ("LabelStringWidget"),
        zek::registerClass<AttributedStringDefaultWidgetClass> ("AttributedStringDefaultWidget"),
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

    ObjectValueWidget* makeLabelString (zek::Object* target, zek::Object* owner)
    {
        return instantiateValueWidget (LabelStringWidgetClass::getInstance(), target, owner);
    }
}

FloxValueWidgetLibrary::FloxValueWidgetLibrary()
{
    addRegistrations (registrations);
    stretchesInValueWidgetStack.install (&stretchesInStack);
    labelStringWidgetMaker.install (&makeLabelString);
}

FloxValueWidgetLibrary::~FloxValueWidgetLibrary()
{
    labelStringWidgetMaker.remove (&makeLabelString);
    stretchesInValueWidgetStack.remove (&stretchesInStack);
    removeRegistrations (registrations);
}

} // namespace flox
