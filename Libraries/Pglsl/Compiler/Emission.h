#pragma once

#include "Pglsl/Compiler/Compiler.h"
#include "Pglsl/Syntax/GLSLNodeVisitor.h"

#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace pglsl
{

class ShaderSignature;
class ShaderStructValue;
class SourceLibrary;

/** Writes the GLSL 3.30 core text of one stage (0 vertex, 1 geometry, 2 fragment) of a signature;
    false after a reported failure, with what was written so far left in the stream. */
bool emitShaderStage (SourceLibrary& library, const ShaderSignature& signature, int stage, std::ostream& output);

/** The structs used as types that no instance stands for, each after the structs its members use. */
class EnumerateDependentStructsVisitor : public DefaultVisitor
{
public:
    EnumerateDependentStructsVisitor (SourceLibrary& library, std::set<std::string> seen, std::vector<Struct*>& output);

    void visitTypeSpecifier (GLSLTypeSpecifier&) override;

private:
    SourceLibrary& library;
    std::set<std::string> seen;
    std::vector<Struct*>& output;
};

/** Orders the functions that main reaches so that each is defined before its first call, overloads
    together and main last. */
class ReorderFunctionsVisitor : public DefaultVisitor
{
public:
    /** False without a main, or when functions call each other in a cycle (which GLSL forbids).
        Calls among the overloads of one name are not told apart from a function calling itself. */
    bool reorder (const std::vector<GLSLFunctionDefinition*>& candidates, std::vector<GLSLFunctionDefinition*>& output);

    void visitFunctionCall (GLSLFunctionCall&) override;

private:
    void orderFunction (const std::string& name);

    std::map<std::string, std::vector<GLSLFunctionDefinition*>> pending;
    std::vector<GLSLFunctionDefinition*>* ordered = nullptr;
    std::set<std::string> inProgress;
    std::string current;
    bool cyclic = false;
};

/** Instantiates a signature's struct tree for one stage and writes the stage's text. */
class GLSLEmitter
{
public:
    GLSLEmitter (SourceLibrary& library, int stage, std::ostream& output);

    bool emit (const ShaderSignature& signature);
    /** The instance of the value, its member values instantiated first; null after a report. */
    InstantiatedStruct* instantiate (const ShaderStructValue& value, bool isMain, const ShaderSignature& signature);
    void enumerateDependentStructs (Struct* globals, std::vector<Struct*>& output);

    const std::vector<InstantiatedStruct*>& getInstances() const { return instances; }

    /** Struct values nest no deeper than this. */
    static constexpr int maxNesting = 64;

private:
    InstantiatedStruct* instantiate (const ShaderStructValue& value, bool isMain, const ShaderSignature& signature, int depth);
    void endLine();

    SourceLibrary& library;
    int stage;
    std::ostream& output;
    std::vector<InstantiatedStruct*> instances;
};

} // namespace pglsl
