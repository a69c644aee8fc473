/*
 * Publishes the value widgets in two ways: a table of meta-classes registered by name, and a set
 * of functions installed into hooks, through which modules built before this one create or query
 * these widgets without including their headers. The library object's constructor adds the table
 * and then installs the hooks; its destructor takes the hooks out first and the table last. The
 * hook functions depend on the registered classes, by meta-class instance or by name lookup, so
 * they should be reachable only while the table is in place. A new class needs a row, and a new
 * hook needs both an install and a matching remove.
 */
#include "Flox/ValueWidget/FloxValueWidgetLibrary.h"

#include "Flox/Core/DesignedWidgetEntry.h"
#include "Flox/Core/ObjectMenu.h"
#include "Flox/Core/StackBasedValueWidget.h"
#include "Flox/Core/WidgetMakers.h"
#include "Flox/ValueWidget/ActivityWidget.h"
#include "Flox/ValueWidget/AngleDefaultWidget.h"
#include "Flox/ValueWidget/AngleDegreeWidget.h"
#include "Flox/ValueWidget/AngleTurnWidget.h"
#include "Flox/ValueWidget/AttributedStringDefaultWidget.h"
#include "Flox/ValueWidget/BooleanDefaultWidget.h"
#include "Flox/ValueWidget/AvalaibleMemorySizeWidget.h"
#include "Flox/ValueWidget/BoundedMemorySizeDefaultWidget.h"
#include "Flox/ValueWidget/BoundedPositiveIntegerDefaultWidget.h"
#include "Flox/ValueWidget/BusyWidget.h"
#include "Flox/ValueWidget/ButtonsRowEnumerationWidget.h"
#include "Flox/ValueWidget/ClassIconValueWidget.h"
#include "Flox/ValueWidget/ClassObjectDefaultWidget.h"
#include "Flox/ValueWidget/ColorDefaultWidget.h"
#include "Flox/ValueWidget/ColorLabelButtonWidget.h"
#include "Flox/ValueWidget/ColorLabelSelectorWidget.h"
#include "Flox/ValueWidget/ColorSelectorWidget.h"
#include "Flox/ValueWidget/ComboBoxWeakPointerWidget.h"
#include "Flox/ValueWidget/CommandDefaultWidget.h"
#include "Flox/ValueWidget/CommandWithAuxialiaryMenuWidget.h"
#include "Flox/ValueWidget/ConfigurableStringDefaultWidget.h"
#include "Flox/ValueWidget/CurrentlyWorkingWidget.h"
#include "Flox/ValueWidget/DesignedObjectValueWidget.h"
#include "Flox/ValueWidget/DigitalDisplayWidget.h"
#include "Flox/ValueWidget/DigitalLogWidget.h"
#include "Flox/ValueWidget/DraggablePercentageValueWidget.h"
#include "Flox/ValueWidget/EnumerationButtonPopupWidget.h"
#include "Flox/ValueWidget/EnumerationButtonStackWidget.h"
#include "Flox/ValueWidget/EnumerationDefaultWidget.h"
#include "Flox/ValueWidget/EnumerationRotaryButtonWidget.h"
#include "Flox/ValueWidget/FaderWidget.h"
#include "Flox/ValueWidget/IconAndFriendlyNameValueWidget.h"
#include "Flox/ValueWidget/IconsPopupEnumerationWidget.h"
#include "Flox/ValueWidget/KnobWidget.h"
#include "Flox/ValueWidget/LabelStringWidget.h"
#include "Flox/ValueWidget/MenuDefaultWidget.h"
#include "Flox/ValueWidget/MeterWidget.h"
#include "Flox/ValueWidget/MultiLineStringDefaultWidget.h"
#include "Flox/ValueWidget/NativeFileDefaultWidget.h"
#include "Flox/ValueWidget/NetworkAddressDefaultWidget.h"
#include "Flox/ValueWidget/NumberDefaultWidget.h"
#include "Flox/ValueWidget/ObjectMultiStateButton.h"
#include "Flox/ValueWidget/ObjectClassIconValueWidget.h"
#include "Flox/ValueWidget/ObjectOptionDefaultWidget.h"
#include "Flox/ValueWidget/ObjectOwnedPointerDefaultWidget.h"
#include "Flox/ValueWidget/ObjectSelectionDefaultWidget.h"
#include "Flox/ValueWidget/ObjectStateButton.h"
#include "Flox/ValueWidget/ObjectWeakPointerDefaultWidget.h"
#include "Flox/ValueWidget/OptionalDefaultWidget.h"
#include "Flox/ValueWidget/OwnedCommandWidget.h"
#include "Flox/ValueWidget/OwnedDefaultMenuWidget.h"
#include "Flox/ValueWidget/OwnedMenuWidget.h"
#include "Flox/ValueWidget/PixelPointDefaultWidget.h"
#include "Flox/ValueWidget/PixelSizeDefaultWidget.h"
#include "Flox/ValueWidget/PresetSelectorComboBoxWidget.h"
#include "Flox/ValueWidget/PresetSelectorDefaultWidget.h"
#include "Flox/ValueWidget/ProgressionWidget.h"
#include "Flox/ValueWidget/PushButtonWidget.h"
#include "Flox/ValueWidget/RationalDefaultWidget.h"
#include "Flox/ValueWidget/SetObjectStateButton.h"
#include "Flox/ValueWidget/SliderOrientation.h"
#include "Flox/ValueWidget/SliderWidget.h"
#include "Flox/ValueWidget/StringDefaultWidget.h"
#include "Flox/ValueWidget/SuccessStatusDefaultWidget.h"
#include "Flox/ValueWidget/TallyDisplayWidget.h"
#include "Flox/ValueWidget/TimeDefaultWidget.h"
#include "Flox/ValueWidget/TriggerDefaultWidget.h"
#include "Flox/ValueWidget/TriggerableDefaultWidget.h"
#include "Flox/ValueWidget/TypeAndValueObjectOwnedPointerWidget.h"

