#include "Zek/Atomic/ZekAtomicLibrary.h"

#include "Zek/Atomic/Angle.h"
#include "Zek/Atomic/AsyncTrigger.h"
#include "Zek/Atomic/Boolean.h"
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
    struct Registration
    {
        const char* name;
        std::unique_ptr<Class> (*create)();
    };

    template <class MetaClass>
    std::unique_ptr<Class> create()
    {
        return std::make_unique<MetaClass>();
    }

    std::unique_ptr<Class> createPlainEnumerationClass()
    {
        return EnumerationClass::createPlainClass();
    }

    /** The classes in registration order; removal walks it backwards. The generator "Enumeration"
        follows the class of the same name. */
    const Registration registrations[] =
    {
        { "Void",                       create<VoidClass> },
        { "Trigger",                    create<TriggerClass> },
        { "Triggerable",                create<TriggerableClass> },
        { "AsyncTrigger",               create<AsyncTriggerClass> },
        { "Boolean",                    create<BooleanClass> },
        { "Enumeration",                createPlainEnumerationClass },
        { "Number",                     create<NumberClass> },
        { "Integer",                    create<IntegerClass> },
        { "PositiveInteger",            create<PositiveIntegerClass> },
        { "PositiveInteger7Bits",       create<PositiveInteger7BitsClass> },
        { "PositiveInteger8Bits",       create<PositiveInteger8BitsClass> },
        { "PositiveInteger9Bits",       create<PositiveInteger9BitsClass> },
        { "PositiveInteger14Bits",      create<PositiveInteger14BitsClass> },
        { "StrictlyPositiveInteger",    create<StrictlyPositiveIntegerClass> },
        { "BoundedPositiveInteger",     create<BoundedPositiveIntegerClass> },
        { "Real",                       create<RealClass> },
        { "PositiveReal",               create<PositiveRealClass> },
        { "UnboundedPercentage",        create<UnboundedPercentageClass> },
        { "Percentage",                 create<PercentageClass> },
        { "SignedPercentage",           create<SignedPercentageClass> },
        { "Angle",                      create<AngleClass> },
        { "SignedAngle",                create<SignedAngleClass> },
        { "SingleTurnAngle",            create<SingleTurnAngleClass> },
        { "PositiveAngle",              create<PositiveAngleClass> },
        { "Meters",                     create<MetersClass> },
        { "Millimeters",                create<MillimetersClass> },
        { "PositiveMeters",             create<PositiveMetersClass> },
        { "PositiveMillimeters",        create<PositiveMillimetersClass> },
        { "Pixels",                     create<PixelsClass> },
        { "PositivePixels",             create<PositivePixelsClass> },
        { "StrictlyPositivePixels",     create<StrictlyPositivePixelsClass> },
        { "Seconds",                    create<SecondsClass> },
        { "Milliseconds",               create<MillisecondsClass> },
        { "LuminousPower",              create<LuminousPowerClass> },
        { "Illuminance",                create<IlluminanceClass> },
        { "Brightness",                 create<BrightnessClass> },
        { "Frequency",                  create<FrequencyClass> },
        { "Decibel",                    create<DecibelClass> },
        { "RelativeTime",               create<RelativeTimeClass> },
        { "String",                     create<StringObjectClass> },
        { "ConfigurableString",         create<ConfigurableStringClass> },
        { "StringWithChoices",          create<StringWithChoicesClass> },
        { "MultiLineString",            create<MultiLineStringClass> },
        { "SourceCode",                 create<SourceCodeClass> },
        { "XmlElement",                 create<XmlElementClass> },
        { "NameableObject",             create<NameableObjectClass> },
        // "ClassObject" joins here, last, with the class objects of files and directories.
    };

    const char* const enumerationName = "Enumeration";
}

ZekAtomicLibrary::ZekAtomicLibrary()
{
    // Each meta-class sets its own class handle when it is constructed.
    for (auto& registration : registrations)
    {
        addClass (registration.name, registration.create());

        if (juce::String (registration.name) == enumerationName)
            addClassGenerator (enumerationName, std::make_unique<EnumerationClassGenerator>());
    }
}

ZekAtomicLibrary::~ZekAtomicLibrary()
{
    // Out of the model first: default instances go while every class they use still exists.
    undeclare();

    // Deleting each meta-class clears its class handle.
    for (auto i = std::size (registrations); i-- > 0;)
    {
        const juce::String name (registrations[i].name);

        if (name == enumerationName)
            removeClassGenerator (enumerationName);

        removeClass (findOwnClass (name));
    }
}

} // namespace zek
