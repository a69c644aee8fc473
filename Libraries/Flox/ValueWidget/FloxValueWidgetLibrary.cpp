#include "Flox/ValueWidget/FloxValueWidgetLibrary.h"

#include "Flox/Core/DesignedWidgetEntry.h"
#include "Flox/Core/StackBasedValueWidget.h"
#include "Flox/ValueWidget/DesignedObjectValueWidget.h"
#include "Flox/ValueWidget/LabelStringWidget.h"

namespace flox
{

namespace
{
    /** In registration order; removal walks it backwards. */
    const zek::LibraryRegistration registrations[] =
    {
        zek::registerClass<LabelStringWidgetClass> ("LabelStringWidget"),
        zek::registerClass<DesignedObjectValueWidgetClass> ("DesignedObjectValueWidget"),
        zek::registerGenerator<DesignedValueWidgetClassGenerator> ("DesignedValueWidget"),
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

    bool reloadDesignedWidgetsOf (zek::Class* cls)
    {
        DesignedObjectValueWidget::reloadDesignedClass (cls);
        return cls != nullptr;
    }

    bool isDesignedWidgetObject (zek::Object* object)
    {
        return dynamic_cast<DesignedObjectValueWidget*> (object) != nullptr;
    }
}

FloxValueWidgetLibrary::FloxValueWidgetLibrary()
{
    addRegistrations (registrations);
    stretchesInValueWidgetStack.install (&stretchesInStack);
    reloadDesignedWidgetClass.install (&reloadDesignedWidgetsOf);
    isDesignedWidget.install (&isDesignedWidgetObject);
}

FloxValueWidgetLibrary::~FloxValueWidgetLibrary()
{
    isDesignedWidget.remove (&isDesignedWidgetObject);
    reloadDesignedWidgetClass.remove (&reloadDesignedWidgetsOf);
    stretchesInValueWidgetStack.remove (&stretchesInStack);
    removeRegistrations (registrations);
}

} // namespace flox
