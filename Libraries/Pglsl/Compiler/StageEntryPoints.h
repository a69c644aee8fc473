#pragma once

#include "Pglsl/Compiler/Compiler.h"

#include <string>

namespace pglsl
{

class SourceLibrary;

/** The GLSL main of a stage root (0 vertex, 1 geometry, 2 fragment): the stage object uniform, the
    stage's in and out variables and main, which calls the instance's extracted pglslMain and copies
    its result out. Appended to the instance's declarations and functions; a missing struct or
    position member is reported and leaves main out. */
void generateStageMain (InstantiatedStruct& instance, SourceLibrary& library, const GLSLFunctionDefinition& definition,
                        int stage, bool geometry);

/** The geometry stage's emitVertex (const Vertex res): copies res to the var_ outputs, sets
    gl_Position and emits the vertex. */
void generateGeometryStageMain (InstantiatedStruct& instance, SourceLibrary& library, const GLSLFunctionDefinition& definition);

/** Appends one in or out declaration per member of the struct, prefixed, and flat on a stage boundary
    when the member is of an integer type or a struct holding one; the struct, or null (reported) when
    there is none of the name. */
Struct* declareStageInterface (InstantiatedStruct& instance, SourceLibrary& library, const std::string& structName,
                               int stage, bool isInput, const std::string& prefix, bool array);

/** The gl_Position expression of an output variable's position member. */
std::string generatePositionConversion (const std::string& positionTypeName, const std::string& variable);

} // namespace pglsl
