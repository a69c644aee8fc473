/*
 * Turns shader source into registered declarations and gives structs their members, functions and
 * inheritance. Compiler::compile preprocesses and parses the text, then sorts the tree's
 * declarations into scopes and lists; includes met on the way reach it through the preprocessor
 * visitor. Each struct is set up by Struct::initialize, which starts from a copy of its base, so a
 * base must be declared before the structs that extend it. Scopes, structs and lists mostly hold
 * plain pointers into the parse tree, which therefore has to outlive them. Errors go to the
 * library's execution context, which a scope can reach only once its library pointer is set.
 */
#include "Pglsl/Compiler/Compiler.h"

#include "Pglsl/Compiler/GLSLPrettyPrinter.h"
#include "Pglsl/Compiler/PGLSLPreprocessorVisitor.h"
#include "Pglsl/Compiler/SourceLibrary.h"
#include "Pglsl/Parser/GLSLParser.h"
#include "Zek/Core/ExecutionContext.h"

#include <algorithm>
#include <set>
#include <sstream>

namespace pglsl
{

namespace
{
    juce::String text (const std::string& bytes) { return juce::String (bytes); }

    const std::string& nameOf (const StringGenericToken* token)
    {
        // A static empty string lets the function return a reference for a null token too.
        static const std::string none;
        return token != nullptr ? token->text : none;
    }

    // Both ends belong to the range: symbol 106 is still a value type and 107 already a sampler.
    bool inRange (int symbol, int first, int last) { return symbol >= first && symbol <= last; }

