// Declarations: the variable tables of sources and structs, and the struct entries with their
// inheritance, overriding and interface rules, each failure reported with its message.

#include "Pglsl/Compiler/Compiler.h"

#include "Pglsl/Compiler/CompilerText.h"
#include "Pglsl/Compiler/GLSLPrettyPrinter.h"
#include "Pglsl/Compiler/SourceLibrary.h"
#include "Zek/Core/ExecutionContext.h"

namespace pglsl
{

using compilerText::nameOf;
using compilerText::text;

// A scope that has not been given a library has no context, and the two report methods below then
// drop their message without a trace.
zek::ExecutionContext* VariableScope::getExecutionContext() const
{
    return library != nullptr ? &library->getExecutionContext() : nullptr;
}

void VariableScope::reportError (const juce::String& message) const
{
    if (auto* context = getExecutionContext())
        context->error (message);
}

void VariableScope::reportWarning (const juce::String& message) const
{
    if (auto* context = getExecutionContext())
        context->warning (message);
}

// Adds one variable to the table, refusing a missing or repeated name. The entry points at nodes
// of the syntax tree, so that tree must outlive the scope.
bool VariableScope::declareVariable (GLSLTypeSpecifier* type, GLSLVariable* variable)
{
    if (variable == nullptr || variable->name == nullptr)
    {
        reportError ("Missing identifier in variable declaration");
        return false;
    }
    // The table of a derived struct starts with the members of its base, so this also refuses a
    // member that repeats an inherited name.
    if (findVariable (variable->name->text) >= 0)
    {
        reportError ("Variable '" + text (variable->name->text) + "' already exists");
        return false;
    }
    variables.emplace_back (type, variable);
    return true;
}

// Declares each variable of a list with the one type node they share. A bad entry does not stop
// the loop, so all of them are reported: "float a, a, b" adds a and b, reports the second a and
// returns false.
bool VariableScope::declareDeclarationList (GLSLDeclarationList& list)
{
    if (list.type == nullptr)
    {
        reportError ("Invalid variable type specifier");
        return false;
    }
    bool ok = true;
    for (auto& variable : list.variables)
    {
        if (variable == nullptr)
        {
            reportError ("Invalid variable declaration");
            ok = false;
        }
        else if (! declareVariable (list.type.get(), variable.get()))
            ok = false;
    }
    return ok;
}

// Returns the index of the first variable of that name, or -1. Callers use the index with the
// table itself, so it holds only as long as entries are not reordered.
int VariableScope::findVariable (const std::string& name) const
{
    for (std::size_t i = 0; i < variables.size(); ++i)
        if (variables[i].second != nullptr && nameOf (variables[i].second->name.get()) == name)
            return static_cast<int> (i);
    return -1;
}

//==============================================================================
const std::vector<InstantiatedStruct*>* InstantiationKey::findInstances (const std::string& member) const
{
    // Null means the member has no entry, which differs from an entry with an empty list. The
    // pointer leads into the key and becomes invalid when its inlines change.
    for (auto& entry : inlines)
        if (entry.first == member)
            return &entry.second;
    return nullptr;
}

// An empty result stands both for a missing member and for an empty literal; a caller cannot tell
// them apart.
std::string InstantiationKey::findLiteral (const std::string& member) const
{
    for (auto& entry : literals)
        if (entry.first == member)
            return entry.second;
    return {};
}

// Orders keys by custom code, then the geometry flag, then nested instances, then literals. Every
// field has to take part: two keys of which neither is less count as the same key in an ordered
// container.
bool InstantiationKey::operator< (const InstantiationKey& other) const
{
    // std::string compares as unsigned bytes, a prefix first.
    if (customSourceCode != other.customSourceCode)
        return customSourceCode < other.customSourceCode;
    // The flags differ here, so this is true exactly when this key has no geometry, which sorts
    // such keys first.
    if (geometry != other.geometry)
        return ! geometry;
    // Nested instances compare by address, so two keys agree only if they hold the very same
    // InstantiatedStruct objects. Entries are compared in the order they were added, which
    // therefore matters too.
    if (inlines == other.inlines)
        return literals < other.literals;
    return inlines < other.inlines;
}

InstantiatedStruct::InstantiatedStruct (Struct* s, std::unique_ptr<GLSLStructSpecifier> rewritten)
    : owner (s), specifier (std::move (rewritten))
{
}

InstantiatedStruct::~InstantiatedStruct() = default;

// The name in the rewritten specifier, which need not be that of the owner; empty without a
// specifier.
std::string InstantiatedStruct::getName() const
{
    return specifier != nullptr ? nameOf (specifier->name.get()) : std::string();
}

//==============================================================================
bool Struct::initialize (SourceLibrary& library, Compiler* owningCompiler, const std::string& structName,
                         GLSLStructSpecifier* structSpecifier, bool owns)
{
    // The library has to be set before anything else, because every error below is reported
    // through members.
    members.library = &library;
    mergedGlobals.library = &library;
    name = structName;
    compiler = owningCompiler;
    specifier = structSpecifier;
    ownsSpecifier = owns;
    // Ownership is taken before the first early return, so the specifier is released with the
    // struct even when initialisation fails.
    if (owns)
        ownedSpecifier.reset (structSpecifier);

    if (specifier != nullptr && specifier->baseName != nullptr)
    {
        // The base must already be in the library. A struct naming itself can be found there as
        // well, hence the comparison with this; the base is then cleared so that no later lookup
        // follows it.
        base = library.findStruct (specifier->baseName->text);
        if (base == nullptr || base == this)
        {
            base = nullptr;
            members.reportError ("Unknown base struct " + text (specifier->baseName->text));
            return false;
        }
        // The inherited entries come first, in the order of the base, so an index found in the
        // base is valid in this struct's tables as well. declareFunction() relies on that when it
        // overrides. The entries point at the base's definitions, so the base must outlive this
        // struct.
        members.variables = base->members.variables;
        functions = base->functions;
    }

    if (! declareMembers (specifier != nullptr ? specifier->members.get() : nullptr))
        return true;
    if (isInterface())
        return true;

    // Functions inherited from an interface arrive without a body, and any that was not overridden
    // is still bodiless here. A struct that derives from an interface with shade() and does not
    // define it fails with that name.
    for (auto* function : functions)
    {
        if (function != nullptr && function->body == nullptr)
        {
            // Mixing a reference with a temporary makes the whole conditional a temporary string,
            // which the const reference keeps alive until the end of the block.
            const auto& functionName = function->prototype != nullptr ? nameOf (function->prototype->name.get()) : std::string();
            members.reportError ("Function '" + text (name) + "::" + text (functionName) + "' needs to be implemented");
            return false;
        }
    }
    return true;
}

// Walks the members in source order and stops at the first function or list that fails. An absent
// list is only a warning, so an empty struct is allowed.
bool Struct::declareMembers (GLSLStructDeclarationList* list)
{
    if (list == nullptr)
    {
        members.reportWarning ("No declarations in struct " + text (name));
        return true;
    }
    for (auto& member : list->members)
    {
        if (auto* definition = dynamic_cast<GLSLFunctionDefinition*> (member.get()))
        {
            if (! declareFunction (*definition))
                return false;
        }
        else if (auto* declarations = dynamic_cast<GLSLDeclarationList*> (member.get()))
        {
            if (! members.declareDeclarationList (*declarations))
                return false;
        }
    }
    return true;
}

bool Struct::declareFunction (GLSLFunctionDefinition& definition)
{
    if (definition.prototype == nullptr)
    {
        members.reportError ("Missing function prototype in " + text (name));
        return false;
    }
    if (definition.prototype->name == nullptr)
    {
        members.reportError ("Missing name in function prototype in " + text (name));
        return false;
    }
    const auto functionName = definition.prototype->name->text;
    if (definition.body == nullptr && ! isInterface())
    {
        members.reportError ("Cannot declare abstract function '" + text (functionName) + "' in struct " + text (name)
                             + ". Abstract functions are only allowed in interfaces");
        return false;
    }

    // The name is looked up in the base and in this struct's own table, which began as a copy of
    // the base's. Found only in the latter, it must have been declared by this struct already.
    // Names alone are compared, so overloads within a struct count as a second definition.
    const int baseIndex = base != nullptr ? base->findFunction (functionName) : -1;
    const int ownIndex = findFunction (functionName);
    if (ownIndex >= 0 && baseIndex < 0)
    {
        members.reportError ("Function '" + text (functionName) + "' is defined twice");
        return false;
    }
    // A new function goes behind the inherited ones, which leaves their indices unchanged.
    if (baseIndex < 0)
    {
        functions.push_back (&definition);
        return true;
    }

    auto* baseFunction = base->functions[(std::size_t) baseIndex];
    // A bodiless function gets this far only in an interface, so this is an interface trying to
    // turn a function its base has implemented back into an abstract one.
    if (definition.body == nullptr && baseFunction->body != nullptr)
    {
        members.reportError ("Abstract function '" + text (name) + "::" + text (functionName) + "' is masking '"
                             + text (base->name) + "::" + text (functionName) + "'");
        return false;
    }

    const auto& terminals = members.library->getTerminals();
    // Prototypes are compared as printed text, not by resolved types, so an override has to spell
    // its types the way the base does.
    if (toPrototypeText (definition.prototype.get(), terminals, true)
        != toPrototypeText (baseFunction->prototype.get(), terminals, true))
    {
        members.reportError ("Function '" + text (name) + "::" + text (functionName) + "' do not match prototype declared in "
                             + text (base->name));
        return false;
    }
    // The override takes the slot of the base function in this struct's table only; the base keeps
    // its own definition.
    functions[(std::size_t) baseIndex] = &definition;
    return true;
}

// Entries without a prototype are skipped, so a caller may use the prototype of the function at a
// returned index without testing it.
int Struct::findFunction (const std::string& functionName) const
{
    for (std::size_t i = 0; i < functions.size(); ++i)
        if (functions[i] != nullptr && functions[i]->prototype != nullptr
            && nameOf (functions[i]->prototype->name.get()) == functionName)
            return static_cast<int> (i);
    return -1;
}

bool Struct::isInterface() const
{
    return specifier != nullptr && specifier->symbol == GLSLSymbols::interfaceKeyword;
}

// The table includes inherited functions, so pglslMain may come from the base. The result is null
// after any reported failure and otherwise has exactly one parameter.
GLSLFunctionDefinition* Struct::findMain() const
{
    const int index = findFunction ("pglslMain");
    if (index < 0)
    {
        members.reportError ("Could not find main function in " + text (name));
        return nullptr;
    }
    auto* main = functions[(std::size_t) index];
    if (main->prototype == nullptr)
    {
        members.reportError ("Missing prototype in " + text (name) + "::pglslMain()");
        return nullptr;
    }
    if (main->prototype->parameters.size() != 1)
    {
        members.reportError ("Invalid number of parameters in " + text (name) + "::pglslMain()");
        return nullptr;
    }
    return main;
}

// Returns the index of the member 'position', which may be inherited, or -1 after reporting that
// it is missing or neither vec3 nor vec4.
int Struct::findPositionMember() const
{
    const int index = members.findVariable ("position");
    if (index < 0)
    {
        members.reportError ("Struct " + text (name) + " has no member variable called 'position'");
        return -1;
    }
    const auto type = members.getVariableTypeName ((std::size_t) index);
    if (type != "vec3" && type != "vec4")
    {
        members.reportError ("Variable " + text (name) + "::position should be of type 'vec3' or 'vec4'");
        return -1;
    }
    return index;
}

// Fetches the type names of the parameter and the result of pglslMain. On false both strings are
// left as they were, and findMain() has already reported why it found nothing. Its check for
// exactly one parameter is what makes front() valid below.
bool Struct::getMainSignature (std::string& parameterType, std::string& returnType) const
{
    auto* main = findMain();
    if (main == nullptr || members.library == nullptr)
        return false;
    const auto& terminals = members.library->getTerminals();
    auto& parameter = main->prototype->parameters.front();
    parameterType = getTokenText (parameter != nullptr && parameter->type != nullptr ? parameter->type->typeName.get() : nullptr, terminals);
    returnType = getTokenText (main->prototype->returnType != nullptr ? main->prototype->returnType->typeName.get() : nullptr, terminals);
    return true;
}

} // namespace pglsl
