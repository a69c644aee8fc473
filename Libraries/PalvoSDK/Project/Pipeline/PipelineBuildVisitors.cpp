#include "PalvoSDK/Project/Pipeline/PipelineBuildVisitors.h"

#include "PalvoSDK/Layer/Layer.h"
#include "PalvoSDK/PluginClassNames.h"
#include "PalvoSDK/Project/Pipeline/Channel.h"
#include "PalvoSDK/Project/Pipeline/ContentMap.h"
#include "PalvoSDK/Project/Pipeline/Pipeline.h"
#include "PalvoSDK/Project/Pipeline/ProcessorCompo.h"
#include "PalvoSDK/Project/Stage/StageDisplay.h"
#include "PalvoSDK/Project/Stage/VideoProjector.h"
#include "Zek/Pointer/ObjectPointerBase.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

namespace
{
    /** The variable of that name of object, declared, when it is a weak pointer: its target. */
    zek::Object* readPointer (zek::Object& object, const char* name, zek::VariableDependenciesDeclarator* declarator)
    {
        auto* variable = object.findVariable (name);

        if (variable == nullptr)
            return nullptr;

        if (declarator != nullptr)
            declarator->declareDependency (*variable);

        auto* pointer = dynamic_cast<zek::ObjectWeakPointer*> (variable);
        return pointer != nullptr ? pointer->get() : nullptr;
    }

    void declareVariable (zek::Object& object, const char* name, zek::VariableDependenciesDeclarator* declarator)
    {
        if (declarator != nullptr)
            if (auto* variable = object.findVariable (name))
                declarator->declareDependency (*variable);
    }

    bool hasClassName (const zek::Object& object, const char* name)
    {
        return object.getClassName() == name;
    }

    Channel* findChannelAbove (zek::Object& object)
    {
        for (auto* ancestor = object.getParent(); ancestor != nullptr; ancestor = ancestor->getParent())
            if (auto* channel = dynamic_cast<Channel*> (ancestor))
                return channel;

        return nullptr;
    }

    /** The node a display's source lies in, for the stage layers: the content map above it. */
    Element* findSourceContentMap (StageDisplay& display, zek::VariableDependenciesDeclarator& declarator)
    {
        declarator.declareDependency (display.source);
        auto* target = display.source.get();
        return target != nullptr ? findContentMapOf (*target) : nullptr;
    }
}

Element* findContentMapOf (zek::Object& object)
{
    for (auto* ancestor = object.getParent(); ancestor != nullptr; ancestor = ancestor->getParent())
        if (auto* map = dynamic_cast<ContentMap*> (ancestor))
            return map;

    return nullptr;
}

void addProcessorCompoOnce (std::vector<ProcessorCompo*>& compos, ProcessorCompo* compo)
{
    if (compo != nullptr && std::find (compos.begin(), compos.end(), compo) == compos.end())
        compos.push_back (compo);
}

//==============================================================================
GetStageProcessorsVisitor::GetStageProcessorsVisitor (std::vector<ProcessorCompo*>& selection, zek::VariableDependenciesDeclarator* d)
    : compos (selection), declarator (d)
{
}

void GetStageProcessorsVisitor::visitGroupStageElement (Element& group)
{
    declareVariable (group, "elements", declarator);
    declareVariable (group, "cameras", declarator);
    traverse (ElementKind::GroupStageElement, group);
}

void GetStageProcessorsVisitor::visitVideoProjector (Element& element)
{
    if (auto* projector = dynamic_cast<VideoProjector*> (&element))
        addProcessorCompoOnce (compos, &projector->processor);

    traverse (ElementKind::VideoProjector, element);
}

void GetStageProcessorsVisitor::visitSurface (Element& element)
{
    visitDisplay (element);
    traverse (ElementKind::Surface, element);
}

void GetStageProcessorsVisitor::visitLedScreen (Element& element)
{
    visitDisplay (element);
    traverse (ElementKind::LedScreen, element);
}

void GetStageProcessorsVisitor::visitDisplay (Element& element)
{
    auto* display = dynamic_cast<StageDisplay*> (&element);

    if (display == nullptr)
        return;

    if (declarator != nullptr)
        declarator->declareDependency (display->source);

    // A display fed by its own processor makes that processor one of the stage's.
    if (display->source.get() == &display->processor.rasterizer)
        addProcessorCompoOnce (compos, &display->processor);
}

//==============================================================================
EnumerateCompoIncomingConnectionsVisitor::EnumerateCompoIncomingConnectionsVisitor (ProcessorCompo& c, zek::VariableDependenciesDeclarator& d)
    : compo (c), declarator (d)
{
}

void EnumerateCompoIncomingConnectionsVisitor::add (zek::Object& holder, Element* from)
{
    if (from != nullptr)
        connections.push_back ({ &holder, from, &compo });
}

void EnumerateCompoIncomingConnectionsVisitor::visitCompo (Element& element)
{
    declareVariable (element, "layers", &declarator);
    traverse (ElementKind::Compo, element);
}

