// Expression types: the best-effort type of an expression that the rewriters ask for, from the
// scope in view, literals, swizzles, struct members and elements.

#include "Pglsl/Compiler/ExpressionTypes.h"

#include "Pglsl/Compiler/GLSLPrettyPrinter.h"
#include "Pglsl/Compiler/SourceLibrary.h"
#include "Zek/Core/ExecutionContext.h"

#include <map>

namespace pglsl
{

namespace
{
    // A token with this id is taken as a name by visitPrimaryExpression, beside identifier and
    // typeName. Unless its text is one of the gl_ names listed there, it ends in the "Unknown
    // token type" report, because the scope answers only for identifier tokens.
    constexpr int fieldSelection = 147;

    const std::map<std::string, VariableType>& builtinTypes()
    {
        // Built on first use and not changed afterwards. A std::map keeps its entries in place, so
        // the pointers getBuiltinType hands out stay valid, unlike those to the two work records
        // below.
        static const std::map<std::string, VariableType> types = []
        {
            std::map<std::string, VariableType> made;
            for (const char* name : { "bool", "int", "uint", "float", "vec2", "vec3", "vec4", "<unknown>" })
                made[name].typeName = name;
            return made;
        }();
        return types;
    }

    /** The records a member selection and an array subscript fill; overwritten by the next. */
    VariableType& memberRecord()
    {
        static VariableType record;
        return record;
    }

    // Kept apart from the member record because both can be in use at once: for s.weights[1] the
    // operand's type is the member record, and its type name is still read while this record is
    // being filled.
    VariableType& elementRecord()
    {
        static VariableType record;
        return record;
    }

