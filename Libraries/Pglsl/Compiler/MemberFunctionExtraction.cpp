// Member-function extraction: the free GLSL functions of one struct instance.

#include "Pglsl/Compiler/MemberFunctionExtraction.h"

#include "Pglsl/Compiler/CompilerText.h"
#include "Pglsl/Compiler/ConstantFolding.h"
#include "Pglsl/Compiler/ExpressionTypes.h"
#include "Pglsl/Compiler/GLSLPrettyPrinter.h"
#include "Pglsl/Compiler/SourceLibrary.h"
#include "Pglsl/Syntax/GLSLSymbols.h"
#include "Zek/Core/ExecutionContext.h"

#include <cstdlib>

namespace pglsl
{
using compilerText::text;

namespace
{
    constexpr int fieldSelectionSymbol = 147;
    constexpr int falseKeyword = 76;
    constexpr int trueKeyword = 77;
    constexpr int literalIntegerSymbol = 0;
    constexpr int literalRealSymbol = 2;

    std::unique_ptr<GLSLPrimaryExpression> namedExpression (const std::string& name)
    {
        const StringGenericToken token (GLSLSymbols::identifier, name);
        return std::make_unique<GLSLPrimaryExpression> (&token);
    }

    // The intConstant symbol matters: visitPostfixExpression looks for it in a subscript, so an
    // index put in by unrollLoop is recognised as constant and lights[0] can become a member name.
    std::unique_ptr<GLSLPrimaryExpression> integerConstant (std::int64_t value)
    {
        const ConstantToken token (GLSLSymbols::intConstant, std::to_string (value), ConstantToken::integer, ConstantToken::decimal);
        return std::make_unique<GLSLPrimaryExpression> (&token);
    }

    std::unique_ptr<GLSLPostfixExpression> fieldOf (std::unique_ptr<GLSLExpression> operand, const std::string& field)
    {
        const StringGenericToken token (fieldSelectionSymbol, field);
        return std::make_unique<GLSLPostfixExpression> (std::move (operand), &token);
    }

    std::unique_ptr<GLSLFunctionCall> namedCall (const std::string& name)
    {
        const StringGenericToken token (GLSLSymbols::identifier, name);
        return std::make_unique<GLSLFunctionCall> (&token);
    }

    // Gives the name only for a bare identifier; a literal, a parenthesised expression or a null
    // pointer gives null. The returned pointer refers to the text inside the node, so it is good
    // only while that node lives.
    const std::string* identifierText (const GLSLExpression* expression)
    {
        auto* primary = dynamic_cast<const GLSLPrimaryExpression*> (expression);
        if (primary == nullptr || primary->subExpression != nullptr)
            return nullptr;
        auto* token = dynamic_cast<const StringGenericToken*> (primary->token.get());
        return token != nullptr && token->id == GLSLSymbols::identifier ? &token->text : nullptr;
    }

    // Returns the id of the storage qualifier's token, or -1 if a link on the way to it is
    // missing, so that callers can compare without checking the pointers.
    int storageSymbol (const GLSLTypeSpecifier* type)
    {
        if (type == nullptr || type->typeQualifier == nullptr || type->typeQualifier->storage == nullptr
            || type->typeQualifier->storage->token == nullptr)
            return -1;
        return type->typeQualifier->storage->token->id;
    }

