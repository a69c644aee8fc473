#include "Zek/Core/LegacyClassNames.h"

#include "Zek/Core/Class.h"
#include "Zek/Core/ClassExpression.h"
#include "Zek/Core/ClassRegistry.h"
#include "Zek/Core/RandomGenerator.h"
#include "Zek/Core/State.h"

#include <atomic>
#include <map>
#include <string_view>

namespace zek
{

namespace
{
    /** The process-wide table. Its keys and values are views of the static rows, so filling it copies
        no text. It is written once under the lock; the flag is set (with release) only after the last
        row is in, so a reader that sees the flag (with acquire) reads a complete map without locking. */
    struct LegacyNameTable
    {
        juce::CriticalSection lock;
        std::atomic<bool> filled { false };
        std::map<std::string_view, std::string_view> names;
    };

    LegacyNameTable& getTable()
    {
        static LegacyNameTable table;
        return table;
    }

    std::string_view viewOf (const juce::String& text) noexcept
    {
        return std::string_view (text.toRawUTF8(), text.getNumBytesAsUTF8());
    }

    juce::String textOf (std::string_view view)
    {
        return juce::String::fromUTF8 (view.data(), (int) view.size());
    }

    /** The name the filled table gives to name, or an empty view. */
    std::string_view lookUp (std::string_view name)
    {
        auto& table = getTable();

        if (! table.filled.load (std::memory_order_acquire))
            return {};

        const auto found = table.names.find (name);
        return found != table.names.end() ? found->second : std::string_view();
    }

    ClassRegistry* getRegistry()
    {
        auto* registry = ClassRegistry::getInstance();
        jassert (registry != nullptr);     // only null while the registry itself is being built
        return registry;
    }

    //==============================================================================
    /** The helpers below build the results of the fixed conversions. */
    const ClassExpression* plainName (const juce::String& name)
    {
        return ClassExpression::fromName (name);
    }

    /** The own expression of the class registered for text, or original when there is none. */
    const ClassExpression* registeredClass (const juce::String& text, const ClassExpression* original)
    {
        auto* registry = getRegistry();

        if (registry == nullptr)
            return original;

        juce::String error;

        if (auto* cls = registry->findClass (text, error))
            if (auto* expression = cls->getExpression())
                return expression;

        return original;
    }

    const ClassExpression* templateOf (const juce::String& templateName, const ClassExpression* parameter)
    {
        return ClassExpression::templateInstance (templateName, makeState (parameter));
    }

    /** The expression held by the parameters of a template instance with one class parameter, else
        null. A class-expression State with no expression in it counts as no class parameter: a
        template of nothing could neither be resolved nor written. */
    const ClassExpression* getClassParameter (const ClassExpression& expression)
    {
        if (expression.getKind() != ClassExpression::Kind::templateInstance)
            return nullptr;

        const auto& parameters = expression.getParameters();

        if (parameters == nullptr || parameters->getType() != State::Type::classExpression)
            return nullptr;

        return parameters->getClassExpressionValue();
    }

    /** Whether name is the plain name of a registered class, and which. */
    Class* findRegisteredName (std::string_view name)
    {
        auto* registry = getRegistry();
        return registry != nullptr ? registry->resolve (ClassExpression::fromName (textOf (name))) : nullptr;
    }