namespace flox
{

namespace
{
    /** In registration order; removal walks it backwards. A commented name holds the place of a
        class still to come: its row replaces the comment. */
    const zek::LibraryRegistration registrations[] =
    {
        zek::registerClass<DesignedObjectValueWidgetClass>              ("DesignedObjectValueWidget"),
        zek::registerGenerator<DesignedValueWidgetClassGenerator>       ("DesignedValueWidget"),
        zek::registerClass<ActivityWidgetClass>                         ("ActivityWidget"),
        zek::registerClass<DigitalDisplayWidgetClass>                   ("DigitalDisplayWidget"),
        zek::registerClass<DigitalLogWidgetClass>                       ("DigitalLogWidget"),
        zek::registerClass<ObjectOptionDefaultWidgetClass>              ("ObjectOptionDefaultWidget"),
        zek::registerClass<OptionalDefaultWidgetClass>                  ("OptionalDefaultWidget"),
        zek::registerClass<ObjectStateButtonClass>                      ("ObjectStateButton"),
        zek::registerClass<SetObjectStateButtonClass>                   ("SetObjectStateButton"),
        zek::registerClass<ObjectMultiStateButtonClass>                 ("ObjectMultiStateButton"),
        zek::registerClass<CommandDefaultWidgetClass>                   ("CommandDefaultWidget"),
        zek::registerClass<OwnedCommandWidgetClass>                     ("OwnedCommandWidget"),
        zek::registerClass<DraggablePercentageValueWidgetClass>         ("DraggablePercentageValueWidget"),
        zek::registerClass<FaderWidgetClass>                            ("FaderWidget"),
        zek::registerClass<KnobWidgetClass>                             ("KnobWidget"),
        zek::registerClass<SliderOrientationClass>                      ("SliderOrientation"),
        zek::registerClass<SliderWidgetClass>                           ("SliderWidget"),
        zek::registerClass<TriggerDefaultWidgetClass>                   ("TriggerDefaultWidget"),
        zek::registerClass<TriggerableDefaultWidgetClass>               ("TriggerableDefaultWidget"),
        zek::registerClass<PushButtonWidgetClass>                       ("PushButtonWidget"),
        zek::registerClass<BooleanDefaultWidgetClass>                   ("BooleanDefaultWidget"),
        zek::registerClass<TallyDisplayWidgetClass>                     ("TallyDisplayWidget"),
        zek::registerClass<MenuDefaultWidgetClass>                      ("MenuDefaultWidget"),
        zek::registerClass<OwnedMenuWidgetClass>                        ("OwnedMenuWidget"),
        zek::registerClass<OwnedDefaultMenuWidgetClass>                 ("OwnedDefaultMenuWidget"),
        zek::registerClass<StringDefaultWidgetClass>                    ("StringDefaultWidget"),
        zek::registerClass<LabelStringWidgetClass>                      ("LabelStringWidget"),
        zek::registerClass<ConfigurableStringDefaultWidgetClass>        ("ConfigurableStringDefaultWidget"),
        zek::registerClass<FontChoiceDefaultWidgetClass>                ("FontChoiceDefaultWidget"),
        zek::registerClass<MultiLineStringDefaultWidgetClass>           ("MultiLineStringDefaultWidget"),
        zek::registerClass<ColorDefaultWidgetClass>                     ("ColorDefaultWidget"),
        zek::registerClass<ColorSelectorWidgetClass>                    ("ColorSelectorWidget"),
        zek::registerClass<ColorLabelButtonWidgetClass>                 ("ColorLabelButtonWidget"),
        zek::registerClass<ColorLabelSelectorWidgetClass>               ("ColorLabelSelectorWidget"),
        zek::registerClass<NumberDefaultWidgetClass>                    ("NumberDefaultWidget"),
        zek::registerClass<BoundedPositiveIntegerDefaultWidgetClass>    ("BoundedPositiveIntegerDefaultWidget"),
        zek::registerClass<EnumerationDefaultWidgetClass>               ("EnumerationDefaultWidget"),
        zek::registerClass<EnumerationButtonStackWidgetClass>           ("EnumerationButtonStackWidget"),
        zek::registerClass<EnumerationButtonPopupWidgetClass>           ("EnumerationButtonPopupWidget"),
        zek::registerClass<EnumerationRotaryButtonWidgetClass>          ("EnumerationRotaryButtonWidget"),
        zek::registerClass<ButtonsRowEnumerationWidgetClass>            ("ButtonsRowEnumerationWidget"),
        zek::registerClass<IconsPopupEnumerationWidgetClass>            ("IconsPopupEnumerationWidget"),
        zek::registerClass<BoundedMemorySizeDefaultWidgetClass>         ("BoundedMemorySizeDefaultWidget"),
        zek::registerClass<AvalaibleMemorySizeWidgetClass>              ("AvalaibleMemorySizeWidget"),
        zek::registerClass<MeterWidgetClass>                            ("MeterWidget"),
        zek::registerClass<SuccessStatusDefaultWidgetClass>             ("SuccessStatusDefaultWidget"),
        zek::registerClass<ObjectWeakPointerDefaultWidgetClass>         ("ObjectWeakPointerDefaultWidget"),
        zek::registerClass<ComboBoxWeakPointerWidgetClass>              ("ComboBoxWeakPointerWidget"),
        zek::registerClass<ObjectOwnedPointerDefaultWidgetClass>        ("ObjectOwnedPointerDefaultWidget"),
        zek::registerClass<TypeAndValueObjectOwnedPointerWidgetClass>   ("TypeAndValueObjectOwnedPointerWidget"),
        zek::registerClass<PixelSizeDefaultWidgetClass>                 ("PixelSizeDefaultWidget"),
        zek::registerClass<PixelPointDefaultWidgetClass>                ("PixelPointDefaultWidget"),
        zek::registerClass<NetworkAddressDefaultWidgetClass>            ("NetworkAddressDefaultWidget"),
        zek::registerClass<LocalNetworkAddressDefaultWidgetClass>       ("LocalNetworkAddressDefaultWidget"),
        zek::registerClass<RationalDefaultWidgetClass>                  ("RationalDefaultWidget"),
        zek::registerClass<AngleTurnWidgetClass>                        ("AngleTurnWidget"),
        zek::registerClass<AngleDegreeWidgetClass>                      ("AngleDegreeWidget"),
        zek::registerClass<AngleDefaultWidgetClass>                     ("AngleDefaultWidget"),
        zek::registerClass<SignedAngleDefaultWidgetClass>               ("SignedAngleDefaultWidget"),
        zek::registerClass<SingleTurnAngleDefaultWidgetClass>           ("SingleTurnAngleDefaultWidget"),
        zek::registerClass<PositiveAngleDefaultWidgetClass>             ("PositiveAngleDefaultWidget"),
        zek::registerClass<NativeFileDefaultWidgetClass>                ("NativeFileDefaultWidget"),
        zek::registerClass<ObjectSelectionDefaultWidgetClass>           ("ObjectSelectionDefaultWidget"),
        zek::registerClass<ClassObjectDefaultWidgetClass>               ("ClassObjectDefaultWidget"),
        zek::registerClass<ClassIconValueWidgetClass>                   ("ClassIconValueWidget"),
        zek::registerClass<ObjectClassIconValueWidgetClass>             ("ObjectClassIconValueWidget"),
        zek::registerClass<IconAndFriendlyNameValueWidgetClass>         ("IconAndFriendlyNameValueWidget"),
        zek::registerClass<AttributedStringDefaultWidgetClass>          ("AttributedStringDefaultWidget"),
        zek::registerClass<BusyWidgetClass>                             ("BusyWidget"),
        zek::registerClass<CurrentlyWorkingWidgetClass>                 ("CurrentlyWorkingWidget"),
        zek::registerClass<CommandWithAuxialiaryMenuWidgetClass>        ("CommandWithAuxialiaryMenuWidget"),
        zek::registerClass<PresetSelectorComboBoxWidgetClass>           ("PresetSelectorComboBoxWidget"),
        zek::registerClass<PresetSelectorDefaultWidgetClass>            ("PresetSelectorDefaultWidget"),
        zek::registerClass<ProgressionWidgetClass>                      ("ProgressionWidget"),
        zek::registerClass<TimeDefaultWidgetClass>                      ("TimeDefaultWidget"),

    };