    // Tests the half-open range from, to. An empty range passes, which is what lets
    // readRealLiteral accept a number with digits on one side of the dot only, such as 1. or .5.
    bool isDigits (const std::string& text, std::size_t from, std::size_t to)
    {
        for (auto i = from; i < to; ++i)
            if (text[i] < '0' || text[i] > '9')
                return false;
        return true;
    }
}

// Accepts decimal digits after an optional single minus; a plus sign, a space, a hexadecimal
// prefix or a dot makes it return false and leave value alone. A leading zero has no special
// meaning here: 010 is 10, whereas the loop start in visitForStatement is read as 8.
bool readIntegerLiteral (const std::string& text, std::int32_t& value)
{
    const std::size_t start = ! text.empty() && text[0] == '-' ? 1 : 0;
    if (! isDigits (text, start, text.size()))
        return false;
    const auto wide = std::strtoll (text.c_str(), nullptr, 10);
    value = static_cast<std::int32_t> (wide);
    return true;
}

bool readRealLiteral (const std::string& text, float& value)
{
    // The sign is taken off and the rest read by the same function, so -1.5 is read as 1.5 and
    // then negated. If the rest fails, value stays untouched.
    if (! text.empty() && text[0] == '-')
    {
        if (! readRealLiteral (text.substr (1), value))
            return false;
        value = -value;
        return true;
    }
    // The dot is required, which keeps integers out. An exponent or a suffix fails the digit test,
    // so 1e3 and 1.0f are both refused.
    const auto dot = text.find ('.');
    if (dot == std::string::npos || ! isDigits (text, 0, dot) || ! isDigits (text, dot + 1, text.size()))
        return false;
    value = std::strtof (text.c_str(), nullptr);
    return true;
}

// Turns the text of a key literal into an expression by trying the truth values, then an integer,
// then a real number. Other text gives null, and visitPrimaryExpression reports it as an error.
std::unique_ptr<GLSLExpression> makeLiteralExpression (const std::string& text)
{
    if (text == "true" || text == "false")
    {
        const Token keyword (text == "true" ? trueKeyword : falseKeyword);
        return std::make_unique<GLSLPrimaryExpression> (&keyword);
    }

    std::unique_ptr<GLSLExpression> literal;
    bool negative = false;
    std::int32_t integer = 0;
    float real = 0.0f;
    if (readIntegerLiteral (text, integer))
    {
        const ConstantToken token (literalIntegerSymbol, std::to_string (integer), ConstantToken::integer, ConstantToken::decimal);
        literal = std::make_unique<GLSLPrimaryExpression> (&token);
        negative = integer < 0;
    }
    else if (readRealLiteral (text, real))
    {
        const ConstantToken token (literalRealSymbol, static_cast<double> (real));
        literal = std::make_unique<GLSLPrimaryExpression> (&token);
        negative = real < 0.0f;
    }
    else
        return nullptr;

    // A negative number is wrapped in a primary expression, that is, in parentheses. For the
    // literal -3, a - count then becomes a - (-3), where the bare text could put two minus signs
    // side by side and form a decrement.
    if (negative)
        return std::make_unique<GLSLPrimaryExpression> (std::move (literal));
    return literal;
}

// Matches on the token's text alone, without regard to scopes. The stored expression stays in the
// map and is rewritten afresh for each use, so one entry can serve many places. As this same
// visitor does that rewriting, a replacement that contained its own name would never come to an
// end.
void InlineRewriter::visitPrimaryExpression (GLSLPrimaryExpression& node)
{
    if (auto* token = dynamic_cast<const StringGenericToken*> (node.token.get()))
    {
        auto found = replacements.find (token->text);
        if (found != replacements.end() && found->second != nullptr)
        {
            result = rewrite (found->second.get());
            return;
        }
    }
    Rewriter::visitPrimaryExpression (node);
}

// Copies the body once for each k from start up to, but not including, end, with the variable's
// name replaced by the number. For start 0 and end 2, sum += w[i]; gives sum += w[0]; sum +=
// w[1];. If start isn't below end the list is empty.
std::unique_ptr<GLSLStatementList> unrollLoop (GLSLStatement* body, const std::string& variableName, int start, int end)
{
    auto list = std::make_unique<GLSLStatementList>();
    for (int k = start; k < end; ++k)
    {
        InlineRewriter copier;
        copier.replacements[variableName] = integerConstant (k);
        list->statements.push_back (copier.rewriteAs<GLSLStatement> (body));
    }
    return list;
}

//==============================================================================
MemberFunctionExtractor::MemberFunctionExtractor (SourceLibrary& l, Struct& s, InstantiatedStruct& i, const InstantiationKey& k,
                                                  int shaderStage, const Struct* globals)
    : ScopeAwareRewriter (l.getTerminals()), library (l), owner (s), instance (i), key (k), stage (shaderStage)
{
    // The outermost scope is filled in a fixed order: fields of the instance, variables from
    // custom code, array members with instances, then members with literals. The last two groups
    // reset an entry that is already there, so for a name found twice the later group decides.
    auto& bottom = getOutermostScope();
    if (instance.specifier != nullptr)
        declareFields (*instance.specifier, bottom, terminals);

    // Struct variables that merged custom code brought: varyings keep their name as stage
    // variables, the others become globals named after the instance.
    Rewriter plainCopy;
    for (const auto& [type, variable] : owner.mergedGlobals.variables)
    {
        if (type == nullptr || variable == nullptr || variable->name == nullptr)
            continue;
        const auto storage = storageSymbol (type);
        const bool varying = storage == GLSLSymbols::varyingKeyword;
        const bool constant = storage == GLSLSymbols::constKeyword;
        const auto& name = variable->name->text;

        // The instance's specifier as owner sends the name to the second branch of
        // visitPrimaryExpression, and origin picks the spelling there: 1 keeps the bare name, 2
        // puts the instance's name in front.
        auto& entry = bottom[name];
        entry.owner = instance.specifier.get();
        entry.assignDeclaration (type, variable, terminals);
        entry.origin = varying ? 1 : 2;

        // In an instance Light_1, a plain variable t becomes the global Light_1_t, so two
        // instances can each have their own. visitPrimaryExpression must build the same name.
        const auto globalName = varying ? name : instance.getName() + "_" + name;
        auto globalType = plainCopy.rewriteAs<GLSLTypeSpecifier> (type);
        if (varying && globalType != nullptr && globalType->typeQualifier != nullptr)
        {
            // The varying keyword is replaced by a direction: varying vec2 uv becomes in vec2 uv
            // for stage 2 and out vec2 uv for the others.
            const Token direction (stage == 2 ? GLSLSymbols::inKeyword : GLSLSymbols::outKeyword);
            globalType->typeQualifier->storage = std::make_unique<GLSLStorageQualifier> (&direction, false);
        }
        const StringGenericToken globalToken (GLSLSymbols::identifier, globalName);
        auto global = std::make_unique<GLSLVariable> (&globalToken, variable->isArray, plainCopy.rewriteAs<GLSLExpression> (variable->arraySize.get()),
                                                      constant ? plainCopy.rewriteAs<GLSLExpression> (variable->initializer.get()) : nullptr,
                                                      nullptr);
        // Only a constant keeps its initializer in the declaration. Another one may name struct
        // members, which are reached through the parameter _this_ and so only inside a function;
        // it waits for visitStatementList to assign it in pglslMain. The pointer is borrowed from
        // owner's nodes, which must outlive this extractor.
        if (variable->initializer != nullptr && ! constant)
            pendingInitializations.emplace_back (globalName, variable->initializer.get());
        instance.declarations.push_back (std::make_unique<GLSLDeclarationList> (std::move (globalType), std::move (global)));
    }

    // Gives the name globals a struct type, so that typeOf has an entry to work with when a
    // function uses it.
    if (globals != nullptr)
        bottom["globals"].typeName = globals->name;

    // The instance's specifier has lights_0, lights_1 and so on, but no lights, so the array name
    // gets an entry of its own here. Its instanceLength is the number of instances in the key and
    // serves .length, constant subscripts and loop unrolling.
    for (const auto& [member, instances] : key.inlines)
    {
        const int index = owner.members.findVariable (member);
        if (index < 0 || ! owner.members.isVariableArray ((std::size_t) index))
            continue;
        auto& entry = bottom[member];
        entry = VariableInfo();
        entry.owner = owner.specifier;
        entry.assignDeclaration (owner.members.variables[(std::size_t) index].first, owner.members.variables[(std::size_t) index].second, terminals);
        entry.hasInstanceLength = true;
        entry.isArray = true;
        entry.instanceLength = (std::int64_t) instances.size();
    }

    // A member with a literal is missing from the instance's specifier. Its entry has the original
    // specifier as owner, which is how visitPrimaryExpression knows that it must put the value in
    // place of the name.
    for (const auto& literal : key.literals)
    {
        auto& entry = bottom[literal.first];
        entry = VariableInfo();
        entry.owner = owner.specifier;
    }
}

std::string MemberFunctionExtractor::textOf (GLSLNode* node) const { return toGLSL (node, terminals); }

const VariableType* MemberFunctionExtractor::typeOf (GLSLExpression& expression)
{
    ComputeTypeVisitor types (library, getInnermostScope());
    expression.accept (types);
    return types.getResult();
}

// Null for anything but a bare identifier and for a name that no scope holds, so callers need only
// one test.
const VariableInfo* MemberFunctionExtractor::entryOfIdentifier (const GLSLExpression* expression) const
{
    const auto* name = identifierText (expression);
    return name != nullptr ? findName (*name) : nullptr;
}

bool MemberFunctionExtractor::isInstanceType (const VariableType& type) const
{
    // Methods exist on struct values only; .length() of a vector or an array is GLSL's own.
    if (type.isArray || type.typeName.empty())
        return false;
    if (library.findStruct (type.typeName) != nullptr)
        return true;
    // Instances after the first have a number behind the struct's name: Light_2 is cut to Light
    // and found. The cut is at the last underscore, so a struct called Area_Light still works as
    // Area_Light_2; the full name is tried first for those without a number.
    const auto underscore = type.typeName.rfind ('_');
    return underscore != std::string::npos && library.findStruct (type.typeName.substr (0, underscore)) != nullptr;
}

void MemberFunctionExtractor::visitFunctionDefinition (GLSLFunctionDefinition& node)
{
    const bool geometryMain = stage == 1 && node.prototype != nullptr && node.prototype->name != nullptr
                           && node.prototype->name->text == "pglslMain";
    if (geometryMain)
    {
        auto* parameter = node.prototype->parameters.empty() ? nullptr : node.prototype->parameters.front().get();
        const auto* typeToken = parameter != nullptr && parameter->type != nullptr
                                  ? dynamic_cast<const GenericToken*> (parameter->type->typeName.get()) : nullptr;
        // The geometry input must be a named first parameter of a struct type. If it isn't, the
        // error is reported and the function is still rewritten, but inputName stays empty, which
        // turns off the input handling in visitPostfixExpression.
        if (typeToken == nullptr || parameter->variable == nullptr || parameter->variable->name == nullptr
            || library.findStruct (typeToken->text) == nullptr)
        {
            library.getExecutionContext().error ("Invalid geometry input in " + text (owner.name) + "::pglslMain()");
        }
        else
        {
            // These two must be set before the body is visited, as visitPostfixExpression uses
            // them to turn accesses to the input into vargs_ arrays.
            inputName = parameter->variable->name->text;
            inputTypeName = typeToken->text;
            enterName (inputName, node.prototype.get(), parameter->type.get(), parameter->variable.get());
            getInnermostScope()[inputName].isArray = true;
        }
    }

    ScopeAwareRewriter::visitFunctionDefinition (node);

    // The extractor goes on to the struct's other functions, where the same name may mean
    // something else, so the input is forgotten once this one is done.
    if (! inputName.empty())
    {
        getInnermostScope().erase (inputName);
        inputName.clear();
        inputTypeName.clear();
    }
}

// Besides writing the new signature, this sets enteringMain, which the next visitStatementList
// reads. It therefore relies on the prototype being visited before the body, and clears the flag
// for functions other than pglslMain.
void MemberFunctionExtractor::visitFunctionPrototype (GLSLFunctionPrototype& node)
{
    const std::string name = node.name != nullptr ? node.name->text : std::string();
    const bool isMain = name == "pglslMain";
    enteringMain = isMain;

    std::unique_ptr<GLSLTypeSpecifier> returnType;
    if (isMain && stage == 1)
    {
        const Token voidKeyword (78);
        returnType = std::make_unique<GLSLTypeSpecifier> (&voidKeyword, nullptr, false, nullptr);
    }
    else
        returnType = rewriteAs<GLSLTypeSpecifier> (node.returnType.get());

    // The method shade of the instance Light_1 becomes the free function Light_1_shade;
    // visitFunctionCall puts the names of its calls together in the same way.
    const StringGenericToken newName (GLSLSymbols::identifier, instance.getName() + "_" + name);
    auto copy = std::make_unique<GLSLFunctionPrototype> (&newName, std::move (returnType));

    // A parameter list written as (void) prints as this text, trailing space included. It has to
    // go, because _this_ is added below and GLSL allows void only as the sole entry.
    const bool voidList = node.parameters.size() == 1 && textOf (node.parameters.front().get()) == "void ";
    if (! voidList)
        rewriteList (copy->parameters, node.parameters);
    // The array input of the geometry main isn't passed as an argument, since the body reads the
    // vargs_ arrays instead. This must come before _this_ is inserted, because it examines the
    // front of the list.
    if (isMain && stage == 1 && ! copy->parameters.empty() && copy->parameters.front() != nullptr
        && copy->parameters.front()->variable != nullptr && copy->parameters.front()->variable->isArray)
        copy->parameters.erase (copy->parameters.begin());

    // The struct value goes in front of the other parameters, in the position where
    // visitFunctionCall puts the receiver or _this_.
    copy->parameters.insert (copy->parameters.begin(),
                             std::make_unique<GLSLParameter> (std::make_unique<GLSLTypeSpecifier> (instance.getName()), nullptr, true,
                                                              std::make_unique<GLSLVariable> ("_this_", 0)));
    result = std::move (copy);
}

void MemberFunctionExtractor::visitStatementList (GLSLStatementList& node)
{
    auto copy = std::make_unique<GLSLStatementList>();
    if (enteringMain)
    {
        // Cleared before anything is rewritten, so that only the outermost block of pglslMain gets
        // the assignments and the blocks nested in it don't.
        enteringMain = false;
        // Writes one assignment per postponed initializer, ahead of the body and in declaration
        // order, so a variable can use one declared before it. Rewriting the value here, and not
        // in the constructor, puts member names in their _this_ form within a function that has
        // that parameter.
        for (const auto& [name, initializer] : pendingInitializations)
        {
            const Token assign (34);
            auto value = rewriteAs<GLSLExpression> (const_cast<GLSLExpression*> (initializer));
            copy->statements.push_back (std::make_unique<GLSLExpressionStatement> (
                std::make_unique<GLSLAssignmentExpression> (&assign, namedExpression (name), std::move (value))));
        }
        pendingInitializations.clear();
    }
    for (const auto& statement : node.statements)
        copy->statements.push_back (rewriteAs<GLSLStatement> (statement.get()));
    result = std::move (copy);
}

void MemberFunctionExtractor::visitFunctionCall (GLSLFunctionCall& node)
{
    if (node.callee == nullptr)
    {
        Rewriter::visitFunctionCall (node);
        return;
    }
    const auto& callee = node.callee->text;

    if (node.receiver != nullptr)
    {
        // The receiver is typed from the source node, before it is rewritten. For a light of type
        // Light_1, light.shade (p) becomes Light_1_shade (light, p), with a member light itself
        // rewritten to _this_.light. A receiver that isn't a struct value falls through to the
        // plain rewriter.
        const auto* type = typeOf (*node.receiver);
        if (type != nullptr && isInstanceType (*type))
        {
            auto copy = namedCall (type->typeName + "_" + callee);
            copy->arguments.push_back (rewriteAs<GLSLExpression> (node.receiver.get()));
            for (const auto& argument : node.arguments)
                copy->arguments.push_back (rewriteAs<GLSLExpression> (argument.get()));
            result = std::move (copy);
            return;
        }
    }
    else if (owner.findFunction (callee) >= 0)
    {
        // A call without a receiver to one of the struct's own functions passes the current _this_
        // on. Functions merged from custom code count as well, since they were added to the struct
        // as members.
        auto copy = namedCall (instance.getName() + "_" + callee);
        copy->arguments.push_back (namedExpression ("_this_"));
        for (const auto& argument : node.arguments)
            copy->arguments.push_back (rewriteAs<GLSLExpression> (argument.get()));
        result = std::move (copy);
        return;
    }

    // Reached only if the struct has no function called mul. The operands change places, which
    // matters because matrix products don't commute, and each is parenthesised to keep it whole:
    // mul (a + b, m) becomes ((m) * (a + b)).
    if (callee == "mul" && node.arguments.size() == 2)
    {
        auto a = std::make_unique<GLSLPrimaryExpression> (rewriteAs<GLSLExpression> (node.arguments[0].get()));
        auto b = std::make_unique<GLSLPrimaryExpression> (rewriteAs<GLSLExpression> (node.arguments[1].get()));
        const GenericToken times ('*', "*");
        result = std::make_unique<GLSLPrimaryExpression> (std::make_unique<GLSLBinaryExpression> (&times, std::move (b), std::move (a)));
        return;
    }
    Rewriter::visitFunctionCall (node);
}

void MemberFunctionExtractor::visitPostfixExpression (GLSLPostfixExpression& node)
{
    Rewriter plainCopy;
    if (node.fieldName != nullptr)
    {
        const auto& field = node.fieldName->text;
        // The array no longer exists in the instance's struct, so its length is written as a
        // number: with three instances, lights.length becomes 3.
        if (field == "length")
            if (const auto* entry = entryOfIdentifier (node.operand.get()); entry != nullptr && entry->hasInstanceLength && entry->isArray)
            {
                result = integerConstant (entry->instanceLength);
                return;
            }
        // Handles a field of one input vertex, so v[i].pos becomes vargs_pos[i]. It acts on the
        // outer node, before the subscript inside it could be visited and turned into a whole
        // struct by the branch below.
        if (! inputName.empty())
            if (auto* subscript = dynamic_cast<GLSLPostfixExpression*> (node.operand.get());
                subscript != nullptr && subscript->index != nullptr && subscript->fieldName == nullptr)
                if (const auto* name = identifierText (subscript->operand.get()); name != nullptr && *name == inputName)
                {
                    result = std::make_unique<GLSLPostfixExpression> (namedExpression ("vargs_" + field),
                                                                      plainCopy.rewriteAs<GLSLExpression> (subscript->index.get()));
                    return;
                }
    }
    else if (node.index != nullptr)
    {
        if (const auto* name = identifierText (node.operand.get()); name != nullptr && ! inputName.empty() && *name == inputName)
        {
            // A whole input element, v[i], is put together again from the separate arrays, as in
            // Vertex (vargs_pos[i], vargs_uv[i]). A GLSL struct constructor takes its arguments in
            // field order, which is why the loop follows the order of the members.
            auto construction = namedCall (inputTypeName);
            if (auto* input = library.findStruct (inputTypeName))
                for (std::size_t i = 0; i < input->members.getNumVariables(); ++i)
                    construction->arguments.push_back (std::make_unique<GLSLPostfixExpression> (
                        namedExpression ("vargs_" + input->members.getVariableName (i)), plainCopy.rewriteAs<GLSLExpression> (node.index.get())));
            result = std::move (construction);
            return;
        }
        auto* index = dynamic_cast<GLSLPrimaryExpression*> (node.index.get());
        // A constant subscript of a split array names its member: lights[1] becomes
        // _this_.lights_1, as declared by StructRewriter::buildMemberList. Ordinary arrays lack
        // hasInstanceLength and keep their subscript.
        if (index != nullptr && index->symbol == GLSLSymbols::intConstant)
            if (const auto* entry = entryOfIdentifier (node.operand.get()); entry != nullptr && entry->hasInstanceLength && entry->isArray)
            {
                result = fieldOf (namedExpression ("_this_"), textOf (node.operand.get()) + "_" + textOf (index));
                return;
            }
    }
    Rewriter::visitPostfixExpression (node);
}

void MemberFunctionExtractor::visitPrimaryExpression (GLSLPrimaryExpression& node)
{
    const auto* name = identifierText (&node);
    if (name == nullptr)
    {
        Rewriter::visitPrimaryExpression (node);
        return;
    }
    // The owner of the name's type decides its form: the original specifier means a possible
    // literal, the instance's specifier a field or a merged variable, and another owner leaves the
    // name as it is. A local variable found in an inner scope thus hides a member of the same
    // name.
    const auto* type = typeOf (node);
    if (type != nullptr && type->owner != nullptr && type->owner == owner.specifier)
    {
        const auto literal = key.findLiteral (*name);
        if (! literal.empty())
        {
            // With the literal 4 for count, each use of count in a body becomes 4. A text that
            // makeLiteralExpression can't read is reported, and the name is then copied as it
            // stands.
            if (auto expression = makeLiteralExpression (literal))
            {
                result = std::move (expression);
                return;
            }
            library.getExecutionContext().error ("Invalid value '" + text (literal) + "' for " + text (owner.name) + "::" + text (*name));
        }
    }
    else if (type != nullptr && type->owner != nullptr && type->owner == instance.specifier.get())
    {
        // In an instance Light_1, origin 0 gives the field _this_.name, 1 a stage variable under
        // its bare name, and 2 the global Light_1_name.
        if (type->origin == 0)
            result = fieldOf (namedExpression ("_this_"), *name);
        else if (type->origin == 1)
            result = namedExpression (*name);
        else
            result = namedExpression (instance.getName() + "_" + *name);
        return;
    }
    Rewriter::visitPrimaryExpression (node);
}

void MemberFunctionExtractor::visitForStatement (GLSLForStatement& node)
{
    auto* declaration = dynamic_cast<GLSLDeclarationStatement*> (node.init.get());
    auto* list = declaration != nullptr ? dynamic_cast<GLSLDeclarationList*> (declaration->declaration.get()) : nullptr;
    auto* condition = node.condition != nullptr ? dynamic_cast<GLSLBinaryExpression*> (node.condition->expression.get()) : nullptr;
    // Only one form of loop can be unrolled: for (int i = 0; i < lights.length; ++i), with a
    // single int variable, a constant start and a split array as bound. i++ or another comparison
    // leaves it to the ordinary loop visitor.
    if (list != nullptr && list->variables.size() == 1 && list->variables[0] != nullptr && list->variables[0]->name != nullptr
        && textOf (list->type.get()) == "int" && condition != nullptr && getTokenText (condition->token.get(), terminals) == "<"
        && node.increment != nullptr)
    {
        const auto& variable = *list->variables[0];
        const auto& loopName = variable.name->text;
        auto* initializer = dynamic_cast<GLSLPrimaryExpression*> (variable.initializer.get());
        auto* start = initializer != nullptr ? dynamic_cast<const ConstantToken*> (initializer->token.get()) : nullptr;
        auto* bound = dynamic_cast<GLSLPostfixExpression*> (condition->right.get());
        // From here on, list is the entry of the array that bounds the loop and hides the
        // declaration list of the same name. It stays null if the bound isn't the length of a
        // named variable.
        const VariableInfo* list = nullptr;
        if (bound != nullptr && bound->fieldName != nullptr && bound->fieldName->text == "length")
            list = entryOfIdentifier (bound->operand.get());
        // The start is read as GLSL reads it (010 is 8, 0x1 is 1); a literal it cannot read keeps the loop.
        std::int32_t first = 0;
        if (start != nullptr && start->valueType == ConstantToken::integer && readGLSLIntegerLiteral (start->text, first)
            && list != nullptr && list->hasInstanceLength && list->isArray && textOf (condition->left.get()) == loopName
            && textOf (node.increment.get()) == "++" + loopName)
        {
            const auto end = list->instanceLength;
            // The difference is taken in 64 bits. A start at or beyond the length gives zero or
            // less, so the loop is replaced by an empty block; more copies than the limit keep it
            // as a loop.
            if (end - first <= maxUnrolledCopies)
            {
                // Unrolling is needed because the elements are separate members that can differ in
                // type, so no variable can index them. unrollLoop first turns lights[i] into
                // lights[0], lights[1] and so on; visiting the new block with this rewriter then
                // makes these _this_.lights_0 and _this_.lights_1.
                GLSLCompoundStatement block (unrollLoop (node.body.get(), loopName, first, (int) end), true);
                Rewriter::visitCompoundStatement (block);
                return;
            }
        }
    }
    ScopeAwareRewriter::visitForStatement (node);
}

} // namespace pglsl
