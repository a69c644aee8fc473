/*
 * Ties the atomic meta-classes to the lifetime of one library object. A single static table pairs
 * each name with its registration; the constructor hands it to addRegistrations() and then
 * installs the function that supplies the class for unresolved declaration types. The destructor
 * undoes the two steps in the opposite order. Both sides use the same table and the same function,
 * so an entry added to the table is covered at start and at stop without further edits.
 */
#include "Zek/Atomic/ZekAtomicLibrary.h"

#include "Zek/Atomic/Angle.h"
#include "Zek/Atomic/AsyncTrigger.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/ClassObject.h"
#include "Zek/Atomic/Duration.h"
#include "Zek/Atomic/ConfigurableString.h"
#include "Zek/Atomic/EnumerationClassGenerator.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Atomic/MultiLineString.h"
#include "Zek/Atomic/NameableObject.h"
#include "Zek/Atomic/Number.h"
#include "Zek/Atomic/Percentage.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Atomic/SourceCode.h"
#include "Zek/Atomic/StringObject.h"
#include "Zek/Atomic/StringWithChoices.h"
#include "Zek/Atomic/Trigger.h"
#include "Zek/Atomic/Triggerable.h"
#include "Zek/Atomic/Void.h"
#include "Zek/Atomic/XmlElement.h"

namespace zek
{

namespace
{
    // Lets the plain enumeration class sit in the table. It passes on the class as a
    // std::unique_ptr, and its entry names this function directly and leaves the third field null,
    // unlike the neighbours that are built by registerClass or registerGenerator.
    std::unique_ptr<Class> createPlainEnumerationClass()
    {
        return EnumerationClass::createPlainClass();
    }

    /** The classes in registration order; removal walks it backwards. The generator "Enumeration"
        follows the class of the same name. */
    const LibraryRegistration registrations[] =
    {
        registerClass<VoidClass>                     ("Void"),
        registerClass<TriggerClass>                  ("Trigger"),
        registerClass<TriggerableClass>              ("Triggerable"),
        registerClass<AsyncTriggerClass>             ("AsyncTrigger"),
        registerClass<BooleanClass>                  ("Boolean"),
        { "Enumeration",                createPlainEnumerationClass, nullptr },
        registerGenerator<EnumerationClassGenerator> ("Enumeration"),
        registerClass<NumberClass>                   ("Number"),
        registerClass<IntegerClass>                  ("Integer"),
        registerClass<PositiveIntegerClass>          ("PositiveInteger"),
        registerClass<PositiveInteger7BitsClass>     ("PositiveInteger7Bits"),
        registerClass<PositiveInteger8BitsClass>     ("PositiveInteger8Bits"),
        registerClass<PositiveInteger9BitsClass>     ("PositiveInteger9Bits"),
        registerClass<PositiveInteger14BitsClass>    ("PositiveInteger14Bits"),
        registerClass<StrictlyPositiveIntegerClass>  ("StrictlyPositiveInteger"),
        registerClass<BoundedPositiveIntegerClass>   ("BoundedPositiveInteger"),
        registerClass<RealClass>                     ("Real"),
        registerClass<PositiveRealClass>             ("PositiveReal"),
        registerClass<UnboundedPercentageClass>      ("UnboundedPercentage"),
        registerClass<PercentageClass>               ("Percentage"),
        registerClass<SignedPercentageClass>         ("SignedPercentage"),
        registerClass<AngleClass>                    ("Angle"),
        registerClass<SignedAngleClass>              ("SignedAngle"),
        registerClass<SingleTurnAngleClass>          ("SingleTurnAngle"),
        registerClass<PositiveAngleClass>            ("PositiveAngle"),
        registerClass<MetersClass>                   ("Meters"),
        registerClass<MillimetersClass>              ("Millimeters"),
        registerClass<PositiveMetersClass>           ("PositiveMeters"),
        registerClass<PositiveMillimetersClass>      ("PositiveMillimeters"),
        registerClass<PixelsClass>                   ("Pixels"),
        registerClass<PositivePixelsClass>           ("PositivePixels"),
        registerClass<StrictlyPositivePixelsClass>   ("StrictlyPositivePixels"),
        registerClass<SecondsClass>                  ("Seconds"),
        registerClass<MillisecondsClass>             ("Milliseconds"),
        registerClass<LuminousPowerClass>            ("LuminousPower"),
        registerClass<IlluminanceClass>              ("Illuminance"),
        registerClass<BrightnessClass>               ("Brightness"),
        registerClass<FrequencyClass>                ("Frequency"),
        registerClass<DecibelClass>                  ("Decibel"),
        registerClass<RelativeTimeClass>             ("RelativeTime"),
        registerClass<StringObjectClass>             ("String"),
        registerClass<ConfigurableStringClass>       ("ConfigurableString"),
        registerClass<StringWithChoicesClass>        ("StringWithChoices"),
        registerClass<MultiLineStringClass>          ("MultiLineString"),
        registerClass<SourceCodeClass>               ("SourceCode"),
        registerClass<XmlElementClass>               ("XmlElement"),
        registerClass<NameableObjectClass>           ("NameableObject"),
        registerClass<ClassObjectClass>              ("ClassObject"),
    };

    /** The class that declarations of a type that does not resolve get. */
    Class* getVoidClassOfUnparsedVariables()        { return VoidClass::getInstance(); }
}

ZekAtomicLibrary::ZekAtomicLibrary()
{
    // Void is handed over first, and SourceCode stands ahead of XmlElement, which names it as its
    // base. Keep a base ahead of the classes built on it when an entry is added.
    addRegistrations (registrations);
    // Comes after the registrations, so that the Void class is already there when the function is
    // first asked for it. The function calls VoidClass::getInstance() each time instead of keeping
    // a pointer, so it follows the class handle as the library sets and clears it.
    Class::unparsedVariableClass.install (&getVoidClassOfUnparsedVariables);
}

ZekAtomicLibrary::~ZekAtomicLibrary()
{
    // Has to go before the classes do: once Void is removed its handle is null, and a declaration
    // that asked in between would get no class at all.
    Class::unparsedVariableClass.remove (&getVoidClassOfUnparsedVariables);
    // Takes the same table as the constructor, so Void, which was entered first, is the last to
    // leave.
    removeRegistrations (registrations);
}

} // namespace zek
