#pragma once

#include "Zek/Application/Program.h"

namespace palvo
{

//==============================================================================
/**
    The engine's program: the base class that the engine's executable and the launcher's program
    name. It adds nothing yet. Its meta-class is abstract: a program is made by its executable,
    never by class name, since a program made that way would become the process's program.
*/
class PalvoProgram : public zek::Program
{
public:
    using zek::Program::Program;
};

/** The meta-class "PalvoProgram" (base "Program", abstract). */
class PalvoProgramClass : public zek::CppClassOf<PalvoProgram, PalvoProgramClass>
{
public:
    PalvoProgramClass();
};

} // namespace palvo
