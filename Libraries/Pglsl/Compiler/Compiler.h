#pragma once

#include "Pglsl/Preprocessor/PreprocessorSymbols.h"
#include "Pglsl/Syntax/GLSLSyntaxTree.h"

#include <juce_core/juce_core.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zek
{
class ExecutionContext;
}

namespace pglsl
{

class SourceLibrary;
class Struct;
class InstantiatedStruct;
class ShaderSignature;

//==============================================================================
/** The declared variables of a source (its globals) or of a struct (its members), in declaration
    order, each with the type specifier of its declaration. Names are unique. The nodes are borrowed
    from the syntax tree, which must outlive the table. */
class VariableScope
{
public:
    /** Appends the pair; false (reported) for a nameless variable or a name already declared. */
    bool declareVariable (GLSLTypeSpecifier* type, GLSLVariable* variable);
    /** Declares every variable of the list with its type; false when any failed (the others are
        still declared). */
    bool declareDeclarationList (GLSLDeclarationList& list);

    /** The position of the variable of the name, -1 when none. */
    int findVariable (const std::string& name) const;

    std::size_t getNumVariables() const { return variables.size(); }
    /** The variable's name (empty for a nameless entry). */
    const std::string& getVariableName (std::size_t i) const;
    /** The text of the type's token ("vec4", "sampler2D", a struct name); empty without a type. */
    std::string getVariableTypeName (std::size_t i) const;
    /** 0 a value of a built-in type, 1 a sampler, 2 instances of a struct reached by reference (an
        interface, or an array of structs), 3 a struct value, 4 invalid (reported). */
    int getVariableKind (std::size_t i) const;
    /** The initializer as GLSL text, empty when there is none. */
    std::string getVariableInitializerText (std::size_t i) const;
    bool isVariableUniform (std::size_t i) const;
    /** The declarator's array flag; an array size on the type does not count. */
    bool isVariableArray (std::size_t i) const;

    /** The context of the library, null before the scope belongs to one. */
    zek::ExecutionContext* getExecutionContext() const;

    void reportError (const juce::String& message) const;
    void reportWarning (const juce::String& message) const;

    SourceLibrary* library = nullptr;
    std::vector<std::pair<GLSLTypeSpecifier*, GLSLVariable*>> variables;
};

//==============================================================================
/** The compilation unit of one library source: its text, and once compiled its translation (owned),
    the structs it declared, its free functions (those of its includes first), its layout
    declarations and its macros. Compiled by the library on first lookup (compile). */
class Compiler
{
public:
    Compiler();
    Compiler (std::string name, std::string text);
    ~Compiler();

    Compiler (const Compiler&) = delete;
    Compiler& operator= (const Compiler&) = delete;

    /** Preprocesses (includes resolved through the library, the common source merged in when asked
        and when it is another source), parses and registers the declarations. True when the source
        parsed; every message goes to the library's context. A compiled source is not compiled
        again (its declarations point into its tree). */
    bool compile (SourceLibrary& library, bool mergeCommonSource);

    std::string preprocess (SourceLibrary& library, bool mergeCommonSource);
    /** The translation of the text, or null (reported); the caller owns it. */
    std::unique_ptr<GLSLTranslation> parse (SourceLibrary& library, const std::string& preprocessedText);
    void registerDeclarations (SourceLibrary& library, GLSLTranslation& translation);
    bool declareStruct (SourceLibrary& library, GLSLStructSpecifier& specifier);
    /** Links another compiled source: its macros become visible and its functions are added once. */
    void addInclude (Compiler& other);

    Struct* findDeclaredStruct (const std::string& name) const;
    /** The value of the layout identifier among the declarations of the direction ("in" is input;
        a declaration without storage qualifier has no direction and matches neither). value
        receives the value token, null for an identifier without value. */
    bool findLayoutValue (const std::string& identifier, bool input, const ConstantToken** value = nullptr) const;
    bool hasLayoutValue (const std::string& identifier, bool input) const;

    bool isCompiled() const { return translation != nullptr; }
    /** True while the compilation runs (an include of the source then is a cycle). */
    bool isCompiling() const { return compiling; }

    VariableScope globals;
    std::string name;
    std::string text;
    std::vector<Compiler*> includes;
    std::vector<GLSLFunctionDefinition*> functions;
    SymbolTable macros;
    std::unique_ptr<GLSLTranslation> translation;
    std::vector<Struct*> structs;
    /** Set before compiling code that lives only as long as one merge (a struct value's custom
        code): a struct it declared would stay in the library pointing into a deleted tree, so its
        struct declarations are refused and reported instead, and structDeclarationRefused is set. */
    bool refusesStructDeclarations = false;
    bool structDeclarationRefused = false;
    std::vector<GLSLTypeSpecifier*> layouts;

