#pragma once

#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/EnumerationClass.h"

namespace zek
{

//==============================================================================
/*
    The enumerations the whole system shares. Each value class is an Enumeration of its own
    meta-class (registered by the library "Standard"); a new value holds 0, its first element. The
    element lists are fixed: values are stored in documents and sent to peers, so they are never
    renumbered. The constants inside each value class are the element values, for code.
*/
#define ZEK_STANDARD_ENUMERATION(Type, ...)                                                         \
    class Type : public Enumeration                                                                 \
    {                                                                                               \
    public:                                                                                         \
        enum : int { __VA_ARGS__ };                                                                 \
        explicit Type (juce::int64 initialValue = 0);                                               \
    };                                                                                              \
                                                                                                    \
    class Type##Class : public EnumerationClassOf<Type, Type##Class>                                \
    {                                                                                               \
    public:                                                                                         \
        Type##Class();                                                                              \
    };

/** Whether an object is active. Interpolates as a Boolean; learnable.
    It converts to and from booleans and integers: a Boolean takes true for active only; a Boolean
    true or a non-zero Integer gives active, false or 0 gives inactive. */
class ActivationState : public Enumeration
{
public:
    enum : int { active = 0, activationRequested = 1, inactive = 2 };
    explicit ActivationState (juce::int64 initialValue = 0);

    /** True for a target of exactly the class Boolean; otherwise as for any enumeration. */
    bool isConvertibleTo (Object& target) override;
    /** A Boolean becomes true when active, false otherwise (notified); otherwise as for any enumeration. */
    bool assignTo (Object& target) const override;
    /** True from a Boolean (or a class derived from it) or an Integer. */
    bool canAssignFrom (const Object& source) const override;
    /** Boolean true or a non-zero Integer: active; false or 0: inactive (notified). False otherwise. */
    bool assignFrom (const Object& source) override;
};

class ActivationStateClass : public EnumerationClassOf<ActivationState, ActivationStateClass>
{
public:
    ActivationStateClass();
};

/** The type of one component of a buffer element. */
ZEK_STANDARD_ENUMERATION (BufferComponentType, int8 = 0, uint8, int16, uint16, int32, uint32,
                          int2_10_10_10, uint2_10_10_10, int10_10_10_2, uint10_10_10_2,
                          float16, float32, float64, int24)

/** Which sides of a frame share one setting. */
ZEK_STANDARD_ENUMERATION (FrameSidesLink, none = 0, leftRight, topBottom, leftRightAndTopBottom, all)

/** The status of one entry of a hierarchical selection, for single items and for groups. */
ZEK_STANDARD_ENUMERATION (HierarchicalSelectionStatus, unselectedItem = 0, selectedItem,
                          unselectedGroup, partiallySelectedGroup, selectedGroup)

/** Where a box or a text sits inside an area; "centred", "centredLeft"... load as older names. */
ZEK_STANDARD_ENUMERATION (Justification, middleCenter = 0, middleLeft, middleRight, topCenter,
                          topLeft, topRight, bottomCenter, bottomLeft, bottomRight)

/** The operating system of a machine: the codes juce::SystemStats::getOperatingSystemType() gives. */
ZEK_STANDARD_ENUMERATION (OperatingSystemType, unknownOS = 0, macOSX = 0x100, windows = 0x200,
                          linuxOS = 0x400, android = 0x800, iOS = 0x1000)

ZEK_STANDARD_ENUMERATION (Orientation, vertical = 0, horizontal = 1)

/** The outcome of an operation. */
ZEK_STANDARD_ENUMERATION (SuccessState, success = 0, warning = 1, error = 2)

/** The state of a task. */
ZEK_STANDARD_ENUMERATION (TaskState, uninitialized = 0, running = 1, canceled = 2, terminated = 3)

#undef ZEK_STANDARD_ENUMERATION

} // namespace zek
