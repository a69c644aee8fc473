#pragma once

#include "Zek/Atomic/StringObject.h"
#include "Zek/Core/Class.h"
#include "Zek/Standard/StandardEnumerations.h"

namespace zek
{

//==============================================================================
/**
    The outcome of an operation as a value: a success state (success, warning or error) and a
    message saying what went wrong. Long operations fill one through their execution context so
    that what they reported can be shown, saved and sent with the object they worked on.
    Its variables, in order: state (SuccessState), message (String).
*/
class SuccessStatus : public Object
{
public:
    /** State success, empty message. */
    SuccessStatus();

    /** The outcome. */
    SuccessState state;
    /** What was reported; empty on success. */
    StringObject message;
};

/** The meta-class "SuccessStatus", friendly name "Object's errors and warnings". */
class SuccessStatusClass : public CppClassOf<SuccessStatus, SuccessStatusClass>
{
public:
    SuccessStatusClass();
};

} // namespace zek