    /** The numeric editors of this library, which stretch in a value widget's stack; a name not
        registered (yet) is skipped. */
    const char* const stackStretchingClassNames[] =
    {
        "NumberDefaultWidget", "SecondsDefaultWidget", "AngleDegreeWidget", "AngleDefaultWidget",
        "BoundedPositiveIntegerDefaultWidget"
    };

    // Answers the stack's question of whether a child's class should stretch, by testing it
    // against each class named in stackStretchingClassNames. The test is on inheritance, so an
    // editor derived from one of the named classes stretches too and needs no entry of its own. A
    // widget that should stretch without having such a base needs its name added to the list.
    bool stretchesInStack (zek::Class* childClass)
    {
        // A child without a class counts as not stretching. The test must come first, because the
        // loop calls inheritsFrom through this pointer.
        if (childClass == nullptr)
            return false;

        // The names are resolved again on each call instead of being kept as class pointers, so
        // the answer follows what is registered at that moment and no pointer outlives its class.
        // The null test on findClass only passes over one name: if "SecondsDefaultWidget" is not
        // found, the scan goes on to "AngleDegreeWidget", and a class derived from that still
        // returns true. A misspelt name would be passed over just as quietly.
        for (auto* name : stackStretchingClassNames)
            if (auto* stretching = zek::findClass (name))
                if (childClass->inheritsFrom (stretching))
                    return true;

        // Reached when no listed class was found among the bases, which includes the case where
        // none of the names is registered.
        return false;
    }

