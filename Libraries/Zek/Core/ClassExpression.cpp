#include "Zek/Core/ClassExpression.h"

#include "Zek/Core/Class.h"
#include "Zek/Core/ClassRegistry.h"
#include "Zek/Core/LegacyClassNames.h"
#include "Zek/Core/StateTextParser.h"
#include "Zek/Core/ExecutionContext.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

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

    /** The depth and frame costs of reading a parameters State in the binary syntax (see
        getBinaryDepthCost): the largest, over every State of the tree, of its depth below the top plus
        the depth cost of its class or class-expression value, and of 1 plus their frame cost. Walked
        with a stack of its own: parameters built by code may nest deeply. */
    void getParameterCosts (const State& parameters, int& depthCost, int& frameCost, bool& hasQualifiedName)
    {
        depthCost = 0;
        frameCost = 1;
        hasQualifiedName = false;
        std::vector<std::pair<const State*, int>> pending { { &parameters, 0 } };

        while (! pending.empty())
        {
            const auto [state, depth] = pending.back();
            pending.pop_back();

            auto account = [&, depth = depth] (const ClassExpression* e)
            {
                if (e != nullptr)
                {
                    depthCost = juce::jmax (depthCost, depth + e->getBinaryDepthCost());
                    frameCost = juce::jmax (frameCost, 1 + e->getBinaryFrameCost());
                    hasQualifiedName = hasQualifiedName || e->containsQualifiedName();
                }
            };

            depthCost = juce::jmax (depthCost, depth);
            account (state->getClassExpression());

            switch (state->getType())
            {
                case State::Type::classExpression:
                    account (state->getClassExpressionValue());
                    break;

                case State::Type::ownedPointer:
                    if (auto child = state->getOwnedState())
                        pending.push_back ({ child.get(), depth + 1 });
                    break;

                case State::Type::variables:
                    for (int i = 0; i < state->getNumVariables(); ++i)
                        if (auto* value = state->getVariableValuePointer (i))
                            pending.push_back ({ value, depth + 1 });
                    break;

                default:
                    break;
            }
        }
    }

    /** True when the text reader would read the whole text as one plain class name and nothing else:
        an ASCII letter first, then printable ASCII only, none of the bytes that end a name token
        (" ,{}():=[]", tab, CR, LF: so no surrounding blanks, no parameters and no qualifier), and not
        one of the keywords. Anything else (other control bytes, non-ASCII text that needs its UTF-8
        checked...) is left to the reader, so that it answers exactly as the reader would. */
    bool isPlainClassNameText (const juce::String& text) noexcept
    {
        const auto* p = text.toRawUTF8();

        if (! ((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z')))
            return false;

        for (; *p != 0; ++p)
        {
            const auto c = (unsigned char) *p;

            if (c <= 0x20 || c >= 0x7f)
                return false;

            switch (c)
            {
                case ',': case '{': case '}': case '(': case ')': case ':': case '=': case '[': case ']':
                    return false;

                default:
                    break;
            }
        }

        return ! (text == "nil" || text == "void" || text == "true" || text == "false");
    }

    int saturatedSum (int a, int b) noexcept
    {
        return a > std::numeric_limits<int>::max() - b ? std::numeric_limits<int>::max() : a + b;
    }
}

//==============================================================================
ClassExpression::ClassExpression (Kind k, const juce::String& n, const ClassExpression* q, const StatePtr& p)
    : kind (k), name (n), qualifier (q), parameters (p)
{
    // The field of this expression, the field of its qualifier (a single 0 byte unless qualified) and
    // its parameters field (a 0 byte unless a template instance) one level below it.
    binaryDepthCost = 1;
    binaryFrameCost = 1;
    hasQualifiedName = (kind == Kind::qualified);

    if (kind == Kind::qualified && qualifier != nullptr)
    {
        binaryDepthCost = saturatedSum (qualifier->binaryDepthCost, 1);
        binaryFrameCost = saturatedSum (qualifier->binaryFrameCost, 1);
    }
    else if (kind == Kind::templateInstance && parameters != nullptr)
    {
        int depthCost = 0, frameCost = 0;
        getParameterCosts (*parameters, depthCost, frameCost, hasQualifiedName);
        binaryDepthCost = juce::jmax (1, saturatedSum (depthCost, 1));
        binaryFrameCost = juce::jmax (1, frameCost);
    }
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

const ClassExpression* ClassExpression::fromNameRead (const juce::String& name, juce::String& error)
{
    auto* r = registry();
    return r != nullptr ? r->internPlainFromInput (name, error) : nullptr;
}

const ClassExpression* ClassExpression::templateInstanceRead (const juce::String& name, const StatePtr& parameters,
                                                              juce::String& error)
{
    if (parameters == nullptr)
        return nullptr;

    auto* r = registry();
    return r != nullptr ? r->internTemplateInstanceFromInput (name, parameters, error) : nullptr;
}

const ClassExpression* ClassExpression::qualifiedRead (const ClassExpression* qualifier, const juce::String& name,
                                                       juce::String& error)
{
    if (qualifier == nullptr)
        return nullptr;

    auto* r = registry();
    return r != nullptr ? r->internQualifiedFromInput (qualifier, name, error) : nullptr;
}

const ClassExpression* ClassExpression::parse (const juce::String& text, juce::String& error)
{
    if (text.isEmpty())
    {
        error = "Empty class expression";
        return nullptr;
    }

    const ClassExpression* result = nullptr;

    if (isPlainClassNameText (text))
    {
        // Most texts asked for are a bare class name (every new object looks its class up by name):
        // they go straight to the interned expression, as the reader's own plain names do. A name
        // refused past the limit on names read fails with the same summary as the reader's.
        juce::String refused;
        result = fromNameRead (text, refused);
    }
    else
    {
        // What the value parser reports inside the parameters goes nowhere: only the summary below
        // reaches the caller.
        ToStringExecutionContext context;
        result = StateTextParser (context, text, "Class Expression").parseWholeClassExpression();
    }

    if (result == nullptr && error.isEmpty())
        error = "Could not parse class expression: " + text;

    return result;
}

//==============================================================================
juce::String ClassExpression::toString() const
{
    // A qualified chain is walked, not recursed: code may build chains of any length.
    std::vector<const ClassExpression*> qualifiedSteps;
    const auto* primary = this;

    while (primary->kind == Kind::qualified && primary->qualifier != nullptr)
    {
        qualifiedSteps.push_back (primary);
        primary = primary->qualifier;
    }

    juce::String text;

    switch (primary->kind)
    {
        case Kind::none:                text = "<noclass>"; break;
        case Kind::plain:               text = primary->name; break;
        case Kind::qualified:           text = ":" + primary->name; break;     // a qualified name without qualifier

        case Kind::templateInstance:
            text = primary->name + "(" + (primary->parameters != nullptr ? primary->parameters->toString() : juce::String()) + ")";
            break;

        default:
            if (qualifiedSteps.empty())
                return {};
            break;
    }

    if (qualifiedSteps.empty())
        return text;

    juce::MemoryOutputStream out;
    out << text;

    for (auto step = qualifiedSteps.rbegin(); step != qualifiedSteps.rend(); ++step)
        out << ":" << (*step)->name;

    return out.toUTF8();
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
            // The chain is substituted from its primary outwards, without recursion.
            std::vector<const ClassExpression*> steps;
            const auto* primary = this;

            while (primary->kind == Kind::qualified && primary->qualifier != nullptr)
            {
                steps.push_back (primary);
                primary = primary->qualifier;
            }

            if (primary->kind == Kind::qualified)
                return this;

            const auto* result = primary->substitute (cls);

            for (auto step = steps.rbegin(); step != steps.rend(); ++step)
            {
                result = result != nullptr ? qualified (result, (*step)->name) : nullptr;

                if (result == nullptr)
                    return this;
            }

            return result;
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
    // Along the qualifiers step by step: chains may be of any length.
    for (;;)
    {
        if (a == b)
            return true;

        if (a == nullptr || b == nullptr)
            return false;

        if (a->kind != b->kind || a->name != b->name)
            return false;

        if (a->parameters != b->parameters)
        {
            if (a->parameters == nullptr || b->parameters == nullptr || ! a->parameters->equals (*b->parameters))
                return false;
        }

        a = a->qualifier;
        b = b->qualifier;
    }
}

bool ClassExpression::isValidName (const juce::String& name)
{
    const auto* p = name.toRawUTF8();

    if (! ((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z')))
        return false;

    for (; *p != 0; ++p)
        if (std::strchr (" ,{}():=\t\r\n[]", *p) != nullptr)
            return false;

    return ! (name == "nil" || name == "void" || name == "true" || name == "false");
}

bool ClassExpression::canBeParameters (const State& parameters)
{
    // Walked with a stack of its own: parameters come from outside and may nest deeply.
    std::vector<const State*> pending { &parameters };

    while (! pending.empty())
    {
        const auto* state = pending.back();
        pending.pop_back();

        if (state == nullptr)
            continue;

        if (state->getClassExpression() != nullptr || state->uid != 0 || state->getVersion() != 0)
            return false;

        // Any value whose short text reads back as itself inside the parentheses: plain values, class
        // values, owned values ("=> 5") and lists of them. Not a reference ("-> @1f)": a uid token runs
        // on to the parenthesis), a native pointer (reads void), a buffer (empty text), an owned pointer
        // without child, a class value naming no class ("void"), an empty list ("{}" reads void), a NaN
        // or an infinity ("0.0").
        switch (state->getType())
        {
            case State::Type::buffer:
            case State::Type::nativePointer:
            case State::Type::weakPointer:
                return false;

            case State::Type::ownedPointer:
                if (state->getOwnedStatePointer() == nullptr)
                    return false;

                pending.push_back (state->getOwnedStatePointer());
                break;

            case State::Type::classExpression:
                if (state->getClassExpressionValue() == nullptr)
                    return false;
                break;

            case State::Type::variables:
                if (state->getNumVariables() == 0)
                    return false;
                break;

            case State::Type::real:
                if (! std::isfinite (state->getReal()))
                    return false;
                break;

            default:
                break;
        }

        for (int i = 0; i < state->getNumVariables(); ++i)
            pending.push_back (state->getVariableValuePointer (i));
    }

    return true;
}

} // namespace zek
