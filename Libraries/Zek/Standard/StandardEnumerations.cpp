/*
 * Builds the shared enumerations: one constructor per value class, and one meta-class constructor
 * per enumeration that fills in its element list. The value constructors come from a macro that is
 * undefined again after its last use. ActivationState adds its own conversions to and from
 * booleans and integers, which go by meaning and not by element number. The numbers listed here
 * must agree with the constants in the header, because code compares against those constants.
 */
#include "Zek/Standard/StandardEnumerations.h"

#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Integer.h"

namespace zek
{

namespace
{
    struct Element
    {
        const char* name;
        juce::int32 value;
        // Entries written with two values keep this default; of the lists below, only
        // Justification gives a third.
        const char* alternativeName = "";
    };

    // N is deduced from the braced list, so the reserved count follows the list when an entry is
    // added.
    template <size_t N>
    void addElements (EnumerationClass& cls, const Element (&elements)[N])
    {
        cls.reserveElements ((int) N);
        for (auto& e : elements)
            cls.addElement (e.name, e.alternativeName, e.value);
    }
}

// Pastes the class names together: for Orientation the base receives
// OrientationClass::getInstance(), so a value is tied to its meta-class from construction.
#define ZEK_STANDARD_ENUMERATION_VALUE(Type) \
    Type::Type (juce::int64 initialValue) : Enumeration (Type##Class::getInstance(), initialValue) {}

ZEK_STANDARD_ENUMERATION_VALUE (ActivationState)
ZEK_STANDARD_ENUMERATION_VALUE (BufferComponentType)
ZEK_STANDARD_ENUMERATION_VALUE (FrameSidesLink)
ZEK_STANDARD_ENUMERATION_VALUE (HierarchicalSelectionStatus)
ZEK_STANDARD_ENUMERATION_VALUE (Justification)
ZEK_STANDARD_ENUMERATION_VALUE (OperatingSystemType)
ZEK_STANDARD_ENUMERATION_VALUE (Orientation)
ZEK_STANDARD_ENUMERATION_VALUE (SuccessState)
ZEK_STANDARD_ENUMERATION_VALUE (TaskState)

#undef ZEK_STANDARD_ENUMERATION_VALUE

//==============================================================================
bool ActivationState::isConvertibleTo (Object& target)
{
    // Compares the class itself, so a class derived from Boolean is left to the enumeration rule
    // below.
    if (auto* booleanClass = BooleanClass::getInstance(); booleanClass != nullptr && target.getClass() == booleanClass)
        return true;

    return Enumeration::isConvertibleTo (target);
}

bool ActivationState::assignTo (Object& target) const
{
    if (auto* boolean = dynamic_cast<Boolean*> (&target))
    {
        // activationRequested (1) gives false just as inactive (2) does.
        boolean->setValue (getValue() == active, Notify::yes);
        return true;
    }

    return Enumeration::assignTo (target);
}

bool ActivationState::canAssignFrom (const Object& source) const
{
    // Accepts the same two source types that assignFrom handles; a type added to one has to be
    // added to the other.
    return dynamic_cast<const Boolean*> (&source) != nullptr
        || dynamic_cast<const Integer*> (&source) != nullptr;
}

bool ActivationState::assignFrom (const Object& source)
{
    if (auto* boolean = dynamic_cast<const Boolean*> (&source))
    {
        setValue (boolean->getValue() ? active : inactive, Notify::yes);
        return true;
    }

    if (auto* integer = dynamic_cast<const Integer*> (&source))
    {
        // The integer is not read as an element number: 2 gives active although inactive is stored
        // as 2, and 0 gives inactive although active is stored as 0.
        setValue (integer->getValue() != 0 ? active : inactive, Notify::yes);
        return true;
    }

    return false;
}

ActivationStateClass::ActivationStateClass()
    : EnumerationClassOf ({ { "interpolationKey", "Boolean" }, { "learnable", "true" } })
{
    // Here active is 0, so a state constructed without an argument is active.
    addElements (*this, { { "active", 0 }, { "activationRequested", 1 }, { "inactive", 2 } });
}

BufferComponentTypeClass::BufferComponentTypeClass()
{
    // int24 stands at 13, after the floating-point types; moving it among the integers would
    // renumber the types behind it.
    addElements (*this, { { "int8", 0 }, { "uint8", 1 }, { "int16", 2 }, { "uint16", 3 },
                          { "int32", 4 }, { "uint32", 5 }, { "int2_10_10_10", 6 }, { "uint2_10_10_10", 7 },
                          { "int10_10_10_2", 8 }, { "uint10_10_10_2", 9 }, { "float16", 10 },
                          { "float32", 11 }, { "float64", 12 }, { "int24", 13 } });
}

FrameSidesLinkClass::FrameSidesLinkClass()
{
    addElements (*this, { { "none", 0 }, { "leftRight", 1 }, { "topBottom", 2 },
                          { "leftRightAndTopBottom", 3 }, { "all", 4 } });
}

HierarchicalSelectionStatusClass::HierarchicalSelectionStatusClass()
{
    addElements (*this, { { "unselectedItem", 0 }, { "selectedItem", 1 }, { "unselectedGroup", 2 },
                          { "partiallySelectedGroup", 3 }, { "selectedGroup", 4 } });
}

JustificationClass::JustificationClass()
{
    // The optional third string is the alternative name handed to addElement along with the main
    // one.
    addElements (*this, { { "middleCenter", 0, "centred" },      { "middleLeft", 1, "centredLeft" },
                          { "middleRight", 2, "centredRight" },  { "topCenter", 3, "centredTop" },
                          { "topLeft", 4 },                      { "topRight", 5 },
                          { "bottomCenter", 6, "centredBottom" }, { "bottomLeft", 7 },
                          { "bottomRight", 8 } });
}

OperatingSystemTypeClass::OperatingSystemTypeClass()
{
    // Each system family has its own bit from 0x100 upwards, and the low bits tell its versions
    // apart: macOSX1010 is 0x100 + 10 = 0x10a. The element called "linux" here is the constant
    // linuxOS in the header.
    addElements (*this, { { "unknownOS", 0x0 },
                          { "macOSX", 0x100 },     { "macOSX104", 0x104 },  { "macOSX105", 0x105 },
                          { "macOSX106", 0x106 },  { "macOSX107", 0x107 },  { "macOSX108", 0x108 },
                          { "macOSX109", 0x109 },  { "macOSX1010", 0x10a }, { "macOSX1011", 0x10b },
                          { "macOSX1012", 0x10c }, { "macOSX1013", 0x10d }, { "macOSX1014", 0x10e },
                          { "macOSX1015", 0x10f }, { "macOSX1016", 0x110 },
                          { "windows", 0x200 },    { "win2000", 0x201 },    { "winXP", 0x202 },
                          { "winVista", 0x203 },   { "win7", 0x204 },       { "win8_0", 0x205 },
                          { "win8_1", 0x206 },     { "win10", 0x207 },
                          { "linux", 0x400 },      { "android", 0x800 },    { "iOS", 0x1000 } });
}

OrientationClass::OrientationClass()
{
    addElements (*this, { { "vertical", 0 }, { "horizontal", 1 } });
}

SuccessStateClass::SuccessStateClass()
{
    addElements (*this, { { "success", 0 }, { "warning", 1 }, { "error", 2 } });
}

TaskStateClass::TaskStateClass()
{
    addElements (*this, { { "uninitialized", 0 }, { "running", 1 }, { "canceled", 2 }, { "terminated", 3 } });
}

} // namespace zek
