#include "Flox/ValueWidget/FloxValueWidgetLibrary.h"

#include "Flox/Core/DesignedWidgetEntry.h"
#include "Flox/Core/ObjectMenu.h"
#include "Flox/Core/StackBasedValueWidget.h"
#include "Flox/Core/WidgetMakers.h"
#include "Flox/Utilities/IconPaths.h"
#include "Flox/ValueWidget/ActivityWidget.h"
#include "Flox/ValueWidget/AngleDefaultWidget.h"
#include "Flox/ValueWidget/AngleDegreeWidget.h"
#include "Flox/ValueWidget/AngleTurnWidget.h"
#include "Flox/ValueWidget/AttributedStringDefaultWidget.h"
#include "Flox/ValueWidget/BooleanDefaultWidget.h"
#include "Flox/ValueWidget/BoundedMemorySizeDefaultWidget.h"
#include "Flox/ValueWidget/BoundedPositiveIntegerDefaultWidget.h"
#include "Flox/ValueWidget/BusyWidget.h"
#include "Flox/ValueWidget/ButtonsRowEnumerationWidget.h"
#include "Flox/ValueWidget/ClassIconValueWidget.h"
#include "Flox/ValueWidget/ClassObjectDefaultWidget.h"
#include "Flox/ValueWidget/ComboBoxWeakPointerWidget.h"
#include "Flox/ValueWidget/CommandDefaultWidget.h"
#include "Flox/ValueWidget/ConfigurableStringDefaultWidget.h"
#include "Flox/ValueWidget/CurrentlyWorkingWidget.h"
#include "Flox/ValueWidget/DesignedObjectValueWidget.h"
#include "Flox/ValueWidget/EnumerationButtonPopupWidget.h"
#include "Flox/ValueWidget/EnumerationButtonStackWidget.h"
#include "Flox/ValueWidget/EnumerationDefaultWidget.h"
#include "Flox/ValueWidget/EnumerationRotaryButtonWidget.h"
#include "Flox/ValueWidget/IconAndFriendlyNameValueWidget.h"
#include "Flox/ValueWidget/IconsPopupEnumerationWidget.h"
#include "Flox/ValueWidget/LabelStringWidget.h"
#include "Flox/ValueWidget/MainColumnTableRowWidget.h"
#include "Flox/ValueWidget/MenuDefaultWidget.h"
#include "Flox/ValueWidget/MultiLineStringDefaultWidget.h"
#include "Flox/ValueWidget/NativeFileDefaultWidget.h"
#include "Flox/ValueWidget/NetworkAddressDefaultWidget.h"
#include "Flox/ValueWidget/NumberDefaultWidget.h"
#include "Flox/ValueWidget/ObjectClassIconValueWidget.h"
#include "Flox/ValueWidget/OwnedCommandWidget.h"
#include "Flox/ValueWidget/OwnedDefaultMenuWidget.h"
#include "Flox/ValueWidget/OwnedMenuWidget.h"
#include "Flox/ValueWidget/TriggerDefaultWidget.h"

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
        zek::registerClass<OwnedDefaultMenuWidgetClass> ("OwnedDefaultMenuWidget"),
        zek::registerClass<CommandDefaultWidgetClass> ("CommandDefaultWidget"),
        zek::registerClass<OwnedCommandWidgetClass> ("OwnedCommandWidget"),
        zek::registerClass<TriggerDefaultWidgetClass> ("TriggerDefaultWidget"),
        zek::registerClass<DesignedObjectValueWidgetClass> ("DesignedObjectValueWidget"),
        zek::registerGenerator<DesignedValueWidgetClassGenerator> ("DesignedValueWidget"),
        zek::registerClass<AttributedStringDefaultWidgetClass> ("AttributedStringDefaultWidget"),
        // The number editor and its names for the bounded angles.
        zek::registerClass<NumberDefaultWidgetClass> ("NumberDefaultWidget"),
        zek::registerClass<PositiveAngleDefaultWidgetClass> ("PositiveAngleDefaultWidget"),
        zek::registerClass<SignedAngleDefaultWidgetClass> ("SignedAngleDefaultWidget"),
        zek::registerClass<SingleTurnAngleDefaultWidgetClass> ("SingleTurnAngleDefaultWidget"),
        // The angle editor and its two fields; the editors of the values that carry their bound.
        zek::registerClass<AngleDegreeWidgetClass> ("AngleDegreeWidget"),
        zek::registerClass<AngleTurnWidgetClass> ("AngleTurnWidget"),
        zek::registerClass<AngleDefaultWidgetClass> ("AngleDefaultWidget"),
        zek::registerClass<BoundedPositiveIntegerDefaultWidgetClass> ("BoundedPositiveIntegerDefaultWidget"),
        zek::registerClass<BoundedMemorySizeDefaultWidgetClass> ("BoundedMemorySizeDefaultWidget"),
        // Booleans, activity and enumerations.
        zek::registerClass<BooleanDefaultWidgetClass> ("BooleanDefaultWidget"),
        zek::registerClass<ActivityWidgetClass> ("ActivityWidget"),
        zek::registerClass<EnumerationDefaultWidgetClass> ("EnumerationDefaultWidget"),
        zek::registerClass<ButtonsRowEnumerationWidgetClass> ("ButtonsRowEnumerationWidget"),
        zek::registerClass<EnumerationButtonStackWidgetClass> ("EnumerationButtonStackWidget"),
        zek::registerClass<EnumerationButtonPopupWidgetClass> ("EnumerationButtonPopupWidget"),
        zek::registerClass<EnumerationRotaryButtonWidgetClass> ("EnumerationRotaryButtonWidget"),
        zek::registerClass<IconsPopupEnumerationWidgetClass> ("IconsPopupEnumerationWidget"),
        // The weak-pointer chooser (abstract), the class chooser and the class icons.
        zek::registerClass<ComboBoxWeakPointerWidgetClass> ("ComboBoxWeakPointerWidget"),
        zek::registerClass<ClassObjectDefaultWidgetClass> ("ClassObjectDefaultWidget"),
        zek::registerClass<ClassIconValueWidgetClass> ("ClassIconValueWidget"),
        zek::registerClass<ObjectClassIconValueWidgetClass> ("ObjectClassIconValueWidget"),
        // Texts with choices and fonts; multi-line texts and files; network addresses.
        zek::registerClass<ConfigurableStringDefaultWidgetClass> ("ConfigurableStringDefaultWidget"),
        zek::registerClass<FontChoiceDefaultWidgetClass> ("FontChoiceDefaultWidget"),
        zek::registerClass<MultiLineStringDefaultWidgetClass> ("MultiLineStringDefaultWidget"),
        zek::registerClass<NativeFileDefaultWidgetClass> ("NativeFileDefaultWidget"),
        zek::registerClass<NetworkAddressDefaultWidgetClass> ("NetworkAddressDefaultWidget"),
        zek::registerClass<LocalNetworkAddressDefaultWidgetClass> ("LocalNetworkAddressDefaultWidget"),
        // Busy and working indicators; the main-column cell of tables and the widget built on it.
        zek::registerClass<BusyWidgetClass> ("BusyWidget"),
        zek::registerClass<CurrentlyWorkingWidgetClass> ("CurrentlyWorkingWidget"),
        zek::registerClass<MainColumnTableRowWidgetClass> ("MainColumnTableRowWidget"),
        zek::registerClass<IconAndFriendlyNameValueWidgetClass> ("IconAndFriendlyNameValueWidget"),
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

    /** A menu button owning menu, for earlier modules (tab buttons). */
    Widget* makeOwnedMenuWidget (ObjectMenu* menu)
    {
        return new OwnedMenuWidget (menu);
    }

    /** A trigger button attached to trigger under owner, for earlier modules (tab close buttons). */
    ObjectValueWidget* makeTriggerWidget (zek::Object* trigger, zek::Object* owner)
    {
        return instantiateValueWidget (TriggerDefaultWidgetClass::getInstance(), trigger, owner);
    }

    /** The default icons of menus and commands: their class's icon in the skin. */
    juce::String classIconOfMenuOrCommand (zek::Class* cls)
    {
        return getClassIconPath (cls, 0);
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

    ObjectValueWidget* makeLabelString (zek::Object* target, zek::Object* owner)
    {
        return instantiateValueWidget (LabelStringWidgetClass::getInstance(), target, owner);
    }
}

FloxValueWidgetLibrary::FloxValueWidgetLibrary()
{
    addRegistrations (registrations);
    stretchesInValueWidgetStack.install (&stretchesInStack);
    menuIconPathOfClass.install (&classIconOfMenuOrCommand);
    ownedMenuWidgetMaker.install (&makeOwnedMenuWidget);
    triggerWidgetMaker.install (&makeTriggerWidget);
    reloadDesignedWidgetClass.install (&reloadDesignedWidgetsOf);
    isDesignedWidget.install (&isDesignedWidgetObject);
    labelStringWidgetMaker.install (&makeLabelString);
}

FloxValueWidgetLibrary::~FloxValueWidgetLibrary()
{
    triggerWidgetMaker.remove (&makeTriggerWidget);
    ownedMenuWidgetMaker.remove (&makeOwnedMenuWidget);
    menuIconPathOfClass.remove (&classIconOfMenuOrCommand);
    isDesignedWidget.remove (&isDesignedWidgetObject);
    reloadDesignedWidgetClass.remove (&reloadDesignedWidgetsOf);
    labelStringWidgetMaker.remove (&makeLabelString);
    stretchesInValueWidgetStack.remove (&stretchesInStack);
    removeRegistrations (registrations);
}

} // namespace flox
