#pragma once

#include "Pglsl/Syntax/ScopeAwareRewriter.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace pglsl
{

class SourceLibrary;
class SignatureNode;
class StructInstance;

/** The key an instance of a struct is kept under. Ordered by struct name, flag, array arguments
    and name arguments; argument records compare by address. */
class InstanceKey
{
public:
    using ArrayArgument = std::pair<std::string, std::vector<const SignatureNode*>>;
    using NameArgument = std::pair<std::string, std::string>;

    InstanceKey() = default;
    InstanceKey (const InstanceKey&) = default;
    InstanceKey& operator= (const InstanceKey&) = default;

    bool operator< (const InstanceKey& other) const;

    bool flag = false;
    std::vector<ArrayArgument> arrayArguments;  ///< struct variables and the elements they are instantiated with
    std::vector<NameArgument> nameArguments;    ///< names that become visible as struct-owned names
    std::string structName;
};

/** A struct (or interface) of the source library with what its instantiation needs. */
class StructDefinition
{
public:
    using TypedVariable = std::pair<const GLSLTypeSpecifier*, const GLSLVariable*>;

    StructDefinition();
    ~StructDefinition();

    StructDefinition (const StructDefinition&) = delete;
    StructDefinition& operator= (const StructDefinition&) = delete;

    /** The index in variables of the first variable named exactly so, or -1. */
    int findVariable (const std::string& name) const;

    SourceLibrary* library = nullptr;                   ///< not owned
    std::vector<TypedVariable> variables;               ///< not owned: the nodes belong to the struct specifier
    StructDefinition* referencedDefinition = nullptr;   ///< not owned; the compiler's
    GLSLStructSpecifier* structSpecifier = nullptr;
    bool ownsStructSpecifier = false;
    StructDefinition* sourceDefinition = nullptr;       ///< not owned
    std::string name;
    SourceLibrary* globalsLibrary = nullptr;            ///< not owned
    std::vector<TypedVariable> globalVariables;         ///< the variables instantiation moves out as globals
    std::vector<GLSLFunctionDefinition*> functions;     ///< not owned: the member functions
    std::map<InstanceKey, std::unique_ptr<StructInstance>> instances;
};

/** One instantiation of a struct: its copy, its extracted functions and its global declarations. */
class StructInstance
{
public:
    StructInstance (StructDefinition* definition, std::unique_ptr<GLSLStructSpecifier> structSpecifier);
    ~StructInstance();

    /** The text of the instance struct's name, or "" when it has none. */
    std::string getStructName() const;

    /** The struct's name, "_" and the variable's name. */
    std::string getGlobalVariableName (const std::string& variableName) const;

    StructDefinition* definition;  ///< not owned
    std::unique_ptr<GLSLStructSpecifier> structSpecifier;
    std::vector<std::unique_ptr<GLSLFunctionDefinition>> functions;
    std::vector<std::unique_ptr<GLSLDeclarationList>> globals;
};

/** The pass that turns a struct's member functions into free functions for one instance. Its
    construction prepares the outermost scope (the struct's fields, its moved variables, "globals",
    the instantiation's array and name arguments) and the instance's global declarations; the
    visit operations belong to the compiler. */
class ExtractMemberFunctionRewriter : public ScopeAwareRewriter
{
public:
    /** definition, instance and key must outlive the rewriter; globalsDefinition may be null. */
    ExtractMemberFunctionRewriter (const TerminalsMap& terminals, StructDefinition& definition, StructInstance& instance,
                                   const InstanceKey& key, int stage, const StructDefinition* globalsDefinition);

    StructDefinition& definition;
    StructInstance& instance;
    const InstanceKey& key;
    int stage;
    std::string firstText, secondText;  ///< the compiler's
    /** Initializers of moved variables that are not constant, for the compiler to emit: the global's
        name and the initializer node (not owned). */
    std::vector<std::pair<std::string, const GLSLExpression*>> pendingInitializers;
    bool flag = false;                  ///< the compiler's

private:
    void moveVariableOut (const GLSLTypeSpecifier& type, const GLSLVariable& variable);
};

} // namespace pglsl
