// GLSL emission: the struct tree of a signature instantiated for one stage and written as one
// GLSL 3.30 core text, the functions that main reaches ordered callee first.

#include "Pglsl/Compiler/Emission.h"

#include "Pglsl/Compiler/CompilerText.h"
#include "Pglsl/Compiler/GLSLPrettyPrinter.h"
#include "Pglsl/Compiler/ShaderValues.h"
#include "Pglsl/Compiler/SourceLibrary.h"
#include "Pglsl/Syntax/GLSLSymbols.h"
#include "Zek/Core/ExecutionContext.h"

#include <algorithm>
#include <utility>

namespace pglsl
{
using compilerText::text;

// Each call uses a fresh emitter, so no instances carry over between stages. The text is written
// as it is produced: after a false return the stream may already hold the beginning of a shader,
// which the caller must discard.
bool emitShaderStage (SourceLibrary& library, const ShaderSignature& signature, int stage, std::ostream& output)
{
    GLSLEmitter emitter (library, stage, output);
    return emitter.emit (signature);
}

//==============================================================================
EnumerateDependentStructsVisitor::EnumerateDependentStructsVisitor (SourceLibrary& l, std::set<std::string> s, std::vector<Struct*>& o)
    : library (l), seen (std::move (s)), output (o)
{
}

void EnumerateDependentStructsVisitor::visitTypeSpecifier (GLSLTypeSpecifier& node)
{
    auto* token = dynamic_cast<const StringGenericToken*> (node.typeName.get());
    // The name is recorded before the struct is explored, so a type is handled once however often
    // it is used, and structs that refer to each other cannot recurse forever.
    if (token != nullptr && token->id == GLSLSymbols::typeName && seen.insert (token->text).second)
    {
        auto* type = library.findStruct (token->text);
        if (type == nullptr)
            library.getExecutionContext().error ("Could not find struct " + text (token->text));
        else if (type->isInterface())
            library.getExecutionContext().error ("Struct " + text (token->text) + " is an interface");
        else
        {
            // The structs its members use come first, as GLSL needs them declared before.
            if (type->specifier != nullptr)
                visitNode (*this, type->specifier->members.get());
            // Pushed after the visit of its members: if A holds a B and B holds a C, the output is
            // C, B, A.
            output.push_back (type);
        }
    }
    DefaultVisitor::visitTypeSpecifier (node);
}

//==============================================================================
bool ReorderFunctionsVisitor::reorder (const std::vector<GLSLFunctionDefinition*>& candidates, std::vector<GLSLFunctionDefinition*>& output)
{
    pending.clear();
    inProgress.clear();
    cyclic = false;
    // Definitions are grouped by name, so overloads are ordered together; one without a name
    // cannot be called and is left out.
    for (auto* candidate : candidates)
        if (candidate != nullptr && candidate->prototype != nullptr && candidate->prototype->name != nullptr)
            pending[candidate->prototype->name->text].push_back (candidate);
    if (pending.count ("main") == 0)
        return false;
    // The output is only borrowed for the duration of the walk. Starting from main alone also
    // prunes: a function main does not reach is never appended.
    ordered = &output;
    orderFunction ("main");
    ordered = nullptr;
    return ! cyclic;
}

// Depth-first walk that appends a function after everything it calls. If main calls a and b, and a
// calls b, main opens a, a opens b, and b, a, main are appended in that order.
void ReorderFunctionsVisitor::orderFunction (const std::string& name)
{
    if (inProgress.count (name) != 0)
    {
        // Overloads share their name and may call each other; a call back to a function further
        // out is a cycle.
        if (name != current)
            cyclic = true;
        return;
    }
    auto found = pending.find (name);
    // No entry means the function is not a candidate, or was already written out by an earlier
    // call.
    if (found == pending.end())
        return;
    inProgress.insert (name);
    // Remembers whose body is being walked. The outer name has to be restored afterwards, or the
    // remaining calls in the outer body would be judged against the wrong function.
    const auto outer = std::exchange (current, name);
    // A copy, so that the loop does not depend on pending, from which the nested calls erase
    // entries.
    const auto definitions = found->second;
    for (auto* definition : definitions)
    {
        DefaultVisitor::visitFunctionDefinition (*definition);
        ordered->push_back (definition);
    }
    current = outer;
    inProgress.erase (name);
    // Erased only once all overloads are appended; from then on another call to this name finds
    // nothing and adds no duplicate.
    pending.erase (name);
}

void ReorderFunctionsVisitor::visitFunctionCall (GLSLFunctionCall& node)
{
    // Names that are not candidates, such as the built-in mix, are passed over. The default visit
    // below still walks the arguments, so in f(g(x)) the call to g is ordered too.
    if (node.callee != nullptr && (pending.count (node.callee->text) != 0 || inProgress.count (node.callee->text) != 0))
        orderFunction (node.callee->text);
    DefaultVisitor::visitFunctionCall (node);
}

//==============================================================================
GLSLEmitter::GLSLEmitter (SourceLibrary& l, int s, std::ostream& o) : library (l), stage (s), output (o) {}

void GLSLEmitter::endLine()
{
    output << '\n';
    output.flush();
}

InstantiatedStruct* GLSLEmitter::instantiate (const ShaderStructValue& value, bool isMain, const ShaderSignature& signature)
{
    return instantiate (value, isMain, signature, 0);
}

// Builds the instance of a value from the inside out: nested values are instantiated first, and
// their instances become part of the key for this one. Null means an error was reported and ends
// the whole recursion.
InstantiatedStruct* GLSLEmitter::instantiate (const ShaderStructValue& value, bool isMain, const ShaderSignature& signature, int depth)
{
    auto& context = library.getExecutionContext();
    if (value.type == nullptr)
    {
        context.error ("Missing struct of a shader value");
        return nullptr;
    }
    auto& type = *value.type;
    // Members without a value are instantiated from their type below, so a struct that contains
    // itself would recurse without end if the depth were not limited.
    if (depth > maxNesting)
    {
        context.error ("Shader values of " + text (type.name) + " nest too deep");
        return nullptr;
    }

    // The key gathers what sets one instance of a type apart from another: the geometry flag,
    // custom code, nested instances and literal values.
    InstantiationKey key;
    key.geometry = signature.geometry;
    key.customSourceCode = value.customCode;
    key.inlines.reserve (value.values.size());

    if (type.isInterface())
    {
        context.error ("Cannot instantiate interface " + text (type.name));
        return nullptr;
    }

    for (const auto& member : value.values)
    {
        if (member == nullptr)
            continue;
        // A single struct is treated as a list of one, so both kinds end up as a list of
        // instances. Any other value enters the key as its text.
        if (member->kind == ShaderValue::structValue || member->kind == ShaderValue::structList)
        {
            std::vector<const ShaderStructValue*> elements;
            if (member->kind == ShaderValue::structValue)
                elements.push_back (member->structPayload.get());
            else
                for (const auto& element : member->listPayload)
                    elements.push_back (element.get());

            std::vector<InstantiatedStruct*> made;
            for (const auto* element : elements)
            {
                if (element == nullptr)
                {
                    context.error ("Missing pointer value for " + text (type.name) + "::" + text (member->name));
                    return nullptr;
                }
                auto* instance = instantiate (*element, false, signature, depth + 1);
                if (instance == nullptr)
                    return nullptr;
                made.push_back (instance);
            }
            // An empty list still gets an entry, which keeps it distinct from a member that was
            // given no value.
            key.inlines.emplace_back (member->name, std::move (made));
        }
        else
            key.literals.emplace_back (member->name, member->toString());
    }

    for (std::size_t i = 0; i < type.members.getNumVariables(); ++i)
    {
        const auto& name = type.members.getVariableName (i);
        // This loop handles only the members the value says nothing about; the others were covered
        // above.
        if (value.findValue (name) >= 0)
            continue;
        const auto typeName = type.members.getVariableTypeName (i);
        auto* memberType = library.findStruct (typeName);
        // Types the library does not know as structs, such as float, need no instance.
        // GraphicsRendererGlobals is excluded by name and gets no default instance either.
        if (memberType == nullptr || typeName == "GraphicsRendererGlobals")
            continue;
        // An interface has no implementation to fall back on, so such a member must be given a
        // value.
        if (memberType->isInterface())
        {
            context.error ("Missing pointer value for " + text (type.name) + "::" + text (name));
            return nullptr;
        }
        // Stands in for the missing value with nothing but the type; the recursive call then fills
        // in the members of that struct by the same rule.
        const ShaderStructValue defaults (memberType);
        auto* instance = instantiate (defaults, false, signature, depth + 1);
        if (instance == nullptr)
            return nullptr;
        key.inlines.emplace_back (name, std::vector<InstantiatedStruct*> { instance });
    }

    auto* instance = type.instantiate (key, isMain, stage, signature);
    // The same instance may come back for several members and must be written once. Nested
    // instances were added during the recursion above, so the list always has a struct's parts
    // before the struct, the order in which emit() declares them.
    if (instance != nullptr && std::find (instances.begin(), instances.end(), instance) == instances.end())
        instances.push_back (instance);
    return instance;
}

void GLSLEmitter::enumerateDependentStructs (Struct* globals, std::vector<Struct*>& found)
{
    std::set<std::string> seen;
    if (globals != nullptr)
    {
        // Marked before its members are visited, because the globals struct is appended by hand
        // after the types it depends on.
        seen.insert (globals->name);
        if (globals->specifier != nullptr)
        {
            EnumerateDependentStructsVisitor members (library, seen, found);
            DefaultVisitor::visitNode (members, globals->specifier->members.get());
        }
        found.push_back (globals);
    }
    // Instances are declared in a section of their own, so their names must not be found as
    // dependencies. This has to happen before the visitor below is made, which takes its own copy
    // of the set.
    for (auto* instance : instances)
        seen.insert (instance->getName());

    EnumerateDependentStructsVisitor visitor (library, seen, found);
    for (auto* instance : instances)
    {
        DefaultVisitor::visitNode (visitor, instance->specifier.get());
        for (auto& function : instance->functions)
            DefaultVisitor::visitNode (visitor, function.get());
        // Functions of the source the owner came from may use further structs, so their types are
        // collected along with those of the instance.
        if (instance->owner != nullptr && instance->owner->compiler != nullptr)
            for (auto* function : instance->owner->compiler->functions)
                DefaultVisitor::visitNode (visitor, function);
    }
}

bool GLSLEmitter::emit (const ShaderSignature& signature)
{
    const auto& terminals = library.getTerminals();
    // GLSL requires the version directive ahead of everything but comments and white space.
    output << "#version 330 core";
    endLine();
    endLine();

    if (signature.root == nullptr)
    {
        library.getExecutionContext().error ("Missing root value of the shader signature");
        return false;
    }
    // Has to precede all the sections below: this call fills the list of instances they are
    // written from. Only the root is instantiated as main.
    auto* root = instantiate (*signature.root, true, signature);
    if (root == nullptr)
        return false;

    // The type of the root needs no test here, as instantiate() returns null for a value without
    // one.
    if (auto* compiler = signature.root->type->compiler; compiler != nullptr && ! compiler->layouts.empty())
    {
        output << "/// Layouts ///";
        endLine();
        for (auto* layout : compiler->layouts)
        {
            printGLSL (*layout, terminals, output);
            output << ";";
            endLine();
        }
        endLine();
    }

    // These structs are written ahead of the instances, whose members may use them as types; GLSL
    // wants a type declared before its use.
    std::vector<Struct*> dependent;
    enumerateDependentStructs (signature.globals, dependent);
    if (! dependent.empty())
    {
        output << "/// Dependent structs ///";
        endLine();
        for (auto* type : dependent)
        {
            if (type->specifier == nullptr)
                continue;
            printGLSL (*type->specifier, terminals, output);
            output << ";";
            endLine();
        }
        endLine();
    }

    output << "/// Structs ///";
    endLine();
    for (auto* instance : instances)
    {
        if (instance->specifier == nullptr)
            continue;
        printGLSL (*instance->specifier, terminals, output);
        output << ";";
        endLine();
    }
    endLine();

    output << "/// Variables ///";
    endLine();
    for (auto* instance : instances)
        for (auto& declaration : instance->declarations)
        {
            printGLSL (*declaration, terminals, output);
            endLine();
        }
    // The uniform comes after the struct sections because its type, the globals struct, is
    // declared among the dependent ones.
    if (signature.globals != nullptr)
    {
        output << "uniform " << signature.globals->name << " globals;";
        endLine();
    }
    endLine();

    output << "/// Functions ///";
    endLine();
    std::vector<GLSLFunctionDefinition*> candidates;
    // Several instances can come from the same source and then share its functions. The set lets
    // each definition through once; a repeated body would be a redefinition in GLSL.
    std::set<GLSLFunctionDefinition*> taken;
    auto take = [&] (GLSLNode* node)
    {
        auto* definition = dynamic_cast<GLSLFunctionDefinition*> (node);
        if (definition != nullptr && taken.insert (definition).second)
            candidates.push_back (definition);
    };
    for (auto* instance : instances)
    {
        if (instance->owner != nullptr && instance->owner->compiler != nullptr)
            for (auto* function : instance->owner->compiler->functions)
                take (function);
        for (auto& function : instance->functions)
            take (function.get());
    }

    std::vector<GLSLFunctionDefinition*> ordered;
    ReorderFunctionsVisitor reordering;
    if (! reordering.reorder (candidates, ordered))
    {
        library.getExecutionContext().error ("Cyclic dependency in functions");
        return false;
    }
    // Writes the ordered list rather than the candidates, so each function follows those it calls,
    // no forward declarations are needed and unreached functions are left out.
    for (auto* definition : ordered)
    {
        printGLSL (*definition, terminals, output);
        endLine();
    }
    endLine();
    return true;
}

} // namespace pglsl