void EnumerateCompoIncomingConnectionsVisitor::visitGroupLayer (Element& element)
{
    declareVariable (element, "layers", &declarator);
    examineLayer (element);
    traverse (ElementKind::GroupLayer, element);
}

void EnumerateCompoIncomingConnectionsVisitor::visitGroup3dLayer (Element& element)
{
    declareVariable (element, "layers", &declarator);
    examineLayer (element);
    traverse (ElementKind::Group3dLayer, element);
}

void EnumerateCompoIncomingConnectionsVisitor::visitScene (Element& element)
{
    declareVariable (element, "layers", &declarator);
    traverse (ElementKind::Scene, element);
}

void EnumerateCompoIncomingConnectionsVisitor::visitTextureModifier (Element& modifier)
{
    if (hasClassName (modifier, pluginClassNames::pullModifierStackTextureModifier))
        add (modifier, dynamic_cast<Channel*> (readPointer (modifier, "channel", &declarator)));

    traverse (ElementKind::TextureModifier, modifier);
}

void EnumerateCompoIncomingConnectionsVisitor::visitTextureGenerator (Element& generator)
{
    declareVariable (generator, "modifiers", &declarator);

    if (auto* layer = dynamic_cast<Layer*> (generator.getParent()))
    {
        auto* shown = &generator;

        // A mapper shows the generator of its input.
        if (hasClassName (generator, pluginClassNames::mapperTextureGenerator))
        {
            auto* input = generator.findVariable ("input");
            auto* owned = dynamic_cast<zek::ObjectPointerBase*> (input);
            auto* weak = dynamic_cast<zek::ObjectWeakPointer*> (input);
            shown = dynamic_cast<Element*> (owned != nullptr ? owned->get() : weak != nullptr ? weak->get() : nullptr);
        }

        if (shown != nullptr && hasClassName (*shown, pluginClassNames::pipelineTextureGenerator))
        {
            if (auto* source = readPointer (*shown, "source", &declarator))
            {
                auto* node = dynamic_cast<Element*> (source->getParent());
                add (*layer, node != nullptr ? node : findContentMapOf (*source));
            }
        }
    }

    traverse (ElementKind::TextureGenerator, generator);
}

void EnumerateCompoIncomingConnectionsVisitor::visitLayer (Element& layer)
{
    examineLayer (layer);
    traverse (ElementKind::Layer, layer);
}

void EnumerateCompoIncomingConnectionsVisitor::visitTextureLayer (Element& layer)
{
    examineLayer (layer);
    traverse (ElementKind::TextureLayer, layer);
}

void EnumerateCompoIncomingConnectionsVisitor::visitGeometryLayer (Element& layer)
{
    examineLayer (layer);
    traverse (ElementKind::GeometryLayer, layer);
}

void EnumerateCompoIncomingConnectionsVisitor::examineLayer (Element& layer)
{
    if (hasClassName (layer, pluginClassNames::pull3dChannelLayer))
    {
        // A sub-channel is fed through the channel that holds it: the outermost one is the node.
        if (auto* channel = dynamic_cast<Channel*> (readPointer (layer, "channel", &declarator)))
        {
            for (auto* above = findChannelAbove (*channel); above != nullptr; above = findChannelAbove (*above))
                channel = above;

            add (layer, channel);
        }
    }
    else if (hasClassName (layer, pluginClassNames::stageSurfaceLayer) || hasClassName (layer, pluginClassNames::stageMappingLayer))
    {
        const auto* name = hasClassName (layer, pluginClassNames::stageSurfaceLayer) ? "surface" : "mapping";

        if (auto* display = dynamic_cast<StageDisplay*> (readPointer (layer, name, &declarator)))
            add (layer, findSourceContentMap (*display, declarator));
    }
    else if (hasClassName (layer, pluginClassNames::stagePreview3dLayer) || hasClassName (layer, pluginClassNames::stageSimulation3dLayer))
    {
        if (auto* pipeline = findPipeline (compo, false))
        {
            EnumerateStageIncomingConnectionsVisitor stageVisitor (compo, layer, connections, declarator);
            acceptElement (pipeline->stage, stageVisitor);
        }
    }
}

//==============================================================================
EnumerateStageIncomingConnectionsVisitor::EnumerateStageIncomingConnectionsVisitor (ProcessorCompo& c, Element& l,
                                                                                    std::vector<PipelineConnectionEntry>& list,
                                                                                    zek::VariableDependenciesDeclarator& d)
    : compo (c), layer (l), connections (list), declarator (d)
{
}

void EnumerateStageIncomingConnectionsVisitor::visitSurface (Element& element)
{
    visitDisplay (element);
    traverse (ElementKind::Surface, element);
}

void EnumerateStageIncomingConnectionsVisitor::visitLedScreen (Element& element)
{
    visitDisplay (element);
    traverse (ElementKind::LedScreen, element);
}

void EnumerateStageIncomingConnectionsVisitor::visitDisplay (Element& element)
{
    if (auto* display = dynamic_cast<StageDisplay*> (&element))
        if (auto* map = findSourceContentMap (*display, declarator))
            connections.push_back ({ &layer, map, &compo });
}

} // namespace palvo