    // Looks at the letters alone, not at the type they select from. A true result also promises a
    // length of 1 to 3, which visitFieldSelection relies on to index its table.
    bool isSwizzle (const std::string& field)
    {
        if (field.empty() || field.size() > 3)
            return false;
        for (char c : field)
            if (std::string ("abgrwxyz").find (c) == std::string::npos)
                return false;
        return true;
    }
}

const VariableType* getBuiltinType (const std::string& name)
{
    auto found = builtinTypes().find (name);
    return found != builtinTypes().end() ? &found->second : nullptr;
}

ComputeTypeVisitor::ComputeTypeVisitor (SourceLibrary& l, const Scope& s) : library (l), scope (s) {}

void ComputeTypeVisitor::error (const std::string& message) const
{
    library.getExecutionContext().error (juce::String (message));
}

std::string ComputeTypeVisitor::textOf (GLSLNode& node) const
{
    return toGLSL (&node, library.getTerminals());
}

void ComputeTypeVisitor::visitFunctionCall (GLSLFunctionCall& node)
{
    DefaultVisitor::visitFunctionCall (node);
}

// Tries literals first, then names, then parentheses. The gl_ names are compared before the
// scope's answer is used, so a scope entry of the same name has no effect.
void ComputeTypeVisitor::visitPrimaryExpression (GLSLPrimaryExpression& node)
{
    auto* token = node.token.get();
    if (auto* constant = dynamic_cast<ConstantToken*> (token))
    {
        switch (constant->valueType)
        {
            case ConstantToken::integer: result = getBuiltinType ("int"); break;
            case ConstantToken::unsignedInteger: result = getBuiltinType ("uint"); break;
            case ConstantToken::floatingPoint: result = getBuiltinType ("float"); break;
            default: break;
        }
        return;
    }
    // Names; the literals true and false arrive as keyword tokens and are not typed.
    auto* name = dynamic_cast<StringGenericToken*> (token);
    if (name != nullptr && (name->id == GLSLSymbols::identifier || name->id == GLSLSymbols::typeName || name->id == fieldSelection))
    {
        const auto& text = name->text;
        if (text == "gl_InstanceID" || text == "gl_VertexID" || text == "gl_PrimitiveIDIn")
            result = getBuiltinType ("int");
        else if (text == "gl_FragDepth")
            result = getBuiltinType ("float");
        else if (text == "gl_FrontFacing")
            result = getBuiltinType ("bool");
        else
        {
            // The result points into the borrowed scope, so it lasts only as long as that entry
            // does.
            auto found = scope.find (text);
            if (name->id == GLSLSymbols::identifier && found != scope.end())
                result = &found->second;
            else
            {
                error ((name->id == GLSLSymbols::identifier ? "Unknown identifier " : "Unknown token type ") + text);
                // "<unknown>" is a non-null type, so a selection or subscript around this name is
                // still examined and may add a message of its own.
                result = getBuiltinType ("<unknown>");
            }
        }
        return;
    }
    // Parentheses do not change a type, so the inner expression's result is left standing as this
    // one's.
    if (node.subExpression != nullptr || (token != nullptr && token->id == GLSLSymbols::leftParenthesis))
    {
        visitNode (*this, node.subExpression.get());
        return;
    }
    error ("Could not compute type of expression " + textOf (node));
}

// Works from the inside out: for a.b[0] the operand a.b is typed first, and its type then decides
// what [0] yields.
void ComputeTypeVisitor::visitPostfixExpression (GLSLPostfixExpression& node)
{
    visitNode (*this, node.operand.get());
    const auto* operandType = result;
    // Cleared after the operand's type is saved, so that a selection or subscript that fails
    // leaves null and not the type of its operand. An untyped operand ends the work here without a
    // further message.
    result = nullptr;
    if (operandType == nullptr)
        return;

    if (node.fieldName != nullptr)
        visitFieldSelection (node, *operandType);
    else if (node.index != nullptr)
        visitSubscript (node, *operandType);
    else
        result = operandType;
}

void ComputeTypeVisitor::visitFieldSelection (GLSLPostfixExpression& node, const VariableType& operandType)
{
    const auto& field = node.fieldName->text;
    if (isSwizzle (field))
    {
        // Indexed by the number of letters: .x gives "float" and .xy gives "vec2". The entry at 0
        // only fills the place, since isSwizzle rejects an empty field.
        static const char* const bySize[] = { "", "float", "vec2", "vec3" };
        result = getBuiltinType (bySize[field.size()]);
        return;
    }

    const auto& typeName = operandType.typeName;
    const Struct* type = library.findStruct (typeName);
    // The full name is tried first, so a struct whose own name contains an underscore is found as
    // it stands. Only then is the name cut at its first underscore, which turns Light_2 into
    // Light.
    if (type == nullptr && typeName.find ('_') != std::string::npos)
        type = library.findStruct (typeName.substr (0, typeName.find ('_')));  // an instance name: Light_2
    if (type == nullptr)
    {
        library.getExecutionContext().warning ("Cannot compute type of expression " + juce::String (textOf (node))
                                               + " => fields types not implemented yet");
        return;
    }

    const int index = type->members.findVariable (field);
    if (index < 0)
    {
        error ("Struct " + type->name + " has no member called '" + field + "'");
        return;
    }
    const auto& member = type->members.variables[(std::size_t) index];
    auto& record = memberRecord();
    // Must come after the struct lookup: in a.b.c the operand's type is this same record, filled
    // for a.b, so the reset wipes operandType and the typeName reference with it. It also keeps
    // flags of the previous member out of the new answer.
    record = VariableType();
    record.owner = type->specifier;
    record.assignDeclaration (member.first, member.second, library.getTerminals());
    result = &record;
}

void ComputeTypeVisitor::visitSubscript (GLSLPostfixExpression& node, const VariableType& operandType)
{
    // The index has to be an integer literal whatever the operand is, so lights[i] is reported
    // here before the operand's type is looked at.
    auto* index = dynamic_cast<GLSLPrimaryExpression*> (node.index.get());
    if (index == nullptr || index->symbol != GLSLSymbols::intConstant)
    {
        error ("Could not compute type of expression " + textOf (node));
        return;
    }

    if (operandType.hasInstanceLength && operandType.isArray)
    {
        // The instances of a list stand in the scope under names of their own: lights[2] becomes
        // "lights_2" and takes the type of that entry. An index past the last instance shows up as
        // a missing entry.
        const auto name = textOf (*node.operand) + "_" + textOf (*index);
        auto found = scope.find (name);
        if (found == scope.end())
            error ("Could not find variable " + name);
        else
            result = &found->second;
        return;
    }

    const auto& typeName = operandType.typeName;
    if (typeName == "mat3" || typeName == "mat3x3")
        result = getBuiltinType ("vec3");
    else if (typeName == "mat4" || typeName == "mat4x4")
        result = getBuiltinType ("vec4");
    else if (operandType.isArray)
    {
        auto& record = elementRecord();
        // Only the type name is carried over from the operand; its array and instance flags are
        // not, because the answer describes one element and not the array.
        record = VariableType();
        record.typeName = typeName;
        result = &record;
    }
    else
        error ("Could not compute type of expression " + textOf (node));
}

} // namespace pglsl