    /** The debug dumps: each reports what one stage saw or made to the library's context. */
    void dumpInput (zek::ExecutionContext& context, const std::string& sourceText) const;
    void dumpPreprocessorTokens (zek::ExecutionContext& context, const std::string& sourceText) const;
    void dumpPreprocessorLog (zek::ExecutionContext& context, const std::string& log, const std::string& result) const;
    void dumpTokens (zek::ExecutionContext& context, SourceLibrary& library, const std::string& preprocessedText) const;
    void dumpPrettyPrint (zek::ExecutionContext& context, SourceLibrary& library, GLSLTranslation& translation) const;
    /** Reports an error when a plain copy of the tree prints differently from the tree. */
    void checkRewriter (zek::ExecutionContext& context, SourceLibrary& library, GLSLTranslation& translation) const;
    /** Writes the text to the file of the name in the running program's logs folder; nothing
        without a program, and a failure leaves no trace. */
    static void writeDumpFile (const std::string& text, const std::string& fileName);

    struct DebugSwitches
    {
        bool input = false, preprocessorTokens = false, preprocessorLog = false, tokens = false,
             parserLog = false, prettyPrint = false, rewriteCheck = false, files = false;
    };
    DebugSwitches debug;

private:
    bool compiling = false;
};

//==============================================================================
/** What selects one instance of a struct. Ordered for the instance cache: custom source code first,
    then the geometry flag, then the inline entries, the literal entries deciding only between equal
    inline entries. */
struct InstantiationKey
{
    using InlineEntry = std::pair<std::string, std::vector<InstantiatedStruct*>>;
    using LiteralEntry = std::pair<std::string, std::string>;

    bool geometry = false;
    std::vector<InlineEntry> inlines;
    std::vector<LiteralEntry> literals;
    std::string customSourceCode;

    /** The instances of the first inline entry of the member, or null. */
    const std::vector<InstantiatedStruct*>* findInstances (const std::string& member) const;
    /** The text of the first literal entry of the member, or empty. */
    std::string findLiteral (const std::string& member) const;

    bool operator< (const InstantiationKey& other) const;
};

/** One instantiation of a struct: its rewritten specifier and functions, and the declarations the
    instantiation added. Owns all of them. (Not StructInstance: the syntax module's instantiation
    helpers use that name for their own record.) */
class InstantiatedStruct
{
public:
    InstantiatedStruct (Struct* owner, std::unique_ptr<GLSLStructSpecifier> specifier);
    ~InstantiatedStruct();

    /** The instance's name, empty without specifier. */
    std::string getName() const;

    Struct* owner;
    std::unique_ptr<GLSLStructSpecifier> specifier;
    std::vector<std::unique_ptr<GLSLNode>> functions;
    std::vector<std::unique_ptr<GLSLDeclarationList>> declarations;
};

//==============================================================================
/** One declared struct or interface: its members (the base's first), its functions (the base's at
    the base's positions, overrides in place, then its own) and its instance cache. Held by value in
    the library's struct table; empty until initialize. */
class Struct
{
public:
    Struct() = default;

    Struct (Struct&&) = default;
    Struct& operator= (Struct&&) = default;

    /** Takes the base's members and functions, then declares its own; false when the base is
        unknown or, for a struct, when an abstract function is left unimplemented. A failed member
        declaration is reported and still answers true (the entry stays registered). */
    bool initialize (SourceLibrary& library, Compiler* compiler, const std::string& name,
                     GLSLStructSpecifier* specifier, bool ownsSpecifier);
    bool declareMembers (GLSLStructDeclarationList* members);
    bool declareFunction (GLSLFunctionDefinition& definition);

    int findFunction (const std::string& functionName) const;
    std::size_t getNumFunctions() const { return functions.size(); }
    bool isInterface() const;
    GLSLFunctionDefinition* findMain() const;
    int findPositionMember() const;
    /** The type names of pglslMain's parameter and result; false (reported) without a valid main. */
    bool getMainSignature (std::string& parameterType, std::string& returnType) const;

    /** The instance of the key from the cache, or made, cached and returned: custom code merged, the
        instance's struct and free functions written and, for a stage root (isMain), the stage's
        main. Null when it fails; a failure before the instance is made is reported at every
        request, a later one once and then cached as null. */
    InstantiatedStruct* instantiate (const InstantiationKey& key, bool isMain, int stage, const ShaderSignature& signature);
    /** False (reported) when an interface-typed member has no inline entry in the key. */
    bool checkTypeInlines (const InstantiationKey& key) const;
    /** A copy of the struct with the custom code compiled and merged in, owned by the caller; null
        when the code does not compile or its members do not declare. */
    std::unique_ptr<Struct> mergeCustomSourceCode (const std::string& sourceName, const std::string& sourceText);

    VariableScope members;
    Compiler* compiler = nullptr;
    GLSLStructSpecifier* specifier = nullptr;
    bool ownsSpecifier = false;
    std::unique_ptr<GLSLStructSpecifier> ownedSpecifier;  ///< the specifier when the struct owns it
    Struct* base = nullptr;
    std::string name;
    VariableScope mergedGlobals;
    std::vector<GLSLFunctionDefinition*> functions;
    std::map<InstantiationKey, std::unique_ptr<InstantiatedStruct>> instances;
    /** Nodes the struct's scopes point into that no tree holds: the merged globals of custom code. */
    std::vector<std::unique_ptr<GLSLNode>> ownedNodes;
};

} // namespace pglsl