    constexpr int firstValueType = 79, lastValueType = 106, firstSamplerType = 107, lastSamplerType = 141;
}

//==============================================================================
zek::ExecutionContext* VariableScope::getExecutionContext() const
{
    return library != nullptr ? &library->getExecutionContext() : nullptr;
}

// Without a library the message is dropped, so the callers' return values are the only sign of
// failure then.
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

// Stores the two pointers without taking ownership. Names are unique in a scope, and a struct's
// scope begins with its base's variables, so a member cannot redeclare an inherited one.
bool VariableScope::declareVariable (GLSLTypeSpecifier* type, GLSLVariable* variable)
{
    if (variable == nullptr || variable->name == nullptr)
    {
        reportError ("Missing identifier in variable declaration");
        return false;
    }
    if (findVariable (variable->name->text) >= 0)
    {
        reportError ("Variable '" + text (variable->name->text) + "' already exists");
        return false;
    }
    variables.emplace_back (type, variable);
    return true;
}

bool VariableScope::declareDeclarationList (GLSLDeclarationList& list)
{
    if (list.type == nullptr)
    {
        reportError ("Invalid variable type specifier");
        return false;
    }
    // Goes on after a bad entry so that each one is reported. "float a, a, b;" registers a and b,
    // reports the second a and returns false.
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

// Gives the place in declaration order, or -1. The first match wins, and entries without a
// variable are passed over.
int VariableScope::findVariable (const std::string& name) const
{
    for (std::size_t i = 0; i < variables.size(); ++i)
        if (variables[i].second != nullptr && nameOf (variables[i].second->name.get()) == name)
            return static_cast<int> (i);
    return -1;
}

// The index is not checked, here or in the other getters that take one: it must be below the
// number of variables.
const std::string& VariableScope::getVariableName (std::size_t i) const
{
    return nameOf (variables[i].second != nullptr ? variables[i].second->name.get() : nullptr);
}

std::string VariableScope::getVariableTypeName (std::size_t i) const
{
    auto* type = variables[i].first;
    if (type == nullptr || library == nullptr)
        return {};
    return getTokenText (type->typeName.get(), library->getTerminals());
}

// Sorts a variable by its type token: 0 for a value type, 1 for a sampler, 2 for an interface or
// an array of structs, 3 for a single struct, and 4 when the type is missing or unknown, which is
// also reported.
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
    // A struct's name arrives as a general type-name token, so the library has to tell what it
    // stands for. The struct must be known there by the time this is asked.
    if (symbol == GLSLSymbols::typeName)
    {
        const auto* found = library->findStruct (name);
        if (found == nullptr)
        {
            reportError ("Could not find struct " + text (name));
            return 4;
        }
        // The condition takes both tests together: an array of a plain struct gives 2 just as an
        // interface does, array or not.
        return found->isInterface() || isVariableArray (i) ? 2 : 3;
    }
    if (inRange (symbol, firstValueType, lastValueType))
        return 0;
    if (inRange (symbol, firstSamplerType, lastSamplerType))
        return 1;
    reportError ("Unknown type token " + text (name));
    return 4;
}

// A variable without an initializer gives an empty text and no error; only a missing variable is
// reported.
std::string VariableScope::getVariableInitializerText (std::size_t i) const
{
    auto* variable = variables[i].second;
    if (variable == nullptr)
    {
        reportError ("Missing variable");
        return {};
    }
    if (variable->initializer == nullptr || library == nullptr)
        return {};
    return toGLSL (variable->initializer.get(), library->getTerminals());
}

// Looks at the storage qualifier alone. Any missing link on the way to its token means "not
// uniform".
bool VariableScope::isVariableUniform (std::size_t i) const
{
    auto* type = variables[i].first;
    return type != nullptr && type->typeQualifier != nullptr && type->typeQualifier->storage != nullptr
        && type->typeQualifier->storage->token != nullptr
        && type->typeQualifier->storage->token->id == GLSLSymbols::uniformKeyword;
}

bool VariableScope::isVariableArray (std::size_t i) const
{
    return variables[i].second != nullptr && variables[i].second->isArray;
}

//==============================================================================
Compiler::Compiler() = default;

Compiler::Compiler (std::string sourceName, std::string sourceText)
    : name (std::move (sourceName)), text (std::move (sourceText))
{
}

// The functions and layouts lists point into translation, and including sources keep pointers to
// the macros and functions, so this object must outlive them.
Compiler::~Compiler()
{
    macros.clear();
    translation.reset();
}

// A second call after a success returns at once; after a failed parse the work is done again,
// because translation is still null.
bool Compiler::compile (SourceLibrary& library, bool mergeCommonSource)
{
    // The declarations registered by the first compilation point into its tree: it stays.
    if (translation != nullptr)
        return true;

    // Needed before registration: globals reports through this pointer, and findLayoutValue prints
    // qualifiers with its terminals.
    globals.library = &library;
    // Clearing after preprocess instead would lose the functions that its includes have just
    // added.
    functions.clear();

    compiling = true;
    const auto preprocessed = preprocess (library, mergeCommonSource);
    translation = parse (library, preprocessed);
    compiling = false;

    if (translation == nullptr)
        return false;
    registerDeclarations (library, *translation);
    return true;
}

// Fills the macro table and the include list as side effects. Problems are reported to the
// context, but the text is returned all the same and gets parsed.
std::string Compiler::preprocess (SourceLibrary& library, bool mergeCommonSource)
{
    macros.clear();
    auto* common = library.getCommonSource();
    // Comes before the source's own directives are read, so that the common macros are already
    // linked when these are evaluated.
    if (mergeCommonSource && common != nullptr && common != this)
        addInclude (*common);

    // A comment line goes first so that the output never starts with the first directive's
    // consequences; it is cut off again below.
    static const std::string lead = "// - \n";
    std::istringstream input (lead + text);
    PGLSLPreprocessorVisitor visitor (&macros, library, *this);
    const auto output = visitor.translate (input, {}).str();
    const auto log = visitor.log.str();

    // The added line is 6 characters long; without the length test, a shorter output would make
    // substr throw.
    const auto result = output.size() < lead.size() ? std::string() : output.substr (lead.size());

    // The log starts with the parse's verdict; a directive that failed while evaluating (a
    // division by zero in a condition, output past the bound) adds its line after it.
    const bool accepted = log.rfind ("  accepted.", 0) == 0;
    const bool evaluationFailed = log.find ("Exception: ") != std::string::npos || log.find ("error: ") != std::string::npos;
    if (! accepted || evaluationFailed)
        library.getExecutionContext().error ("Preprocessing " + juce::String (name) + ": " + juce::String (log));
    return result;
}

// Returns null when there is no tree or its root is of another type. A tree whose log does not
// begin with the accepted verdict is kept, with a warning.
std::unique_ptr<GLSLTranslation> Compiler::parse (SourceLibrary& library, const std::string& preprocessedText)
{
    std::istringstream input (preprocessedText);
    std::unique_ptr<ParseTreeNode> node;
    std::string log;
    {
        GLSLParser parser (input, &library.getTypeNames(), library.getTerminals());
        parser.debug = false;
        node = parser.parse();
        // The log is copied here because the parser is gone after this block.
        log = parser.getLogText();
    }

    auto& context = library.getExecutionContext();
    const auto failure = "Parsing " + juce::String (name) + ": " + juce::String (log);
    const bool accepted = log.rfind ("  accepted.", 0) == 0;

    if (node == nullptr)
    {
        context.error (failure);
        return nullptr;
    }
    if (! accepted && ! log.empty())
        context.warning (failure);

    if (dynamic_cast<GLSLTranslation*> (node.get()) == nullptr)
    {
        // Not a translation: it is deleted here, with its tree.
        context.error ("Parse node is not a glsl translation");
        return nullptr;
    }
    // The root's type was tested above; release() passes the ownership from the general node to
    // the typed pointer.
    return std::unique_ptr<GLSLTranslation> (static_cast<GLSLTranslation*> (node.release()));
}

// Sends each top-level declaration to one place, testing for a layout first, then a struct, then
// plain variables. Results of the single declarations are not collected: a failure is reported and
// the loop goes on.
void Compiler::registerDeclarations (SourceLibrary& library, GLSLTranslation& parsed)
{
    for (auto& item : parsed.declarations)
    {
        if (auto* list = dynamic_cast<GLSLDeclarationList*> (item.get()))
        {
            // Tests each pointer before following it, since a list may have no variables, no type
            // or no qualifier. A named variable with a layout qualifier fails the name test and
            // becomes a global.
            const bool layout = ! list->variables.empty() && list->variables.front() != nullptr
                             && nameOf (list->variables.front()->name.get()) == declaratorPlaceholder
                             && list->type != nullptr && list->type->typeQualifier != nullptr
                             && list->type->typeQualifier->layout != nullptr;
            if (layout)
                layouts.push_back (list->type.get());
            else if (auto* specifier = dynamic_cast<GLSLStructSpecifier*> (list->type.get()))
                declareStruct (library, *specifier);
            else
                globals.declareDeclarationList (*list);
        }
        else if (auto* definition = dynamic_cast<GLSLFunctionDefinition*> (item.get()))
            functions.push_back (definition);
    }
}

// Enters a struct under a name that must be new to the whole library, not just to this source.
bool Compiler::declareStruct (SourceLibrary& library, GLSLStructSpecifier& specifier)
{
    auto& context = library.getExecutionContext();
    if (specifier.name == nullptr)
    {
        context.error ("No struct name");
        return false;
    }
    const auto structName = specifier.name->text;
    if (library.hasStruct (structName))
    {
        context.error ("Struct " + juce::String (structName) + " is already declared");
        return false;
    }
    auto& entry = library.getOrCreateStruct (structName);
    // The struct refers to the specifier inside this source's tree and does not own it. Only a
    // struct that initialised well is listed.
    if (! entry.initialize (library, this, structName, &specifier, false))
        return false;
    structs.push_back (&entry);
    return true;
}

// Makes another source's macros and functions visible here. Both stay owned by other, and its
// function list is taken as it stands at this moment.
void Compiler::addInclude (Compiler& other)
{
    includes.push_back (&other);
    macros.addParent (&other.macros);

    // Compares by pointer, not by name: two different functions of one name are both kept, while a
    // function reached through two includes is added once.
    std::set<GLSLFunctionDefinition*> known (functions.begin(), functions.end());
    for (auto* function : other.functions)
        if (known.insert (function).second)
            functions.push_back (function);
}

// Searches this source's own structs only; those of included sources are not copied by addInclude.
Struct* Compiler::findDeclaredStruct (const std::string& structName) const
{
    for (auto* entry : structs)
        if (entry->name == structName)
            return entry;
    return nullptr;
}

// Takes the first entry of that name among the layouts of one direction. For "layout (max_vertices
// = 3) out;" the name is found with input false and passed over with input true.
bool Compiler::findLayoutValue (const std::string& identifier, bool input, const ConstantToken** value) const
{
    for (auto* layout : layouts)
    {
        auto* qualifier = layout->typeQualifier.get();
        if (qualifier == nullptr || qualifier->layout == nullptr || qualifier->storage == nullptr)
            continue;  // no storage qualifier, no direction
        const auto storage = globals.library != nullptr ? toGLSL (qualifier->storage.get(), globals.library->getTerminals())
                                                        : std::string();
        if ((storage == "in") != input)
            continue;
        for (auto& entry : qualifier->layout->entries)
        {
            if (nameOf (entry.identifier.get()) == identifier)
            {
                if (value != nullptr)
                    *value = entry.value.get();
                // The answer lies in this result rather than in *value, which is written only on a
                // match and points into the tree.
                return true;
            }
        }
    }
    return false;
}

bool Compiler::hasLayoutValue (const std::string& identifier, bool input) const
{
    return findLayoutValue (identifier, input, nullptr);
}

//==============================================================================
PGLSLPreprocessorVisitor::PGLSLPreprocessorVisitor (SymbolTable* table, SourceLibrary& l, Compiler& c)
    : PreprocessorVisitor (table), library (l), compiler (c)
{
}

bool PGLSLPreprocessorVisitor::visitInclude (IncludeDirective& directive)
{
    // The line break is written before the lookup, so it appears for an unknown source too.
    // Nothing of the included text goes to the output: its content arrives through addInclude
    // alone.
    write ("\n");
    auto* included = library.findSource (juce::String (directive.fileName));
    if (included == nullptr)
        return false;
    compiler.addInclude (*included);
    return true;
}

//==============================================================================
const std::vector<InstantiatedStruct*>* InstantiationKey::findInstances (const std::string& member) const
{
    // The pointer leads into this key's own list and is valid only while that list is not changed.
    for (auto& entry : inlines)
        if (entry.first == member)
            return &entry.second;
    return nullptr;
}

// An absent member and one with an empty literal give the same empty answer.
std::string InstantiationKey::findLiteral (const std::string& member) const
{
    for (auto& entry : literals)
        if (entry.first == member)
            return entry.second;
    return {};
}

// Orders by custom source, then geometry, then inlines, then literals. In an ordered container two
// keys are the same when neither is less, so a field left out here would merge instances that
// differ in it.
bool InstantiationKey::operator< (const InstantiationKey& other) const
{
    // std::string compares as unsigned bytes, a prefix first.
    if (customSourceCode != other.customSourceCode)
        return customSourceCode < other.customSourceCode;
    // A key without geometry sorts before one with it: for false against true this returns true,
    // and the other way round false.
    if (geometry != other.geometry)
        return ! geometry;
    if (inlines == other.inlines)
        return literals < other.literals;
    // The instances in the lists are compared by address, so the order may change from run to run
    // while equality does not.
    return inlines < other.inlines;
}

InstantiatedStruct::InstantiatedStruct (Struct* s, std::unique_ptr<GLSLStructSpecifier> rewritten)
    : owner (s), specifier (std::move (rewritten))
{
}

InstantiatedStruct::~InstantiatedStruct() = default;

std::string InstantiatedStruct::getName() const
{
    return specifier != nullptr ? nameOf (specifier->name.get()) : std::string();
}

//==============================================================================
bool Struct::initialize (SourceLibrary& library, Compiler* owningCompiler, const std::string& structName,
                         GLSLStructSpecifier* structSpecifier, bool owns)
{
    // The scopes get their library first, because the errors below are reported through them.
    members.library = &library;
    mergedGlobals.library = &library;
    name = structName;
    compiler = owningCompiler;
    specifier = structSpecifier;
    ownsSpecifier = owns;
    // Only an owned specifier is kept alive by the struct itself; otherwise the source's tree has
    // to do it.
    if (owns)
        ownedSpecifier.reset (structSpecifier);

    if (specifier != nullptr && specifier->baseName != nullptr)
    {
        base = library.findStruct (specifier->baseName->text);
        // The struct is already entered in the library by the time it is initialised, so "A
        // extends A" would find itself; that is refused like an unknown base.
        if (base == nullptr || base == this)
        {
            base = nullptr;
            members.reportError ("Unknown base struct " + text (specifier->baseName->text));
            return false;
        }
        // The copies keep the base's order, so an inherited member or function has the same index
        // in both structs. declareFunction relies on this. Whatever the base gains later is not
        // seen here.
        members.variables = base->members.variables;
        functions = base->functions;
    }

    if (! declareMembers (specifier != nullptr ? specifier->members.get() : nullptr))
        return true;
    if (isInterface())
        return true;

    // Bodies may be missing in an interface only. Any that are still missing here were inherited
    // and not overridden by this struct.
    for (auto* function : functions)
    {
        if (function != nullptr && function->body == nullptr)
        {
            const auto& functionName = function->prototype != nullptr ? nameOf (function->prototype->name.get()) : std::string();
            members.reportError ("Function '" + text (name) + "::" + text (functionName) + "' needs to be implemented");
            return false;
        }
    }
    return true;
}

// Adds the struct's own members to those copied from the base and stops at the first one that
// fails. An empty struct is allowed, with a warning.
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

// Adds a new function or puts an override in the base function's place. With a base of f and g, a
// struct that defines g and h ends with f, its own g, and h.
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

