// The stop signals are caught before anything of the program runs: the functions of an ELF
// executable's .preinit_array run once the loader has placed it, before the static objects of any
// library or of the program itself are made (a good part of a second in a sanitized build).

#include "PalvoEngineProgram.h"

namespace
{
    void catchStopSignalsFirst (int, char**, char**)
    {
        palvo::PalvoEngineProgram::catchStopSignals();
    }

    [[gnu::section (".preinit_array"), gnu::used]]
    void (*earlyStopSignals) (int, char**, char**) = catchStopSignalsFirst;
}
