#include "Zek/Core/ClassExpression.h"

#include "Zek/Core/Class.h"
#include "Zek/Core/ClassRegistry.h"
#include "Zek/Core/LegacyClassNames.h"
#include "Zek/Core/StateTextParser.h"
#include "Zek/Core/ExecutionContext.h"

namespace zek
{

namespace
{
    ClassRegistry* registry()
    {
        auto* r = ClassRegistry::getInstance();
        // Only a call made while the registry itself is being built or deleted finds none.
        jassert (r != nullptr);
        return r;
    }

    const juce::String endOfStreamError ("Unexpected end of stream, expected Class Expression");

    /** Every trip State -> class expression -> parameters State passes through readBinary, so a depth
        counted here bounds the recursion of the binary reader whatever depth the State reader keeps. */
    thread_local int binaryReadNesting = 0;

    struct NestingGuard
    {
        NestingGuard()  { ++binaryReadNesting; }
        ~NestingGuard() { --binaryReadNesting; }
    };

    bool readZeroTerminatedString (juce::InputStream& stream, juce::String& result)
    {
        juce::MemoryOutputStream bytes;

        for (;;)
        {
            if (stream.isExhausted())
                return false;

            const auto c = stream.readByte();

            if (c == 0)
                break;

            bytes.writeByte (c);
        }

        result = juce::String::fromUTF8 (static_cast<const char*> (bytes.getData()), (int) bytes.getDataSize());
        return true;
    }
}

//==============================================================================
ClassExpression::ClassExpression (Kind k, const juce::String& n, const ClassExpression* q, const StatePtr& p)
    : kind (k), name (n), qualifier (q), parameters (p)
{
}

const ClassExpression* ClassExpression::fromName (const juce::String& name)
{
    auto* r = registry();
    return r != nullptr ? r->internPlain (name) : nullptr;
}

const ClassExpression* ClassExpression::templateInstance (const juce::String& name, const StatePtr& parameters)
{
    if (parameters == nullptr)
        return nullptr;

    auto* r = registry();
    return r != nullptr ? r->internTemplateInstance (name, parameters) : nullptr;
}

const ClassExpression* ClassExpression::templateInstance (const juce::String& name, const State& parameters)
{
    return templateInstance (name, makeState (parameters));
}

const ClassExpression* ClassExpression::templateInstanceOf (const juce::String& name, const Class* cls)
{
    if (cls == nullptr || cls->getExpression() == nullptr)
        return nullptr;

    return templateInstance (name, makeState (cls->getExpression()));
}

const ClassExpression* ClassExpression::qualified (const ClassExpression* qualifier, const juce::String& name)
{
    if (qualifier == nullptr)
        return nullptr;

    auto* r = registry();
    return r != nullptr ? r->internQualified (qualifier, name) : nullptr;
}

const ClassExpression* ClassExpression::parse (const juce::String& text, juce::String& error)
{
    if (text.isEmpty())
    {
        error = "Empty class expression";
        return nullptr;
    }

    // What the value parser reports inside the parameters goes nowhere: only the summary below
    // reaches the caller.
    ToStringExecutionContext context;
    const auto* result = StateTextParser (context, text, "Class Expression").parseWholeClassExpression();

    if (result == nullptr && error.isEmpty())
        error = "Could not parse class expression: " + text;

    return result;
}

//==============================================================================
juce::String ClassExpression::toString() const
{
    switch (kind)
    {
        case Kind::none:
            return "<noclass>";

        case Kind::plain:
            return name;

        case Kind::templateInstance:
            return name + "(" + (parameters != nullptr ? parameters->toString() : juce::String()) + ")";

        case Kind::qualified:
            return (qualifier != nullptr ? qualifier->toString() : juce::String()) + ":" + name;

        default:
            return {};
    }
}

juce::String ClassExpression::getIdentifierName() const
{
    if (kind != Kind::templateInstance || parameters == nullptr)
        return toString();

    auto identifierOf = [] (const State* value) -> juce::String
    {
        if (value == nullptr)
            return "void";

        if (value->getType() == State::Type::classExpression)
        {
            const auto* e = value->getClassExpressionValue();
            return e != nullptr ? e->getIdentifierName() : value->toString();
        }

        return value->toString();
    };

    juce::String result;

    if (parameters->getType() == State::Type::variables)
    {
        for (int i = 0; i < parameters->getNumVariables(); ++i)
            result << identifierOf (parameters->getVariableValuePointer (i));
    }
    else
    {
        result << identifierOf (parameters.get());
    }

    return result + name;
}

//==============================================================================
const ClassExpression* ClassExpression::substitute (Class& cls) const
{
    switch (kind)
    {
        case Kind::plain:
        {
            // A missing "interpolationKey" or "diff" answers the class itself (Class::getClassAttribute).
            if (auto* attributeClass = cls.getClassAttribute (name, nullptr))
                if (attributeClass->getExpression() != nullptr)
                    return attributeClass->getExpression();

            return this;
        }

        case Kind::qualified:
        {
            const auto* q = qualifier != nullptr ? qualifier->substitute (cls) : nullptr;
            return q != nullptr ? qualified (q, name) : this;
        }

        case Kind::templateInstance:
        {
            if (parameters == nullptr)
                return this;

            StatePtr newParameters;

            if (parameters->getType() == State::Type::classExpression)
            {
                const auto* e = parameters->getClassExpressionValue();
                const auto* substituted = e != nullptr ? e->substitute (cls) : nullptr;
                newParameters = makeState (substituted);

                // A parameter name may stand for any value the class holds: Size(width) inside a
                // class whose attribute "width" is 3 becomes Size(3).
                if (substituted != nullptr && substituted->getKind() == Kind::plain)
                    if (auto attribute = cls.getAttribute (substituted->getName()))
                        newParameters = attribute;
            }
            else if (parameters->getType() == State::Type::variables)
            {
                newParameters = makeState();
                newParameters->setType (State::Type::variables);
                newParameters->reserveVariables (parameters->getNumVariables());

                for (int i = 0; i < parameters->getNumVariables(); ++i)
                {
                    const auto& value = parameters->getVariableValue (i);

                    if (value != nullptr && value->getType() == State::Type::classExpression
                         && value->getClassExpressionValue() != nullptr)
                        newParameters->addVariable (parameters->getVariableName (i),
                                                    makeState (value->getClassExpressionValue()->substitute (cls)));
                    else
                        newParameters->addVariable (parameters->getVariableName (i), value);
                }
            }
            else
            {
                newParameters = parameters;
            }

            const auto* result = templateInstance (name, newParameters);
            return result != nullptr ? result : this;
        }

        case Kind::none:
        default:
            return this;
    }
}

const ClassExpression* ClassExpression::applyLegacyNames (const ClassExpression* expression, State* state)
{
    return legacyclassnames::convert (expression, state);
}

bool ClassExpression::equals (const ClassExpression* a, const ClassExpression* b)
{
    if (a == b)
        return true;

    if (a == nullptr || b == nullptr)
        return false;

    if (a->kind != b->kind || a->name != b->name || ! equals (a->qualifier, b->qualifier))
        return false;

    if (a->parameters == b->parameters)
        return true;

    if (a->parameters == nullptr || b->parameters == nullptr)
        return false;

    return a->parameters->equals (*b->parameters);
}

//==============================================================================
bool ClassExpression::readBinary (juce::InputStream& stream, const ClassExpression*& result, juce::String& error)
{
    return readBinary (stream, result, error, 0);
}

bool ClassExpression::readBinary (juce::InputStream& stream, const ClassExpression*& result, juce::String& error, int depth)
{
    result = nullptr;
    const NestingGuard guard;

    if (depth > State::maxNestingDepth || binaryReadNesting > State::maxNestingDepth)
    {
        error = "Class expression nested too deeply";
        return false;
    }

    if (stream.isExhausted())
    {
        error = endOfStreamError;
        return false;
    }

    if (stream.readByte() == 0)
        return true;

    if (stream.isExhausted())
    {
        error = endOfStreamError;
        return false;
    }

    const auto kindByte = (juce::uint8) stream.readByte();
    juce::String name;

    if (! readZeroTerminatedString (stream, name))
    {
        error = endOfStreamError;
        return false;
    }

    const ClassExpression* qualifier = nullptr;

    if (! readBinary (stream, qualifier, error, depth + 1))
        return false;

    StatePtr parameters;

    if (! State::readNestedBinary (stream, parameters, error, depth + 1))
        return false;

    switch (kindByte)
    {
        case (juce::uint8) Kind::plain:             result = fromName (name); return true;
        case (juce::uint8) Kind::templateInstance:  result = templateInstance (name, parameters); return true;
        case (juce::uint8) Kind::qualified:         result = qualified (qualifier, name); return true;
        default:
            error = "Unexpected type of class expression";
            return false;
    }
}

bool ClassExpression::writeBinary (const ClassExpression* expression, juce::OutputStream& stream)
{
    if (expression == nullptr || expression->kind == Kind::none)
        return stream.writeByte (0);

    if (! stream.writeByte (1)
         || ! stream.writeByte ((char) expression->kind)
         || ! stream.writeString (expression->name))
        return false;

    if (expression->kind == Kind::qualified)
    {
        if (! writeBinary (expression->qualifier, stream))
            return false;
    }
    else if (! stream.writeByte (0))
    {
        return false;
    }

    if (expression->kind == Kind::templateInstance)
        return State::writeNestedBinary (expression->parameters.get(), stream);

    return stream.writeByte (0);
}

} // namespace zek