    //==============================================================================
    /** The fixed conversions, tried in order; null when none applies. state may be null. */
    const ClassExpression* applyFixedConversions (const ClassExpression& e, const juce::String& t, State* state)
    {
        enum class Result { name, registeredClass, sharedElementOf };
        struct Rename { const char* legacy; Result result; const char* current; };

        // Classes renamed outright, in the order they are tried. A plain name is taken whether or not a
        // class bears it; a registered class only when one does; a shared element is the template
        // "SharedElement" of the named class.
        static const Rename renames[] = {
            { "CompositeLayerGenerator",        Result::name, "Compo" },
            { "Identity2DPlacement",            Result::name, "Fit2dPlacement" },
            { "MappingControlProcessor",        Result::name, "Mapping" },
            { "ProjectionSurface",              Result::name, "Surface" },
            { "CompoLayerGenerator",            Result::name, "Compo" },
            { "NormalBlurShape",                Result::name, "GaussianBlurShape" },
            { "EllipseMask",                    Result::name, "RadialMask" },
            { "MultiSpritePointsNodeRenderer",  Result::name, "SpritePointsNodeRenderer" },
            { "GravityForceNodeInteractor",     Result::name, "GravityField" },
            { "FrictionForceNodeInteractor",    Result::name, "FrictionField" },
            { "AttractorForceNodeInteractor",   Result::name, "AttractorField" },
            { "TurbulenceNodeInteractor",       Result::name, "TurbulenceField" },
            { "LayerColorizeNodeModifier",      Result::name, "ColorizeLayerNodeModifier" },
            { "FunctionColorLayerModifier",     Result::name, "ColorFunctionLayerModifier" },
            // This result is final: it is not converted again by the "GenerateUVNodeModifier" row below,
            // which only a State that says "GenerateUVNodeModifier" itself reaches.
            { "GenerateTexCoordsNodeModifier",  Result::name, "GenerateUVNodeModifier" },
            { "ElementProjectItem",             Result::sharedElementOf, "Element" },
            { "CompoProjectItem",               Result::sharedElementOf, "TextureGenerator" },
            { "SceneProjectItem",               Result::sharedElementOf, "Scene" },
            { "SetupProjectItem",               Result::sharedElementOf, "Setup" },
            { "ContentProjectItem",             Result::registeredClass, "SharedElement(Element)" },
            { "PathAnimationNodeRenderer",      Result::name, "PathAnimationNodeUser" },
            { "GroupNodeRenderer",              Result::name, "GroupNodeUser" },
            { "DefaultNodeRenderer",            Result::name, "GroupNodeUser" },
            { "RendererNodeUser",               Result::name, "GroupNodeUser" },
            { "ConstantVertexMask",             Result::name, "FullGeometryMask" },
            { "Mapping2DVideoTarget",           Result::name, "ContentMap" },
            { "Mapping2DVideoRasterizer",       Result::name, "ContentMap" },
            { "StandardMapperVideoTarget",      Result::name, "ProcessorCompo" },
            { "StandardMapperVideoRasterizer",  Result::name, "ProcessorCompo" },
            { "MapperVideoTarget",              Result::name, "ProcessorCompo" },
            { "MapperVideoRasterizer",          Result::name, "ProcessorCompo" },
            { "DmxMapperVideoTarget",           Result::name, "ProcessorCompo" },
            { "ColorSelectorMask",              Result::name, "ColorMask" },
            { "FalloffFunction",                Result::registeredClass, "FalloffFunction(PositiveMeters)" },
            { "MetersFalloffFunction",          Result::registeredClass, "FalloffFunction(PositiveMeters)" },
            { "Mapping3DStageElement",          Result::name, "MappingStageElement" },
            { "SetupContent",                   Result::registeredClass, "Content(Setup)" },
            { "ProjectContent",                 Result::registeredClass, "Content(Project)" },
            { "StandardVideoProjector",         Result::registeredClass, "VideoProjector" },
            { "DirectProcessorItem",            Result::registeredClass, "ContentArea" },
            { "VideoRasterizerInformations",    Result::registeredClass, "SceneTargetInformation" },
            { "TileLedScreen",                  Result::registeredClass, "PlanarLedScreen" },
            { "GenerateUVNodeModifier",         Result::registeredClass, "UVCameraMappingNodeModifier" },
            { "StageCamera",                    Result::registeredClass, "AffineCamera" },
            { "RenderingQuality",               Result::registeredClass, "RenderingParameters" },
            { "IsfEnumerationElement",          Result::registeredClass, "CustomEnumerationElement" },
            { "IsfEnumeration",                 Result::registeredClass, "CustomEnumeration" },
            { "IsfEnumerationDynamicVariable",  Result::registeredClass, "CustomEnumerationDynamicVariable" },
        };

        // The conditions never overlap (whole names contain no parenthesis and none of them ends with a
        // renamed suffix, while a template's text ends with its closing parenthesis), so testing the
        // whole names together, then the suffixes, then the templates gives what trying them one by one
        // in their historical order gives.
        for (auto& rename : renames)
        {
            if (t == rename.legacy)
            {
                switch (rename.result)
                {
                    case Result::name:              return plainName (rename.current);
                    case Result::registeredClass:   return registeredClass (rename.current, &e);
                    case Result::sharedElementOf:   return templateOf ("SharedElement", plainName (rename.current));
                }
            }
        }

        // Suffixes that were renamed in every class that bears them.
        if (t.endsWith ("MeshGenerator"))
            return plainName (t.replace ("MeshGenerator", "NodeGenerator"));

        if (t.endsWith ("SplineGenerator"))
            return plainName (t.replace ("SplineGenerator", "NodeGenerator"));

        if (t.endsWith ("VisualizationView"))
            return plainName (t.replace ("VisualizationView", "Viewport"));

        if (t.startsWith ("ContentProjectItem(") || t.startsWith ("ElementBankItem("))
        {
            if (auto* parameter = getClassParameter (e))
                return templateOf ("SharedElement", parameter);

            return registeredClass ("SharedElement(Element)", &e);
        }

        if (t.startsWith ("Size2(") || t.startsWith ("Size3("))
        {
            const bool twoD = t.startsWith ("Size2(");

            if (auto* parameter = getClassParameter (e))
                return templateOf (twoD ? "Size2d" : "Size3d", parameter);

            return registeredClass (twoD ? "Size2d(Real)" : "Size3d(Real)", &e);
        }

        // A variable tool knew the type of its value only from the value it held.
        if (t == "VariableTool" && state != nullptr && state->getType() == State::Type::variables)
        {
            const auto held = state->findVariableValue ("value");

            if (held != nullptr && held->getType() == State::Type::ownedPointer)
            {
                const auto child = held->getOwnedState();

                if (child != nullptr)
                    if (auto* cls = child->getClass())
                        return ClassExpression::templateInstanceOf ("Parameter", cls);
            }

            return &e;
        }

        if (t.startsWith ("VariableTool(") || t.startsWith ("ParameterTool("))
        {
            if (auto* parameter = getClassParameter (e))
                return templateOf ("Parameter", parameter);

            return registeredClass ("Parameter(Percentage)", &e);
        }

        if (t.startsWith ("FunctionRuleAction("))
        {
            const auto& parameters = e.getParameters();

            if (parameters != nullptr && parameters->getType() == State::Type::variables && parameters->getNumVariables() == 2)
            {
                // The parameters become new objects: they get new uids, drawn from a generator with a
                // fixed seed so that every conversion of the same State names the same class.
                RandomGenerator random ((juce::int64) 0);
                return ClassExpression::templateInstance ("FunctionLinkModifier", State::cloneWithUidKey (*parameters, random.nextUint64()));
            }

            return registeredClass ("FunctionLinkModifier(Percentage, Real)", &e);
        }

        if (t == "GenerationVertexMask")
        {
            // The old mask selected the first generation; its replacement selects by group id. Only a
            // State that holds variables (or nothing) is given one: adding a variable to a State of any
            // other type would replace the value it holds.
            if (state != nullptr && state->indexOfVariable ("id") < 0
                 && (state->getType() == State::Type::variables || state->getType() == State::Type::voidType))
                state->addVariable ("id", makeState ((juce::int64) 1));

            return plainName ("GroupSelectorGeometryMask");
        }

        return nullptr;
    }

