// Variable queries: what the graphics layer and the shader-class builder read of the variables
// of a compiled source or struct (kind, type name, initializer text, qualifiers).

#include "Pglsl/Compiler/Compiler.h"

#include "Pglsl/Compiler/CompilerText.h"
#include "Pglsl/Compiler/GLSLPrettyPrinter.h"
#include "Pglsl/Compiler/SourceLibrary.h"
#include "Zek/Core/ExecutionContext.h"

namespace pglsl
{

using compilerText::nameOf;
using compilerText::text;

namespace
{
    bool inRange (int symbol, int first, int last) { return symbol >= first && symbol <= last; }

    // Symbol numbers of the built-in types, in two adjoining blocks with both ends included. They
    // must follow the terminal table if its numbering changes.
    constexpr int firstValueType = 79, lastValueType = 106, firstSamplerType = 107, lastSamplerType = 141;
}

// An entry pairs a type with a variable, and either may be null. In each of these methods i must
// be a valid index into variables.
const std::string& VariableScope::getVariableName (std::size_t i) const
{
    return nameOf (variables[i].second != nullptr ? variables[i].second->name.get() : nullptr);
}

// Empty, with no message, when the type or the library is missing.
std::string VariableScope::getVariableTypeName (std::size_t i) const
{
    auto* type = variables[i].first;
    if (type == nullptr || library == nullptr)
        return {};
    return getTokenText (type->typeName.get(), library->getTerminals());
}

// Sorts by the symbol of the type name: 0 for a built-in value type, 1 for a sampler, 2 for an
// interface or an array of structs, 3 for a single struct, and 4 after an error has been reported.
// Arrays of built-in types stay 0 or 1, as the array test is made only for structs.
int VariableScope::getVariableKind (std::size_t i) const
{
    auto* type = variables[i].first;
    if (type == nullptr || type->typeName == nullptr || library == nullptr)
    {
        reportError ("Missing type specifier");
        return 4;
    }
    const auto name = getTokenText (type->typeName.get(), library->getTerminals());
    const int symbol = type->typeName->id;
    if (symbol == GLSLSymbols::typeName)
    {
        const auto* found = library->findStruct (name);
        if (found == nullptr)
        {
            reportError ("Could not find struct " + text (name));
            return 4;
        }
        return found->isInterface() || isVariableArray (i) ? 2 : 3;
    }
    if (inRange (symbol, firstValueType, lastValueType))
        return 0;
    if (inRange (symbol, firstSamplerType, lastSamplerType))
        return 1;
    reportError ("Unknown type token " + text (name));
    return 4;
}

std::string VariableScope::getVariableInitializerText (std::size_t i) const
{
    auto* variable = variables[i].second;
    if (variable == nullptr)
    {
        reportError ("Missing variable");
        return {};
    }
    // Having no initializer is normal and gives empty text, whereas a missing variable is reported
    // above.
    if (variable->initializer == nullptr || library == nullptr)
        return {};
    return toGLSL (variable->initializer.get(), library->getTerminals());
}

bool VariableScope::isVariableUniform (std::size_t i) const
{
    // A declaration may lack any link of this chain, so each is tested before the next is read.
    auto* type = variables[i].first;
    return type != nullptr && type->typeQualifier != nullptr && type->typeQualifier->storage != nullptr
        && type->typeQualifier->storage->token != nullptr
        && type->typeQualifier->storage->token->id == GLSLSymbols::uniformKeyword;
}

bool VariableScope::isVariableArray (std::size_t i) const
{
    return variables[i].second != nullptr && variables[i].second->isArray;
}

} // namespace pglsl
