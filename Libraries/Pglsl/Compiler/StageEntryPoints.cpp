/*
 * Builds syntax-tree nodes for the entry points of the shader stages: the stage object uniform,
 * the in and out variables, main, and the emitVertex helper of the geometry stage.
 * generateStageMain declares the uniform, then the inputs, then the outputs, and assembles main
 * last from the small glue functions; generateGeometryStageMain needs only the struct that the
 * definition returns. Both append to the InstantiatedStruct they are given, so an early return
 * leaves in place whatever was appended before it. The stages are linked by name alone: what one
 * stage writes under a prefix, the next reads under the same prefix.
 */
#include "Pglsl/Compiler/StageEntryPoints.h"

#include "Pglsl/Compiler/CompilerText.h"
#include "Pglsl/Compiler/GLSLPrettyPrinter.h"
#include "Pglsl/Compiler/SourceLibrary.h"
#include "Pglsl/Syntax/GLSLSymbols.h"
#include "Pglsl/Syntax/Rewriter.h"
#include "Zek/Core/ExecutionContext.h"

namespace pglsl
{
using compilerText::text;
namespace
{

// These token codes are plain numbers used in the same way as the GLSLSymbols constants, so a
// renumbering of the symbols has to be carried over here by hand.
constexpr int flatKeyword = 56;
constexpr int voidKeyword = 78;
constexpr int assignOperator = 34;

// Indexed by stage. The name serves both as the uniform's name and as the first argument of the
// call in main, so both uses must take it from here.
const char* const stageObjectNames[] = { "vertexShader", "geometryShader", "fragmentShader" };

// Vertex inputs have no prefix, so the attributes keep the struct's own member names. Any stage
// other than 0 and 1 is treated as the fragment stage.
std::string inputPrefix (int stage) { return stage == 0 ? "" : (stage == 1 ? "vargs_" : "var_"); }

// Has to mirror inputPrefix. With a geometry stage, a vertex member uv leaves as vargs_uv, is read
// as vargs_uv and leaves again as var_uv for the fragment stage; without one, the vertex stage
// writes var_uv directly.
std::string outputPrefix (int stage, bool geometry)
{
    if (stage == 0)
        return geometry ? "vargs_" : "var_";
    return stage == 1 ? "var_" : "";
}

/** Flat on both sides of every stage boundary: vertex outputs, geometry inputs and outputs,
    fragment inputs. */
bool isFlatDirection (int stage, bool isInput)
{
    // Vertex inputs and fragment outputs are left out because GLSL allows no interpolation
    // qualifier on them.
    return stage == 1 || (stage == 0 && ! isInput) || (stage == 2 && isInput);
}

/** GLSL interpolates only floating-point values: an integer scalar or vector, or a struct holding one at
    any depth (arrays of them included, their element type being named), must be flat where it enters the
    fragment stage, and, to match, wherever it crosses a stage boundary. */
bool holdsInteger (const SourceLibrary& library, const std::string& typeName, int depth)
{
    static const char* const integerTypes[] = { "int", "ivec2", "ivec3", "ivec4", "uint", "uvec2", "uvec3", "uvec4" };
    for (const char* integer : integerTypes)
        if (typeName == integer)
            return true;

    constexpr int maxStructDepth = 64;  // a struct cannot hold itself, but a library is read as it comes
    // Past the depth limit the lookup is skipped and the type counts as holding no integer, which
    // ends the recursion even if structs name each other in a circle.
    const auto* type = depth < maxStructDepth ? library.findStruct (typeName) : nullptr;
    if (type == nullptr)
        return false;
    // For a struct A with a member of struct B, which has an ivec2, the calls go A at depth 0, B
    // at depth 1 and ivec2 at depth 2, where the name matches and true travels back up.
    for (std::size_t i = 0; i < type->members.getNumVariables(); ++i)
        if (holdsInteger (library, type->members.getVariableTypeName (i), depth + 1))
            return true;
    return false;
}

std::unique_ptr<StringGenericToken> identifierToken (const std::string& name)
{
    return std::make_unique<StringGenericToken> (GLSLSymbols::identifier, name);
}

std::unique_ptr<GLSLPrimaryExpression> glueIdentifier (const std::string& name)
{
    // The token is freed when this function returns, so the node built from it must not keep the
    // pointer. The same holds in glueCall.
    auto token = identifierToken (name);
    return std::make_unique<GLSLPrimaryExpression> (token.get());
}

std::unique_ptr<GLSLFunctionCall> glueCall (const std::string& name)
{
    auto token = identifierToken (name);
    return std::make_unique<GLSLFunctionCall> (token.get());
}

// Builds the statement "target = source;". A source such as res.uv goes in as the text of a single
// identifier, so a pass over the tree sees one name there and not a member access on res.
std::unique_ptr<GLSLStatement> glueAssignment (const std::string& target, const std::string& source)
{
    const Token op (assignOperator);
    return std::make_unique<GLSLExpressionStatement> (
        std::make_unique<GLSLAssignmentExpression> (&op, glueIdentifier (target), glueIdentifier (source)));
}

std::unique_ptr<GLSLTypeSpecifier> voidType()
{
    const Token keyword (voidKeyword);
    return std::make_unique<GLSLTypeSpecifier> (&keyword, nullptr, false, nullptr);
}

void glueError (SourceLibrary& library, const juce::String& message) { library.getExecutionContext().error (message); }

// The index must not be negative, since the cast would turn -1 into a huge position; callers
// return first when findPositionMember finds nothing.
std::string positionTypeName (const Struct& type, int positionIndex)
{
    return type.members.getVariableTypeName ((std::size_t) positionIndex);
}

} // namespace

// For the variable res, a vec3 gives vec4(res.position.xyz, 1.0) and any other type gives
// res.position unchanged. With w at 1.0 the perspective division leaves x, y and z as they are.
std::string generatePositionConversion (const std::string& positionTypeName, const std::string& variable)
{
    if (positionTypeName == "vec3")
        return "vec4(" + variable + ".position.xyz, 1.0)";
    return variable + ".position";
}

// Works on copies of the struct's members, in member order. For the prefix var_, a member vec2 uv
// read by the fragment stage becomes an in variable var_uv of type vec2. Nothing is appended when
// the struct is not found.
Struct* declareStageInterface (InstantiatedStruct& instance, SourceLibrary& library, const std::string& structName,
                               int stage, bool isInput, const std::string& prefix, bool array)
{
    auto* type = library.findStruct (structName);
    if (type == nullptr)
    {
        glueError (library, "Could not find struct " + text (structName));
        return nullptr;
    }

    // The originals belong to the struct, which other stages may read too; renaming or
    // requalifying them directly would change the struct itself.
    Rewriter copier;
    for (std::size_t i = 0; i < type->members.getNumVariables(); ++i)
    {
        const auto& [memberType, memberVariable] = type->members.variables[i];
        auto typeCopy = copier.rewriteAs<GLSLTypeSpecifier> (memberType);
        auto variableCopy = copier.rewriteAs<GLSLVariable> (memberVariable);
        // A member whose copy comes back null gets no declaration, and no message is given.
        if (typeCopy == nullptr || variableCopy == nullptr)
            continue;
        if (! prefix.empty())
            variableCopy->name = identifierToken (prefix + type->members.getVariableName (i));

        const Token storageKeyword (isInput ? GLSLSymbols::inKeyword : GLSLSymbols::outKeyword);
        std::unique_ptr<GLSLInterpolationQualifier> interpolation;
        if (isFlatDirection (stage, isInput) && holdsInteger (library, type->members.getVariableTypeName (i), 0))
        {
            const Token flat (flatKeyword);
            interpolation = std::make_unique<GLSLInterpolationQualifier> (&flat);
        }
        // Takes the place of any qualifier that the copied type brought along, so storage and
        // interpolation depend only on the stage and direction.
        typeCopy->typeQualifier = std::make_unique<GLSLTypeQualifier> (
            std::make_unique<GLSLStorageQualifier> (&storageKeyword, false), std::move (interpolation), nullptr, false);
        // The caller asks for an array only for geometry inputs. It has no size, because GLSL
        // derives the size from the input primitive, for example 3 for triangles.
        typeCopy->isArray = array;
        typeCopy->arraySize.reset();

        instance.declarations.push_back (std::make_unique<GLSLDeclarationList> (std::move (typeCopy), std::move (variableCopy)));
    }
    return type;
}

// Expects a definition with a prototype, whose return type names the vertex struct. Every member
// is copied, position included, so the fragment stage can read var_position as well.
void generateGeometryStageMain (InstantiatedStruct& instance, SourceLibrary& library, const GLSLFunctionDefinition& definition)
{
    const auto& terminals = library.getTerminals();
    const auto vertexTypeName = toGLSL (definition.prototype->returnType.get(), terminals);
    auto* vertexType = library.findStruct (vertexTypeName);
    if (vertexType == nullptr)
    {
        glueError (library, "Could not find struct " + text (vertexTypeName));
        return;
    }
    const int position = vertexType->findPositionMember();
    // findPositionMember has already reported the missing or badly typed member.
    if (position < 0)
        return;

    auto statements = std::make_unique<GLSLStatementList>();
    for (std::size_t i = 0; i < vertexType->members.getNumVariables(); ++i)
    {
        const auto& member = vertexType->members.getVariableName (i);
        statements->statements.push_back (glueAssignment ("var_" + member, "res." + member));
    }
    // This has to come after the assignments: EmitVertex takes the output values as they stand at
    // the call and leaves them undefined afterwards.
    statements->statements.push_back (std::make_unique<GLSLRawCodeStatement> (
        "gl_Position = " + generatePositionConversion (positionTypeName (*vertexType, position), "res") + "; EmitVertex();"));

    // Differs from the built-in EmitVertex only in its first letter, which is enough because GLSL
    // names are case-sensitive.
    auto name = identifierToken ("emitVertex");
    auto prototype = std::make_unique<GLSLFunctionPrototype> (name.get(), voidType());
    // The parameter must be called res, the name that the assignments and the gl_Position code
    // above read from.
    prototype->parameters.push_back (std::make_unique<GLSLParameter> (std::make_unique<GLSLTypeSpecifier> (vertexTypeName),
                                                                        nullptr, true, std::make_unique<GLSLVariable> ("res", 0)));
    instance.functions.push_back (std::make_unique<GLSLFunctionDefinition> (
        std::move (prototype), std::make_unique<GLSLCompoundStatement> (std::move (statements), false)));
}

// The geometry flag only changes the prefix of the vertex outputs. A main without exactly one
// parameter produces nothing here, not even the uniform.
void generateStageMain (InstantiatedStruct& instance, SourceLibrary& library, const GLSLFunctionDefinition& definition,
                        int stage, bool geometry)
{
    // The range check also protects the index into stageObjectNames below.
    if (stage < 0 || stage > 2 || definition.prototype == nullptr || definition.prototype->parameters.size() != 1)
        return;

    const auto& terminals = library.getTerminals();
    const std::string stageObject = stageObjectNames[stage];
    {
        const Token uniformKeyword (GLSLSymbols::uniformKeyword);
        auto type = std::make_unique<GLSLTypeSpecifier> (instance.getName());
        type->typeQualifier = std::make_unique<GLSLTypeQualifier> (
            std::make_unique<GLSLStorageQualifier> (&uniformKeyword, false), nullptr, nullptr, false);
        instance.declarations.push_back (
            std::make_unique<GLSLDeclarationList> (std::move (type), std::make_unique<GLSLVariable> (stageObject, 0)));
    }

    auto& parameter = *definition.prototype->parameters.front();
    // A missing type and a type name held by another kind of node both end as null, and so share
    // one error.
    const auto* typeToken = parameter.type != nullptr ? dynamic_cast<const GenericToken*> (parameter.type->typeName.get()) : nullptr;
    if (typeToken == nullptr)
    {
        glueError (library, "Could not find struct " + text (toGLSL (&parameter, terminals)));
        return;
    }

    const auto inPrefix = inputPrefix (stage);
    auto* input = declareStageInterface (instance, library, typeToken->text, stage, true, inPrefix, stage == 1);
    if (input == nullptr)
        return;

    const auto outputTypeName = toGLSL (definition.prototype->returnType.get(), terminals);
    const auto outPrefix = outputPrefix (stage, geometry);
    auto* output = declareStageInterface (instance, library, outputTypeName, stage, false, outPrefix, false);
    if (output == nullptr)
        return;
    int position = -1;
    // The fragment stage needs no position and keeps -1, which is never used as an index there.
    // The geometry stage is checked although its main sets no gl_Position, since emitVertex does.
    if (stage != 2 && (position = output->findPositionMember()) < 0)
        return;

    // For an instance named S, the vertex call reads S_pglslMain (vertexShader, In (position,
    // uv)), where In is the input struct.
    auto mainCall = glueCall (instance.getName() + "_pglslMain");
    mainCall->arguments.push_back (glueIdentifier (stageObject));
    if (stage != 1)
    {
        auto construction = glueCall (input->name);
        // A GLSL struct constructor takes its arguments in member order, so this loop must follow
        // the same order as the struct.
        for (std::size_t i = 0; i < input->members.getNumVariables(); ++i)
            construction->arguments.push_back (glueIdentifier (inPrefix + input->members.getVariableName (i)));
        mainCall->arguments.push_back (std::move (construction));
    }

    auto statements = std::make_unique<GLSLStatementList>();
    if (stage == 1)
    {
        // A geometry main has no single result to copy; its vertices leave through emitVertex, so
        // the call stands alone as a statement.
        statements->statements.push_back (std::make_unique<GLSLExpressionStatement> (std::move (mainCall)));
    }
    else
    {
        auto resName = identifierToken ("res");
        auto result = std::make_unique<GLSLVariable> (resName.get(), false, nullptr, std::move (mainCall), nullptr);
        statements->statements.push_back (std::make_unique<GLSLDeclarationStatement> (
            std::make_unique<GLSLDeclarationList> (std::make_unique<GLSLTypeSpecifier> (outputTypeName), std::move (result))));
        for (std::size_t i = 0; i < output->members.getNumVariables(); ++i)
        {
            const auto& member = output->members.getVariableName (i);
            // In the fragment stage the prefix is empty, so a member colour gives "colour =
            // res.colour;".
            statements->statements.push_back (glueAssignment (outPrefix + member, "res." + member));
        }
        if (stage == 0)
            statements->statements.push_back (std::make_unique<GLSLRawCodeStatement> (
                "gl_Position = " + generatePositionConversion (positionTypeName (*output, position), "res") + ";\n"));
    }

    auto name = identifierToken ("main");
    auto prototype = std::make_unique<GLSLFunctionPrototype> (name.get(), voidType());
    // GLSL wants a function declared before it is called, so main goes behind the functions
    // already in the list.
    instance.functions.push_back (std::make_unique<GLSLFunctionDefinition> (
        std::move (prototype), std::make_unique<GLSLCompoundStatement> (std::move (statements), false)));
}

} // namespace pglsl