    /** A menu button owning menu, for earlier modules (tab buttons). */
    Widget* makeOwnedMenuWidget (ObjectMenu* menu)
    {
        // Built directly with new, unlike the two makers below that go through a meta-class,
        // because the constructor takes the menu itself and there is no target or owner to attach.
        // Nothing here keeps the returned pointer, so the widget's lifetime is in the hands of
        // whoever called the hook.
        return new OwnedMenuWidget (menu);
    }

    /** A trigger button attached to trigger under owner, for earlier modules (tab close buttons). */
    ObjectValueWidget* makeTriggerWidget (zek::Object* trigger, zek::Object* owner)
    {
        // The meta-class decides which widget is made, and instantiateValueWidget receives the
        // target and the owner in that order. Both are plain zek::Object pointers, so the compiler
        // would not notice if they were swapped. Asking for the meta-class instance is also why
        // this hook has to be gone before the class registrations are removed.
        return instantiateValueWidget (TriggerDefaultWidgetClass::getInstance(), trigger, owner);
    }

    // Forwards a reload request for one class to DesignedObjectValueWidget, so that a caller can
    // trigger it through the hook without knowing that type.
    bool reloadDesignedWidgetsOf (zek::Class* cls)
    {
        DesignedObjectValueWidget::reloadDesignedClass (cls);
        // The result says only that a class was given. It does not tell whether the class is a
        // designed one or whether any widget was in fact reloaded, so a caller must not read true
        // as a sign that something changed.
        return cls != nullptr;
    }

