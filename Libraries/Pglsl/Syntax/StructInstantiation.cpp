/*
 * Gives struct instantiations their key order and prepares the pass that extracts a struct's
 * member functions. The rewriter's constructor fills the outermost scope in steps: the instance's
 * fields, the variables moved out as globals, the "globals" entry, then the key's array and name
 * arguments. Each moved variable also leaves a new declaration in the instance's globals. An
 * initializer that is not constant is only noted in pendingInitializers, as a pointer into the
 * definition's tree, so that tree must outlive the list.
 */
#include "Pglsl/Syntax/StructInstantiation.h"

#include <tuple>

namespace pglsl
{

bool InstanceKey::operator< (const InstanceKey& other) const
{
    // The tuples hold references, so no string or vector is copied. A later field decides only
    // when all earlier ones are equal: with the same struct name, a key with flag false sorts
    // before one with flag true, whatever their arguments.
    return std::tie (structName, flag, arrayArguments, nameArguments)
         < std::tie (other.structName, other.flag, other.arrayArguments, other.nameArguments);
}

StructDefinition::StructDefinition() = default;

StructDefinition::~StructDefinition()
{
    // Members are destroyed only after this body, so without the explicit clear the instances
    // would outlive the specifier deleted below.
    instances.clear();
    if (ownsStructSpecifier)
        delete structSpecifier;
}

int StructDefinition::findVariable (const std::string& variableName) const
{
    for (std::size_t i = 0; i < variables.size(); ++i)
    {
        // Either half of an entry may lack a node or a name; such entries are skipped but still
        // count in the index returned.
        const auto* variable = variables[i].second;
        if (variable != nullptr && variable->name != nullptr && variable->name->text == variableName)
            return static_cast<int> (i);
    }
    return -1;
}

StructInstance::StructInstance (StructDefinition* instanceDefinition, std::unique_ptr<GLSLStructSpecifier> specifier)
    : definition (instanceDefinition), structSpecifier (std::move (specifier))
{
}

StructInstance::~StructInstance() = default;

std::string StructInstance::getStructName() const
{
    return structSpecifier != nullptr && structSpecifier->name != nullptr ? structSpecifier->name->text : std::string();
}

std::string StructInstance::getGlobalVariableName (const std::string& variableName) const
{
    // A struct named "Blur_2" and the variable "radius" give "Blur_2_radius"; an instance without
    // a name gives "_radius".
    return getStructName() + "_" + variableName;
}

ExtractMemberFunctionRewriter::ExtractMemberFunctionRewriter (const TerminalsMap& terminalTable, StructDefinition& structDefinition,
                                                              StructInstance& structInstance, const InstanceKey& instanceKey,
                                                              int shaderStage, const StructDefinition* globalsDefinition)
    : ScopeAwareRewriter (terminalTable),
      definition (structDefinition),
      instance (structInstance),
      key (instanceKey),
      stage (shaderStage)
{
    auto& outermost = getOutermostScope();

    if (instance.structSpecifier != nullptr)
        declareFields (*instance.structSpecifier, outermost, terminals);

    // Constant initializers are rewritten by this pass inside the loop, before "globals" and the
    // key's arguments are entered below.
    for (const auto& [type, variable] : definition.globalVariables)
        if (type != nullptr && variable != nullptr)
            moveVariableOut (*type, *variable);

    if (globalsDefinition != nullptr)
        outermost["globals"].typeName = globalsDefinition->name;

    for (const auto& [name, elements] : key.arrayArguments)
    {
        // An argument counts only if it names a variable of the definition that is declared as an
        // array; others are passed over without an error.
        const int index = definition.findVariable (name);
        if (index < 0)
            continue;
        const auto& [type, variable] = definition.variables[static_cast<std::size_t> (index)];
        if (variable == nullptr || ! variable->isArray)
            continue;

        auto& info = outermost[name];
        // Arguments are owned by the definition's specifier, while moved variables are owned by
        // the instance's copy.
        info.owner = definition.structSpecifier;
        info.assignDeclaration (type, variable, terminals);
        info.hasInstanceLength = true;
        info.isArray = true;
        // The length comes from the key, not from the declaration: three elements give 3, and an
        // empty list gives 0 with hasInstanceLength still set.
        info.instanceLength = static_cast<std::int64_t> (elements.size());
    }

    // Only the first string of each pair is used here.
    for (const auto& nameArgument : key.nameArguments)
        outermost[nameArgument.first].owner = definition.structSpecifier;
}

void ExtractMemberFunctionRewriter::moveVariableOut (const GLSLTypeSpecifier& type, const GLSLVariable& variable)
{
    const GLSLStorageQualifier* storage = type.typeQualifier != nullptr ? type.typeQualifier->storage.get() : nullptr;
    // A missing type qualifier, storage qualifier or token yields -1, and the variable is then
    // handled as neither constant nor varying.
    const int storageSymbol = storage != nullptr && storage->token != nullptr ? storage->token->id : -1;
    const bool isConstant = storageSymbol == GLSLSymbols::constKeyword;
    const bool isStageVariable = storageSymbol == GLSLSymbols::varyingKeyword;
    const std::string variableName = variable.name != nullptr ? variable.name->text : std::string();

    auto& info = getOutermostScope()[variableName];
    info.owner = instance.structSpecifier.get();
    info.origin = isStageVariable ? 1 : 2;
    info.assignDeclaration (&type, &variable, terminals);

    // A varying keeps its plain name, with no instance prefix; other variables take the prefix,
    // which keeps the globals of differently named instances apart.
    const std::string globalName = isStageVariable ? variableName : instance.getGlobalVariableName (variableName);

    const StringGenericToken nameToken (variable.name != nullptr ? variable.name->id : GLSLSymbols::identifier, globalName);
    // The array size and the type go through a base Rewriter, not through this scope-aware pass;
    // only a constant initializer is rewritten by the pass itself.
    Rewriter plainCopy;
    auto global = std::make_unique<GLSLVariable> (&nameToken, variable.isArray,
                                                  plainCopy.rewriteAs<GLSLExpression> (variable.arraySize.get()),
                                                  isConstant ? rewriteAs<GLSLExpression> (variable.initializer.get()) : nullptr,
                                                  nullptr);

    if (variable.initializer != nullptr && ! isConstant)
        pendingInitializers.emplace_back (globalName, variable.initializer.get());

    auto globalType = plainCopy.rewriteAs<GLSLTypeSpecifier> (const_cast<GLSLTypeSpecifier*> (&type));
    if (isStageVariable && globalType != nullptr && globalType->typeQualifier != nullptr)
    {
        // The varying keyword is replaced in the copied type only: "in" when stage is 2, "out" for
        // any other value. The definition's own type node stays as it was, ready for the next
        // instance.
        const Token direction (stage == 2 ? GLSLSymbols::inKeyword : GLSLSymbols::outKeyword);
        const StringGenericToken keyword (direction.id, stage == 2 ? "in" : "out");
        globalType->typeQualifier->storage = std::make_unique<GLSLStorageQualifier> (&keyword, false);
    }

    // Read before the move below, which leaves global null. The list is then given its variable's
    // symbol explicitly.
    const int symbol = global->symbol;
    auto declaration = std::make_unique<GLSLDeclarationList> (std::move (globalType), std::move (global));
    declaration->symbol = symbol;
    instance.globals.push_back (std::move (declaration));
}

} // namespace pglsl
