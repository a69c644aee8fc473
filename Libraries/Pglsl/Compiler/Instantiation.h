#pragma once

#include "Pglsl/Compiler/Compiler.h"
#include "Pglsl/Syntax/Rewriter.h"

#include <memory>
#include <string>

namespace pglsl
{

/** Merges compiled custom code into a copy of a struct specifier: its uniforms become members, its
    other globals struct variables (declared in the merged globals scope), its free functions member
    functions, and iChannelResolution[N] the name iChannelResolutionN. */
class MergeCustomSourceCodeRewriter : public Rewriter
{
public:
    /** All borrowed; the nodes declared in mergedGlobals are kept in owner's ownedNodes. */
    MergeCustomSourceCodeRewriter (Compiler& customCode, Struct& owner, const TerminalsMap& terminals);

    void visitPostfixExpression (GLSLPostfixExpression&) override;
    void visitStructSpecifier (GLSLStructSpecifier&) override;

private:
    Compiler& customCode;
    Struct& owner;
    const TerminalsMap& terminals;
};

/** Writes the struct specifier of a new instance: named after the struct, with "_" and a number
    from the second instance on, members from the key (fixed ones left out, instance lists split,
    interface members typed by their instance) and no base. */
class StructRewriter : public Rewriter
{
public:
    /** target: the struct rewritten (maybe a merged copy); instanceNumber: how many instances the
        asked struct has cached, which numbers the new one. */
    StructRewriter (Struct& target, const InstantiationKey& key, std::size_t instanceNumber);

    void visitStructSpecifier (GLSLStructSpecifier&) override;
    void visitDeclarationList (GLSLDeclarationList&) override;

    std::unique_ptr<GLSLStructDeclarationList> buildMemberList();

private:
    Struct& target;
    const InstantiationKey& key;
    std::size_t instanceNumber;
};

} // namespace pglsl
