/*
 * Builds a composition whose rasterizer feeds outputs, and answers how it is wired to other
 * pipeline nodes. findRasterizerPlacement looks at the compo's own layers to see where another
 * rasterizer is shown, while enumerateCompoIncomingConnections follows the connections upstream
 * through further compos. The latter marks compos by object flags during its recursion, so two
 * walks must not run over the same compos at once. Loading redirects some names to the rasterizer,
 * drops others and leaves the rest to Compo.
 */
#include "PalvoSDK/Project/Pipeline/ProcessorCompo.h"

#include "PalvoSDK/Layer/Placement2d.h"
#include "PalvoSDK/Layer/Texture/LeafTextureRenderer.h"
#include "PalvoSDK/Layer/Texture/TextureLayer.h"
#include "PalvoSDK/Layer/TextureGenerator.h"
#include "PalvoSDK/Layer/VideoRasterizer.h"
#include "PalvoSDK/Project/Pipeline/Channel.h"
#include "PalvoSDK/Project/Pipeline/ContentMap.h"
#include "PalvoSDK/Project/Pipeline/PipelineBuildVisitors.h"
#include "PalvoSDK/Project/Stage/StageElement.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/ObjectCast.h"
#include "Zek/Core/ObjectImporter.h"

namespace palvo
{

ProcessorCompo::ProcessorCompo() : opacity (1.0)
{
    for (auto* variable : std::initializer_list<zek::Object*> { &opacity, &signalMonitor, &customPostProcessor, &mousePosition,
                                                                &prepassRendering, &isRequiredLocally })
        variable->setParent (this);

    // A processor's picture goes to outputs: 8 bits, display gamma, no alpha (the declared default).
    rasterizer.alphaLayer.setValue (false);
    // These settings are repeated as text in declareVariables. Change both together, or a new
    // compo would differ from its declared default.
    rasterizer.quality.gammaValue.setValue (2.2);
    rasterizer.quality.pixelType.setValue (graphics::PixelType::clamped8Bits);
}

ProcessorCompo::~ProcessorCompo() = default;

bool ProcessorCompo::findRasterizerPlacement (zek::Object& element, glm::mat4& matrix)
{
    auto* rasterizer = dynamic_cast<VideoRasterizer*> (&element);

    if (rasterizer == nullptr)
        rasterizer = zek::findAncestorOfType<VideoRasterizer> (element, -1);

    // This return also protects the loop below: with a null rasterizer, a layer whose "processor"
    // pointer is empty would count as a match.
    if (rasterizer == nullptr)
        return false;

    for (int i = 0; i < layers.getNumElements(); ++i)
    {
        auto* layer = dynamic_cast<TextureLayer*> (layers.getTypedElement (i));
        auto* generator = layer != nullptr ? layer->getGenerator() : nullptr;
        // The variable is looked up by name, so a generator of any class takes part as long as its
        // "processor" is an object weak pointer.
        auto* processor = generator != nullptr ? dynamic_cast<zek::ObjectWeakPointer*> (generator->findVariable ("processor")) : nullptr;

        if (processor == nullptr || processor->get() != rasterizer)
            continue;

        // The first matching layer decides. A later layer showing the same rasterizer with another
        // placement is not looked at.
        auto* leaf = dynamic_cast<LeafTextureRenderer*> (layer->getRenderer());
        auto* placement = leaf != nullptr ? leaf->getPlacement2d() : nullptr;
        matrix = placement != nullptr ? placement->getMatrix() : glm::mat4 (1.0f);
        return true;
    }

    return false;
}

bool ProcessorCompo::isStageProcessor() const
{
    return dynamic_cast<StageElement*> (getParent()) != nullptr;
}

void enumerateCompoIncomingConnections (ProcessorCompo& compo, std::set<ContentMap*>& maps, std::set<ProcessorCompo*>& compos,
                                        std::set<Channel*>& channels)
{
    constexpr int walkedMark = 0xF000;
    zek::IgnoreVariableDependenciesDeclarator ignore;
    EnumerateCompoIncomingConnectionsVisitor visitor (compo, ignore);
    acceptElement (compo, visitor);

    for (auto& connection : visitor.connections)
    {
        if (auto* map = dynamic_cast<ContentMap*> (connection.from))
            maps.insert (map);
        else if (auto* channel = dynamic_cast<Channel*> (connection.from))
            channels.insert (channel);
        else if (auto* feeding = dynamic_cast<ProcessorCompo*> (connection.from); feeding != nullptr && (feeding->getFlags() & walkedMark) != walkedMark)
        {
            compos.insert (feeding);
            // The mark stands while the feeds of this compo are walked. If A and B feed each
            // other, a walk from A marks B, then A, then finds B marked and stops; A itself ends
            // up in the set too.
            feeding->setFlag (walkedMark);
            enumerateCompoIncomingConnections (*feeding, maps, compos, channels);
            // Clearing the mark lets later walks enter this compo again. It also means that a
            // compo reached by two separate branches is walked on both, and the sets absorb the
            // repeats.
            feeding->setFlag (walkedMark, false);
        }
    }
}

bool ProcessorCompo::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    if (name == "resolution" || name == "quality" || name == "alphaLayer")
        return rasterizer.loadVariable (importer, name);

    // Answering true without reading anything accepts the name and drops its value, so Compo never
    // gets to see it.
    if (name == "renderedToTexture" || name == "rasterized" || name == "perspectiveQuad")
        return true;

    return Compo::loadVariable (importer, name);
}

PALVO_DEFINE_STATIC_CLASS (ProcessorCompo)

ProcessorCompoClass::ProcessorCompoClass()
    : CppClassOf ({ "Compo", false, { { "mainValue", "\"opacity\"" }, { "secondValue", "\"signalMonitor\"" } },
                    { ZEK_VARIABLE (ProcessorCompo, opacity, "Percentage", false,
                                    { { "default", "1.0" }, { "advanced", "true" }, { "oftenAnimated", "true" },
                                      { "displayInRedIfDifferentFromDefaultValue", "true" } }),
                      ZEK_VARIABLE (ProcessorCompo, signalMonitor, "VideoSignalMonitor", false),
                      ZEK_VARIABLE (ProcessorCompo, customPostProcessor, "OwnedPointer(VideoPostProcessor)", false,
                                    { { "displayInElementTree", "true" } }),
                      ZEK_VARIABLE (ProcessorCompo, mousePosition, "Vector2d", true, { { "advanced", "true" }, { "internal", "true" } }),
                      ZEK_VARIABLE (ProcessorCompo, prepassRendering, "Boolean", false, { { "advanced", "true" } }),
                      ZEK_VARIABLE (ProcessorCompo, isRequiredLocally, "Boolean", true, { { "advanced", "true" } }) } })
{
}

void ProcessorCompoClass::declareVariables (zek::ExecutionContext& context)
{
    CppClassOf::declareVariables (context);

    // The base declaration has to run first, because this attaches the default to a variable that
    // is inherited rather than declared by this class.
    setVariableAttribute ("rasterizer", "default",
                          zek::State::readFromText (context, "{alphaLayer=false, quality = {pixelType = \"clamped8Bits\", gammaValue = 2.2}}",
                                                    "Declaration of ProcessorCompo::rasterizer::default"));
}

} // namespace palvo
