/*
 * Keeps a stack of name tables in step with the copying of the tree. Opening a scope copies the
 * whole table around it, so a lookup needs just the innermost table, and closing the scope
 * discards whatever was declared or shadowed inside. Names are entered from rewritten
 * declarations, so the recorded types are those of the copy. Each pushScope needs its popScope on
 * the same path.
 */
#include "Pglsl/Syntax/ScopeAwareRewriter.h"

#include "Zek/Core/DebugOutput.h"

namespace pglsl
{

void VariableInfo::assignDeclaration (const GLSLTypeSpecifier* type, const GLSLVariable* variable, const TerminalsMap& terminals)
{
    // The entry may be one inherited from an outer scope, so the old type name must go even when
    // no new one is found.
    typeName.clear();
    if (type != nullptr && type->typeName != nullptr)
    {
        if (auto* generic = dynamic_cast<const GenericToken*> (type->typeName.get()))
            typeName = generic->text;
        else
            typeName = terminals.getTerminalName (type->typeName->id);
    }
    // Both spellings count: "float[3] a" sets the flag on the type, "float a[3]" on the variable.
    isArray = (type != nullptr && type->isArray) || (variable != nullptr && variable->isArray);
}

ScopeAwareRewriter::ScopeAwareRewriter (const TerminalsMap& terminalTable)
    : terminals (terminalTable), scopes (1)
{
}

const VariableInfo* ScopeAwareRewriter::findName (const std::string& name) const
{
    const auto& innermost = scopes.back();
    auto found = innermost.find (name);
    // The pointer leads into the innermost table and dangles once popScope removes that table.
    return found != innermost.end() ? &found->second : nullptr;
}

void ScopeAwareRewriter::enterName (const std::string& name, const GLSLNode* owner, const GLSLTypeSpecifier* type,
                                    const GLSLVariable* variable)
{
    // Redeclaring an outer name overwrites this scope's copy of the entry; the outer table keeps
    // its own.
    auto& info = scopes.back()[name];
    info.owner = owner;
    info.assignDeclaration (type, variable, terminals);
}

void ScopeAwareRewriter::pushScope()
{
    // Copy first: pushing may move the vector's elements.
    Scope copy = scopes.back();
    scopes.push_back (std::move (copy));
}

void ScopeAwareRewriter::popScope()
{
    // The outermost scope stays, so a surplus pop has no effect.
    if (scopes.size() > 1)
        scopes.pop_back();
}

void ScopeAwareRewriter::visitCompoundStatement (GLSLCompoundStatement& node)
{
    pushScope();
    Rewriter::visitCompoundStatement (node);
    popScope();
}

void ScopeAwareRewriter::visitForStatement (GLSLForStatement& node)
{
    // The loop needs a scope around its initializer, so that i in "for (int i = 0; ...)" is gone
    // after the loop. A braced body opens a second one inside it.
    pushScope();
    Rewriter::visitForStatement (node);
    popScope();
}

void ScopeAwareRewriter::visitDeclarationStatement (GLSLDeclarationStatement& node)
{
    // The names are entered after the rewrite, so in "float x = x;" the initializer still finds
    // the outer x. The list pointer is taken before the move empties declaration.
    auto declaration = rewriteAs<GLSLDeclaration> (node.declaration.get());
    auto* list = dynamic_cast<GLSLDeclarationList*> (declaration.get());
    result = std::make_unique<GLSLDeclarationStatement> (std::move (declaration));

    if (list != nullptr)
        for (const auto& variable : list->variables)
            if (variable != nullptr && variable->name != nullptr)
                enterName (variable->name->text, &node, list->type.get(), variable.get());
}

void ScopeAwareRewriter::visitFunctionDefinition (GLSLFunctionDefinition& node)
{
    auto prototype = rewriteAs<GLSLFunctionPrototype> (node.prototype.get());

    // The parameters go into a scope of their own, which the body's block then copies, so they are
    // visible there and vanish after popScope.
    pushScope();
    if (prototype != nullptr)
    {
        for (const auto& parameter : prototype->parameters)
        {
            if (parameter == nullptr)
                continue;
            if (parameter->variable == nullptr)
            {
                const auto* name = node.prototype != nullptr ? node.prototype->name.get() : nullptr;
                zek::writeToDebugOutput (juce::String ("Warning: unnamed parameter in ")
                                         + juce::String (name != nullptr ? name->toString() : std::string()));
            }
            else if (parameter->variable->name != nullptr)
                enterName (parameter->variable->name->text, prototype.get(), parameter->type.get(), parameter->variable.get());
        }
    }

    auto body = rewriteAs<GLSLCompoundStatement> (node.body.get());
    popScope();

    // Stored last, because rewriting the body passes through result as well.
    result = std::make_unique<GLSLFunctionDefinition> (std::move (prototype), std::move (body));
}

void declareFields (const GLSLStructSpecifier& structSpecifier, Scope& scope, const TerminalsMap& terminals)
{
    if (structSpecifier.members == nullptr)
        return;

    for (const auto& member : structSpecifier.members->members)
    {
        auto* list = dynamic_cast<const GLSLDeclarationList*> (member.get());
        if (list == nullptr)
            continue;
        for (const auto& variable : list->variables)
        {
            if (variable == nullptr || variable->name == nullptr)
                continue;
            // An entry of the same name is overwritten, so a field hides an outer variable in this
            // scope. The owner pointer is not owning: the struct specifier must outlive its use.
            auto& info = scope[variable->name->text];
            info.owner = &structSpecifier;
            info.assignDeclaration (list->type.get(), variable.get(), terminals);
        }
    }
}

} // namespace pglsl