    // Functions are matched by name alone, so there is no overloading: f(int) and f(float) in one
    // struct without such a base function count as defined twice.
    const int baseIndex = base != nullptr ? base->findFunction (functionName) : -1;
    const int ownIndex = findFunction (functionName);
    if (ownIndex >= 0 && baseIndex < 0)
    {
        members.reportError ("Function '" + text (functionName) + "' is defined twice");
        return false;
    }
    if (baseIndex < 0)
    {
        functions.push_back (&definition);
        return true;
    }

    // The index comes from findFunction, which skips null functions and missing prototypes, so
    // both can be followed here.
    auto* baseFunction = base->functions[(std::size_t) baseIndex];
    // An interface may extend another, but it may not take away a body that its base already
    // supplies.
    if (definition.body == nullptr && baseFunction->body != nullptr)
    {
        members.reportError ("Abstract function '" + text (name) + "::" + text (functionName) + "' is masking '"
                             + text (base->name) + "::" + text (functionName) + "'");
        return false;
    }

    const auto& terminals = members.library->getTerminals();
    // Prototypes are compared in their printed form, so the two need not be the same nodes.
    if (toPrototypeText (definition.prototype.get(), terminals, true)
        != toPrototypeText (baseFunction->prototype.get(), terminals, true))
    {
        members.reportError ("Function '" + text (name) + "::" + text (functionName) + "' do not match prototype declared in "
                             + text (base->name));
        return false;
    }
    // Writing to the base's index works because the list began as a copy of the base's.
    functions[(std::size_t) baseIndex] = &definition;
    return true;
}

