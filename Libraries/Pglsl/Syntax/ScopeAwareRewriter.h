#pragma once

#include "Pglsl/Syntax/Rewriter.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace pglsl
{

/** What a scope knows of one declared name. */
struct VariableInfo
{
    /** Sets typeName from the type (its token's text, or the terminal table's name of its id) and
        isArray from the type's or the variable's array flag; the other fields stay. */
    void assignDeclaration (const GLSLTypeSpecifier* type, const GLSLVariable* variable, const TerminalsMap& terminals);

    const GLSLNode* owner = nullptr;  ///< the declaring node, not owned
    std::string typeName;
    bool hasInstanceLength = false;   ///< the array length was fixed by the instantiation
    bool isArray = false;
    std::int64_t instanceLength = 0;
    std::int32_t origin = 0;          ///< 1 a stage variable, 2 a struct variable made global, 0 otherwise
};

using Scope = std::map<std::string, VariableInfo>;

/** A copying rewriter that knows at every point which names are declared: blocks, for loops and
    function definitions open a scope (a copy of the one around them), and declarations and
    parameters enter their names into the innermost one. */
class ScopeAwareRewriter : public Rewriter
{
public:
    /** terminals: the GLSL terminal table, not owned, which must outlive the rewriter. */
    explicit ScopeAwareRewriter (const TerminalsMap& terminals);

    void visitCompoundStatement (GLSLCompoundStatement& node) override;
    void visitForStatement (GLSLForStatement& node) override;
    void visitDeclarationStatement (GLSLDeclarationStatement& node) override;
    void visitFunctionDefinition (GLSLFunctionDefinition& node) override;

    /** The innermost scope's entry of the name, or null when no scope in view declares it. */
    const VariableInfo* findName (const std::string& name) const;

    Scope& getInnermostScope() { return scopes.back(); }
    Scope& getOutermostScope() { return scopes.front(); }

protected:
    /** The innermost scope's entry for the name (made when missing) gets the owner and the
        declaration's type and array flags. */
    void enterName (const std::string& name, const GLSLNode* owner, const GLSLTypeSpecifier* type, const GLSLVariable* variable);

    void pushScope();
    void popScope();

    const TerminalsMap& terminals;
    std::vector<Scope> scopes;
};

/** Enters every field of the struct (not its member functions) into the scope, owned by the struct
    specifier. */
void declareFields (const GLSLStructSpecifier& structSpecifier, Scope& scope, const TerminalsMap& terminals);

} // namespace pglsl
