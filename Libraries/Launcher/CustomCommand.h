#pragma once

#include "Zek/Atomic/MultiLineString.h"
#include "Zek/Atomic/NameableObject.h"

namespace launcher
{

//==============================================================================
/**
    A command line that an operator configures on a launcher and runs by its name. Its variables
    continue those of NameableObject (name) with: command (String), the program to run, and
    arguments (MultiLineString), one argument per line.
*/
class CustomCommand : public zek::NameableObject
{
public:
    CustomCommand();

    zek::StringObject command;
    zek::MultiLineString arguments;
};

/** The meta-class "CustomCommand". */
class CustomCommandClass : public zek::CppClassOf<CustomCommand, CustomCommandClass>
{
public:
    CustomCommandClass();
};

} // namespace launcher