    /** The table step, with the chain of renames followed: the result is the furthest name along the
        chain under which a class is registered. */
    const ClassExpression* applyTable (const ClassExpression& e, const juce::String& t)
    {
        Class* furthest = nullptr;
        auto name = viewOf (t);

        for (int step = 0; step < legacyclassnames::maxChainLength; ++step)
        {
            const auto next = lookUp (name);

            if (next.empty() || next == name)
                break;

            if (auto* cls = findRegisteredName (next))
                furthest = cls;

            name = next;
        }

        if (furthest != nullptr && furthest->getExpression() != nullptr)
            return furthest->getExpression();

        return &e;
    }
}

//==============================================================================
const ClassExpression* legacyclassnames::convert (const ClassExpression* expression, State* state)
{
    if (expression == nullptr)
        return nullptr;

    const auto* e = expression;

    // A template's class parameter may be a renamed class itself.
    if (auto* parameter = getClassParameter (*e))
    {
        auto* converted = convert (parameter, nullptr);

        if (converted != parameter)
            if (auto* instance = templateOf (e->getName(), converted))
                e = instance;
    }

    const auto t = e->getKind() == ClassExpression::Kind::plain ? e->getName() : e->toString();

    if (auto* fixed = applyFixedConversions (*e, t, state))
        return fixed;

    if (t == "MotionBlurLayerModifier")
        return registeredClass ("FeedbackTextureModifier", e);

    return applyTable (*e, t);
}

//==============================================================================
void fillLegacyClassNames()
{
    auto& table = getTable();

    if (table.filled.load (std::memory_order_acquire))
        return;

    const juce::ScopedLock lock (table.lock);

    if (table.filled.load (std::memory_order_relaxed))
        return;

    size_t numRows = 0;
    const auto* rows = getLegacyClassNameRows (numRows);

    // A later row for the same legacy name replaces the earlier one.
    for (size_t i = 0; i < numRows; ++i)
        table.names[rows[i].legacyName] = rows[i].currentName;

    table.filled.store (true, std::memory_order_release);
}

bool areLegacyClassNamesFilled() noexcept
{
    return getTable().filled.load (std::memory_order_acquire);
}

int getNumLegacyClassNames()
{
    fillLegacyClassNames();
    return (int) getTable().names.size();
}

juce::String findCurrentClassName (const juce::String& legacyName)
{
    return textOf (lookUp (viewOf (legacyName)));
}

void resetLegacyClassNamesForTests()
{
    auto& table = getTable();
    const juce::ScopedLock lock (table.lock);
    table.filled.store (false, std::memory_order_release);
    table.names.clear();
}

} // namespace zek
