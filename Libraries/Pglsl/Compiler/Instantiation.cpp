// Struct instantiation: the instance cache, custom code merged into a struct, the instance's struct
// specifier and the order of the passes that write its functions.

#include "Pglsl/Compiler/Instantiation.h"

#include "Pglsl/Compiler/CompilerText.h"
#include "Pglsl/Compiler/ConstantFolding.h"
#include "Pglsl/Compiler/GLSLPrettyPrinter.h"
#include "Pglsl/Compiler/MemberFunctionExtraction.h"
#include "Pglsl/Compiler/ShaderValues.h"
#include "Pglsl/Compiler/SourceLibrary.h"
#include "Pglsl/Compiler/StageEntryPoints.h"
#include "Pglsl/Syntax/GLSLSymbols.h"
#include "Zek/Core/ExecutionContext.h"

#include <algorithm>

namespace pglsl
{
using compilerText::text;

namespace
{
    constexpr int floatKeyword = 80;
    // Upper bound on the members made from one iChannelResolution declaration, whatever size the
    // custom code gives: [4] makes four members, [1000] makes 64.
    constexpr std::int32_t maxChannelResolutions = 64;

    // Follows the pointers from the type to its storage token and takes a gap on the way as not
    // uniform, so in the merge an unqualified global ends up among the struct variables and not
    // among the members.
    bool isUniform (const GLSLTypeSpecifier* type)
    {
        return type != nullptr && type->typeQualifier != nullptr && type->typeQualifier->storage != nullptr
            && type->typeQualifier->storage->token != nullptr && type->typeQualifier->storage->token->id == GLSLSymbols::uniformKeyword;
    }

