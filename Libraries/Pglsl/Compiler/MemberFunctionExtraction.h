#pragma once

#include "Pglsl/Compiler/Compiler.h"
#include "Pglsl/Compiler/ExpressionTypes.h"
#include "Pglsl/Syntax/ScopeAwareRewriter.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace pglsl
{

class SourceLibrary;

/** An optional "-" and decimal digits only (empty and "-" read as 0); false for anything else. */
bool readIntegerLiteral (const std::string& text, std::int32_t& value);
/** An optional "-", then two integer texts around one "." (".5" and "5." read); no "." is no real. */
bool readRealLiteral (const std::string& text, float& value);
/** The expression of a member value the instantiation fixed: true, false, an integer or a real,
    negative values in parentheses; null for a text that is none of them. */
std::unique_ptr<GLSLExpression> makeLiteralExpression (const std::string& text);

/** A copying rewriter that replaces the identifiers of its map by copies of their expressions. */
class InlineRewriter : public Rewriter
{
public:
    void visitPrimaryExpression (GLSLPrimaryExpression&) override;

    std::map<std::string, std::unique_ptr<GLSLExpression>> replacements;
};

/** One copy of the body per index from start to end - 1, the loop variable replaced by the index. */
std::unique_ptr<GLSLStatementList> unrollLoop (GLSLStatement* body, const std::string& variableName, int start, int end);

/** Turns the member functions of a struct into the free functions of one instance: the object
    becomes the parameter "_this_", fields are read through it, members the key fixed become their
    literals, struct variables become globals, member and method calls call the extracted functions,
    instance lists are split and their loops unrolled, mul(a, b) becomes ((b) * (a)), and the
    geometry stage's input array reads the per-member vargs_ arrays. The construction adds the
    instance's struct-variable declarations. (The syntax module's rewriter of the same purpose works
    on its own instantiation records, hence the name.) */
class MemberFunctionExtractor : public ScopeAwareRewriter
{
public:
    /** Everything borrowed and outliving the extractor; the instance has its specifier already. */
    MemberFunctionExtractor (SourceLibrary& library, Struct& owner, InstantiatedStruct& instance, const InstantiationKey& key,
                             int stage, const Struct* globals);

    void visitForStatement (GLSLForStatement&) override;
    void visitStatementList (GLSLStatementList&) override;
    void visitFunctionCall (GLSLFunctionCall&) override;
    void visitPostfixExpression (GLSLPostfixExpression&) override;
    void visitPrimaryExpression (GLSLPrimaryExpression&) override;
    void visitFunctionPrototype (GLSLFunctionPrototype&) override;
    void visitFunctionDefinition (GLSLFunctionDefinition&) override;

    /** Loops unrolled over instance lists copy their body once per instance; beyond this many the
        loop stays as written. */
    static constexpr int maxUnrolledCopies = 4096;

private:
    const VariableType* typeOf (GLSLExpression& expression);
    /** The entry of an identifier primary expression in view, without reporting; else null. */
    const VariableInfo* entryOfIdentifier (const GLSLExpression* expression) const;
    std::string textOf (GLSLNode* node) const;
    bool isInstanceType (const VariableType& type) const;

    SourceLibrary& library;
    Struct& owner;
    InstantiatedStruct& instance;
    const InstantiationKey& key;
    int stage;
    std::string inputName, inputTypeName;
    std::vector<std::pair<std::string, const GLSLExpression*>> pendingInitializations;
    bool enteringMain = false;
};

} // namespace pglsl