int Struct::findFunction (const std::string& functionName) const
{
    for (std::size_t i = 0; i < functions.size(); ++i)
        if (functions[i] != nullptr && functions[i]->prototype != nullptr
            && nameOf (functions[i]->prototype->name.get()) == functionName)
            return static_cast<int> (i);
    return -1;
}

// Depends on specifier, which initialize sets before it declares any member; a struct without one
// is not an interface.
bool Struct::isInterface() const
{
    return specifier != nullptr && specifier->symbol == GLSLSymbols::interfaceKeyword;
}

// The entry function may be inherited, since the search covers the copied base functions too. It
// has to take exactly one parameter; anything else is reported and gives null.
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

// Gives the index among the members, inherited ones included, or -1 with an error. The type is
// compared by its printed name, so only "vec3" and "vec4" pass.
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

// Both strings are written only on success; on false they keep what the caller had in them.
bool Struct::getMainSignature (std::string& parameterType, std::string& returnType) const
{
    auto* main = findMain();
    if (main == nullptr || members.library == nullptr)
        return false;
    const auto& terminals = members.library->getTerminals();
    // front() is valid because findMain accepts only a main with one parameter.
    auto& parameter = main->prototype->parameters.front();
    parameterType = getTokenText (parameter != nullptr && parameter->type != nullptr ? parameter->type->typeName.get() : nullptr, terminals);
    returnType = getTokenText (main->prototype->returnType != nullptr ? main->prototype->returnType->typeName.get() : nullptr, terminals);
    return true;
}

} // namespace pglsl