    // Takes ownership of member. A specifier may have no list node yet, in which case the first
    // member creates it; later ones go at the end, which keeps the order of the calls.
    void appendMember (GLSLStructSpecifier& specifier, std::unique_ptr<GLSLExternalDeclaration> member)
    {
        if (specifier.members == nullptr)
            specifier.members = std::make_unique<GLSLStructDeclarationList> (std::move (member));
        else
            specifier.members->members.push_back (std::move (member));
    }
}

//==============================================================================
MergeCustomSourceCodeRewriter::MergeCustomSourceCodeRewriter (Compiler& code, Struct& s, const TerminalsMap& t)
    : customCode (code), owner (s), terminals (t)
{
}

// Only an integer constant subscript is renamed: iChannelResolution[2] becomes the single
// identifier iChannelResolution2, the name under which visitStructSpecifier declares the member. A
// subscript such as [i] goes to the plain rewriter.
void MergeCustomSourceCodeRewriter::visitPostfixExpression (GLSLPostfixExpression& node)
{
    auto* index = dynamic_cast<GLSLPrimaryExpression*> (node.index.get());
    if (node.fieldName == nullptr && index != nullptr && index->symbol == GLSLSymbols::intConstant
        && toGLSL (node.operand.get(), terminals) == "iChannelResolution")
    {
        const StringGenericToken name (GLSLSymbols::identifier, "iChannelResolution" + toGLSL (index, terminals));
        result = std::make_unique<GLSLPrimaryExpression> (&name);
        return;
    }
    Rewriter::visitPostfixExpression (node);
}

void MergeCustomSourceCodeRewriter::visitStructSpecifier (GLSLStructSpecifier& node)
{
    // The struct as the plain rewriter copies it, then the custom code's members.
    Rewriter::visitStructSpecifier (node);
    // Taken out of result at once, because the rewriteAs calls below run visitors that set result
    // themselves; the finished struct goes back in at the end.
    std::unique_ptr<GLSLStructSpecifier> copy (static_cast<GLSLStructSpecifier*> (result.release()));

    for (const auto& [type, variable] : customCode.globals.variables)
    {
        if (type == nullptr || variable == nullptr)
            continue;
        // The size can stand on the variable or on the type, as in vec3 iChannelResolution[4] and
        // vec3[4] iChannelResolution; the variable's size wins. If it isn't a plain constant,
        // sizeToken is null and the declaration is treated as an ordinary uniform.
        const auto* size = dynamic_cast<const GLSLPrimaryExpression*> (variable->arraySize != nullptr ? variable->arraySize.get() : type->arraySize.get());
        const auto* sizeToken = size != nullptr ? dynamic_cast<const ConstantToken*> (size->token.get()) : nullptr;
        if (isUniform (type) && variable->name != nullptr && variable->name->text == "iChannelResolution" && sizeToken != nullptr)
        {
            // Its constant subscripts became the names iChannelResolutionN: those are the members.
            const auto count = std::min<std::int32_t> (sizeToken->getIntegerValue(), maxChannelResolutions);
            // A count of 4 gives iChannelResolution0 to iChannelResolution3; zero or less gives no
            // member.
            for (std::int32_t k = 0; k < count; ++k)
                appendMember (*copy, std::make_unique<GLSLDeclarationList> (
                                         std::make_unique<GLSLTypeSpecifier> (type->typeName.get(), nullptr, false, nullptr),
                                         std::make_unique<GLSLVariable> ("iChannelResolution" + std::to_string (k), 0)));
        }
        else if (isUniform (type))
        {
            // Built from its parts instead of being rewritten whole, which leaves the uniform
            // qualifier behind while precision and array size come along. The variable is likewise
            // rebuilt without its initializer.
            auto memberType = std::make_unique<GLSLTypeSpecifier> (type->typeName.get(), rewriteAs<GLSLPrecisionQualifier> (type->precision.get()),
                                                                   type->isArray, rewriteAs<GLSLExpression> (type->arraySize.get()));
            auto memberVariable = std::make_unique<GLSLVariable> (variable->name.get(), variable->isArray,
                                                                  rewriteAs<GLSLExpression> (variable->arraySize.get()), nullptr,
                                                                  variable->semantic.get());
            appendMember (*copy, std::make_unique<GLSLDeclarationList> (std::move (memberType), std::move (memberVariable)));
        }
        else
        {
            auto globalType = rewriteAs<GLSLTypeSpecifier> (type);
            auto globalVariable = rewriteAs<GLSLVariable> (variable);
            if (globalType == nullptr || globalVariable == nullptr)
                continue;
            // declareVariable gets raw pointers to nodes that the unique_ptrs own. Moving those
            // into ownedNodes doesn't move the nodes, so the declared pointers hold as long as
            // owner keeps the list.
            owner.mergedGlobals.declareVariable (globalType.get(), globalVariable.get());
            owner.ownedNodes.push_back (std::move (globalType));
            owner.ownedNodes.push_back (std::move (globalVariable));
        }
    }

    // The function bodies pass through this rewriter too, so their constant iChannelResolution
    // subscripts change to the member names made above.
    for (auto* function : customCode.functions)
        if (auto rewritten = rewriteAs<GLSLFunctionDefinition> (function))
            appendMember (*copy, std::move (rewritten));

    result = std::move (copy);
}

//==============================================================================
StructRewriter::StructRewriter (Struct& s, const InstantiationKey& k, std::size_t number)
    : target (s), key (k), instanceNumber (number)
{
}

// Yields no node for a declaration list that this rewriter meets. The target's own members aren't
// lost by it, since buildMemberList creates them anew and copies their types and variables with a
// plain Rewriter.
void StructRewriter::visitDeclarationList (GLSLDeclarationList&)
{
    result.reset();
}

void StructRewriter::visitStructSpecifier (GLSLStructSpecifier& node)
{
    // The target is recognised by the text of its name, not by address. Another struct keeps its
    // name and has its members rewritten by this visitor.
    const bool isTarget = node.name != nullptr && target.specifier != nullptr && target.specifier->name != nullptr
                       && node.name->toString() == target.specifier->name->toString();
    std::string name = node.name != nullptr ? node.name->text : std::string();
    std::unique_ptr<GLSLStructDeclarationList> members;
    if (isTarget)
    {
        // For a struct Light the first instance keeps the name Light; with two already cached, the
        // new one is Light_2. MemberFunctionExtractor::isInstanceType depends on this form, as it
        // cuts at the last underscore to find the struct again.
        if (instanceNumber > 0)
            name += "_" + std::to_string (instanceNumber);
        members = buildMemberList();
    }
    else
        members = rewriteAs<GLSLStructDeclarationList> (node.members.get());

    const Token keyword (GLSLSymbols::structKeyword);
    const StringGenericToken nameToken (node.name != nullptr ? node.name->id : GLSLSymbols::identifier, name);
    auto copy = std::make_unique<GLSLStructSpecifier> (&keyword, &nameToken, std::move (members), nullptr);
    copy->typeQualifier = rewriteAs<GLSLTypeQualifier> (node.typeQualifier.get());
    copy->arraySize = rewriteAs<GLSLExpression> (node.arraySize.get());
    copy->precision = rewriteAs<GLSLPrecisionQualifier> (node.precision.get());
    copy->isArray = copy->arraySize != nullptr;
    result = std::move (copy);
}

// The key decides what becomes of a member: instances set its type, a literal leaves it out, and
// without either it is copied. With instances Spot and Sky_1 for an array member lights, the
// result is Spot lights_0 and Sky_1 lights_1.
std::unique_ptr<GLSLStructDeclarationList> StructRewriter::buildMemberList()
{
    auto list = std::make_unique<GLSLStructDeclarationList> (nullptr);
    Rewriter plainCopy;
    for (std::size_t i = 0; i < target.members.getNumVariables(); ++i)
    {
        auto [type, variable] = target.members.variables[i];
        const auto& name = target.members.getVariableName (i);
        const auto* instances = key.findInstances (name);
        if (instances == nullptr)
        {
            // A member with a literal needs no storage, because the extracted functions get the
            // value itself where they name the member.
            if (key.findLiteral (name).empty())
                list->members.push_back (std::make_unique<GLSLDeclarationList> (plainCopy.rewriteAs<GLSLTypeSpecifier> (type),
                                                                                plainCopy.rewriteAs<GLSLVariable> (variable)));
        }
        else if (variable != nullptr && variable->isArray)
        {
            // An empty list adds nothing, which checkTypeInlines permits for arrays. The numbered
            // names must match those that MemberFunctionExtractor::visitPostfixExpression writes
            // for constant subscripts.
            for (std::size_t k = 0; k < instances->size(); ++k)
            {
                const auto* element = (*instances)[k];
                list->members.push_back (std::make_unique<GLSLDeclarationList> (
                    std::make_unique<GLSLTypeSpecifier> (element != nullptr ? element->getName() : std::string()),
                    std::make_unique<GLSLVariable> (name + "_" + std::to_string (k), 0)));
            }
        }
        else if (! instances->empty())
        {
            const auto* first = instances->front();
            list->members.push_back (std::make_unique<GLSLDeclarationList> (
                std::make_unique<GLSLTypeSpecifier> (first != nullptr ? first->getName() : std::string()),
                plainCopy.rewriteAs<GLSLVariable> (variable)));
        }
    }
    return list;
}

//==============================================================================
bool Struct::checkTypeInlines (const InstantiationKey& key) const
{
    if (members.library == nullptr)
        return false;
    for (std::size_t i = 0; i < members.getNumVariables(); ++i)
    {
        // A type that the library doesn't know as a struct, or a struct that isn't an interface,
        // can be used as declared, so only interface members must have instances in the key. The
        // first one without ends the check.
        const auto* type = members.library->findStruct (members.getVariableTypeName (i));
        if (type == nullptr || ! type->isInterface())
            continue;
        const auto& member = members.getVariableName (i);
        const auto* instances = key.findInstances (member);
        // A single member needs its one instance; an empty entry would leave it out of the struct.
        if (instances == nullptr || (instances->empty() && ! members.isVariableArray (i)))
        {
            members.reportError ("Missing type inline for variable '" + text (name) + "::" + text (member) + "'");
            return false;
        }
    }
    return true;
}

// Leaves this struct as it is and returns a new one that owns its merged specifier. The result is
// null if the code doesn't compile, contains a refused struct declaration, or gives members that
// can't be declared.
std::unique_ptr<Struct> Struct::mergeCustomSourceCode (const std::string& sourceName, const std::string& sourceText)
{
    if (specifier == nullptr || members.library == nullptr)
        return nullptr;
    auto& library = *members.library;
    Compiler code (sourceName, sourceText);
    code.refusesStructDeclarations = true;
    if (! code.compile (library, false) || code.structDeclarationRefused)
        return nullptr;

    auto merged = std::make_unique<Struct>();
    merged->members.library = &library;
    merged->mergedGlobals.library = &library;
    merged->name = name;
    MergeCustomSourceCodeRewriter merging (code, *merged, library.getTerminals());
    merged->ownedSpecifier = merging.rewriteAs<GLSLStructSpecifier> (specifier);
    merged->specifier = merged->ownedSpecifier.get();
    merged->ownsSpecifier = true;
    merged->base = base;
    if (base != nullptr)
    {
        // Inherited variables and functions go in before declareMembers runs over the merged
        // specifier.
        merged->members.variables = base->members.variables;
        merged->functions = base->functions;
    }
    if (merged->specifier == nullptr || ! merged->declareMembers (merged->specifier->members.get()))
        return nullptr;
    return merged;
}

// The cache is searched by key alone, so isMain, stage and signature matter only when an instance
// is first made. The cache owns the instance; the caller gets a borrowed pointer, or null on
// failure.
InstantiatedStruct* Struct::instantiate (const InstantiationKey& key, bool isMain, int stage, const ShaderSignature& signature)
{
    auto cached = instances.find (key);
    if (cached != instances.end())
        return cached->second.get();
    if (members.library == nullptr)
        return nullptr;

    auto& library = *members.library;
    zek::ScopedExecutionSection section (library.getExecutionContext(), "Instantiate " + text (name));

    std::unique_ptr<Struct> merged;
    if (! key.customSourceCode.empty())
    {
        merged = mergeCustomSourceCode (name + " code", key.customSourceCode);
        if (merged == nullptr)
            return nullptr;
    }
    // With custom code the rewriting reads the merged copy, yet the new instance is created for
    // this struct and cached here. The copy is destroyed on return, while the instance stays.
    auto& target = merged != nullptr ? *merged : *this;
    if (! target.checkTypeInlines (key))
        return nullptr;

    // Numbered by this struct's cache, so that keys differing only in custom code still give
    // instances of different names.
    StructRewriter rewriter (target, key, instances.size());
    auto instanceSpecifier = rewriter.rewriteAs<GLSLStructSpecifier> (target.specifier);
    if (instanceSpecifier == nullptr)
        return nullptr;
    // Literals and empty instance lists can leave nothing to declare, and GLSL doesn't accept a
    // struct without members, so one placeholder goes in.
    if (instanceSpecifier->members == nullptr || instanceSpecifier->members->members.empty())
    {
        const Token floatType (floatKeyword);
        auto placeholder = std::make_unique<GLSLDeclarationList> (std::make_unique<GLSLTypeSpecifier> (&floatType, nullptr, false, nullptr),
                                                                  std::make_unique<GLSLVariable> ("_dummy_", 0));
        appendMember (*instanceSpecifier, std::move (placeholder));
    }

    auto instance = std::make_unique<InstantiatedStruct> (this, std::move (instanceSpecifier));
    {
        // The constructor already adds the merged globals to the instance's declarations. One
        // extractor serves the whole loop, since it carries their initializers along until it
        // reaches the body of pglslMain.
        MemberFunctionExtractor extractor (library, target, *instance, key, stage, signature.globals);
        ConstantFoldingRewriter folding;
        for (auto* function : target.functions)
        {
            auto extracted = extractor.rewrite (function);
            // Folding comes after extraction, when literals from the key have replaced member
            // names and so left constant expressions to fold.
            if (signature.constantFolding && extracted != nullptr)
                extracted = folding.rewrite (extracted.get());
            instance->functions.push_back (std::move (extracted));
        }
    }

    if (isMain)
    {
        // Stage 1 gets a geometry main as well as the stage main. Without a main function the
        // instance is dropped, but the null still enters the cache, so the same key gives null
        // again at once; the failures further up return before caching and are tried anew.
        if (auto* main = findMain())
        {
            if (stage == 1)
                generateGeometryStageMain (*instance, library, *main);
            generateStageMain (*instance, library, *main, stage, signature.geometry);
        }
        else
            instance.reset();
    }

    // Read before emplace takes the unique_ptr over, as instance is empty afterwards.
    auto* made = instance.get();
    instances.emplace (key, std::move (instance));
    return made;
}

} // namespace pglsl