    // Lets other modules recognise a designed widget when they hold only a zek::Object. The test
    // is on the C++ type, not on the registered class name, so types derived from
    // DesignedObjectValueWidget count as well.
    bool isDesignedWidgetObject (zek::Object* object)
    {
        // dynamic_cast of a null pointer gives null, so a null object is answered with false and
        // needs no test of its own.
        return dynamic_cast<DesignedObjectValueWidget*> (object) != nullptr;
    }

    // Makes a label widget showing target, for modules that cannot name LabelStringWidget. It
    // works the same way as makeTriggerWidget, with the same order of target before owner, and
    // differs only in the meta-class it asks for.
    ObjectValueWidget* makeLabelString (zek::Object* target, zek::Object* owner)
    {
        return instantiateValueWidget (LabelStringWidgetClass::getInstance(), target, owner);
    }
}

// Brings the module up: classes first, then the hooks that rely on them.
FloxValueWidgetLibrary::FloxValueWidgetLibrary()
{
    // The whole array is passed here and again at removal, so adding a row to the table is enough
    // to have a class both registered and removed. Rows are taken in table order, in which
    // DraggablePercentageValueWidget, for example, stands ahead of FaderWidget, whose meta-class
    // names it as its base. Keep a base ahead of the classes built on it when inserting rows.
    addRegistrations (registrations);
    // From here on, other modules can reach this library through the hooks. They come after the
    // registrations because a call may arrive as soon as a hook is set, and stretchesInStack would
    // find none of this library's names before the table is added, while the makers would ask for
    // widgets whose classes are not registered yet.
    stretchesInValueWidgetStack.install (&stretchesInStack);
    ownedMenuWidgetMaker.install (&makeOwnedMenuWidget);
    triggerWidgetMaker.install (&makeTriggerWidget);
    reloadDesignedWidgetClass.install (&reloadDesignedWidgetsOf);
    isDesignedWidget.install (&isDesignedWidgetObject);
    labelStringWidgetMaker.install (&makeLabelString);
}

// Takes the module down in the opposite phase order, hooks before classes. Every function
// installed by the constructor has its remove here; one left out would stay callable after its
// widget classes had been withdrawn.
FloxValueWidgetLibrary::~FloxValueWidgetLibrary()
{
    // Each remove names the same function that was installed in that hook, so the pairs have to be
    // kept matching when a function is renamed or replaced. The hooks are separate from one
    // another, and their order here does not mirror the order of installation. What matters is
    // that all six are done before the registrations go.
    triggerWidgetMaker.remove (&makeTriggerWidget);
    ownedMenuWidgetMaker.remove (&makeOwnedMenuWidget);
    isDesignedWidget.remove (&isDesignedWidgetObject);
    reloadDesignedWidgetClass.remove (&reloadDesignedWidgetsOf);
    labelStringWidgetMaker.remove (&makeLabelString);
    stretchesInValueWidgetStack.remove (&stretchesInStack);
    // Last, because until this point a hook could still have led to one of these classes. Moving
    // it up would leave a span in which makeTriggerWidget or makeLabelString could be asked for a
    // widget of a class that is no longer registered, and in which stretchesInStack would answer
    // false for editors that should stretch.
    removeRegistrations (registrations);
}

} // namespace flox
