#pragma once

#include "PalvoSDK/Engine/RenderingService.h"
#include "Zek/Application/Program.h"

namespace palvo
{

//==============================================================================
/**
    The engine's program: the base class that the engine's executable and the launcher's program
    name. Its one variable is `renderingService`, the owned pointer to the rendering service it runs
    (none until the program makes it). Its meta-class is abstract: a program is made by its
    executable, never by class name, since a program made that way would become the process's program.
*/
class PalvoProgram : public zek::Program
{
public:
    explicit PalvoProgram (const juce::String& programName = {}, const juce::String& branchName = {});

    zek::OwnedPointer<RenderingService> renderingService;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "PalvoProgram" (base "Program", abstract). */
class PalvoProgramClass : public zek::CppClassOf<PalvoProgram, PalvoProgramClass>
{
public:
    PalvoProgramClass();
};

} // namespace palvo
