/*
 * Finds out what feeds a compo by walking its elements and noting a connection for each source
 * that a layer or texture modifier inside it shows. Along the way variables such as "layers" and
 * "channel" are reported to a dependency declarator. Layers that show the stage start a second
 * visitor over the pipeline's stage, which appends to the same list of connections.
 * enumerateCompoIncomingConnections runs this walk without tracking dependencies, sorts the
 * sources into maps, compos and channels, and goes on into each feeding compo.
 */
#include "PalvoSDK/Project/Pipeline/EnumerateCompoIncomingConnectionsVisitor.h"

#include "PalvoSDK/Layer/Layer.h"
#include "PalvoSDK/Layer/TextureGenerator.h"
#include "PalvoSDK/PluginClassNames.h"
#include "PalvoSDK/Project/Pipeline/Channel.h"
#include "PalvoSDK/Project/Pipeline/ContentMap.h"
#include "PalvoSDK/Project/Pipeline/Pipeline.h"
#include "PalvoSDK/Project/Pipeline/ProcessorCompo.h"
#include "PalvoSDK/Project/Stage/StageDisplay.h"
#include "Zek/Core/ObjectCast.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

namespace
{
    /** What a pointer variable holds (a weak or an owned pointer), or null. */
    zek::Object* getPointerTarget (zek::Object* variable)
    {
        // A null variable fails both casts and gives null, so callers can pass the answer of
        // declare or findVariable unchecked.
        if (auto* weak = dynamic_cast<zek::ObjectWeakPointer*> (variable))
            return weak->get();

        if (auto* owned = dynamic_cast<zek::ObjectOwnedPointer*> (variable))
            return owned->get();

        return nullptr;
    }

    /** The outermost channel around channel (channel itself when it is no sub-channel). */
    Channel& findOutermostChannel (Channel& channel)
    {
        auto* outermost = &channel;

        // Climbs one channel at a time until none is above. For C inside B inside A it goes from C
        // to B to A and returns A.
        while (auto* above = zek::findAncestorOfType<Channel> (*outermost, -1))
            outermost = above;

        return *outermost;
    }
}

ContentMap* findContentMapOf (zek::Object& object)
{
    return zek::findAncestorOfType<ContentMap> (object, -1);
}

//==============================================================================
EnumerateCompoIncomingConnectionsVisitor::EnumerateCompoIncomingConnectionsVisitor (ProcessorCompo& c,
                                                                                    zek::VariableDependenciesDeclarator& d)
    : compo (c), declarator (d)
{
}

// Looks the variable up, reports it and hands it back, so a caller can declare and read it in one
// expression. An element without a variable of that name gives null, and nothing is declared.
zek::Object* EnumerateCompoIncomingConnectionsVisitor::declare (Element& element, const char* name)
{
    auto* variable = element.findVariable (name);

    if (variable != nullptr)
        declarator.declareDependency (*variable);

    return variable;
}

void EnumerateCompoIncomingConnectionsVisitor::add (zek::Object& holder, Element* from)
{
    // Null sources are dropped here, which lets callers pass a failed cast or search straight in.
    // The compo being walked is the receiving end of each connection.
    if (from != nullptr)
        connections.push_back ({ &holder, from, &compo });
}

// Declares the list itself before going into it, so that a group which is still empty is a
// dependency too.
void EnumerateCompoIncomingConnectionsVisitor::declareLayersAndTraverse (ElementKind kind, Element& element)
{
    declare (element, "layers");
    traverse (kind, element);
}

void EnumerateCompoIncomingConnectionsVisitor::visitCompo (Element& e)          { declareLayersAndTraverse (ElementKind::Compo, e); }
void EnumerateCompoIncomingConnectionsVisitor::visitGroupLayer (Element& e)     { declareLayersAndTraverse (ElementKind::GroupLayer, e); }
void EnumerateCompoIncomingConnectionsVisitor::visitGroup3dLayer (Element& e)   { declareLayersAndTraverse (ElementKind::Group3dLayer, e); }
void EnumerateCompoIncomingConnectionsVisitor::visitScene (Element& e)          { declareLayersAndTraverse (ElementKind::Scene, e); }

// The connection starts at the very channel the modifier names, while a 3D pull layer uses the
// outermost channel around it. The modifier itself is noted as the holder, not its layer.
void EnumerateCompoIncomingConnectionsVisitor::visitTextureModifier (Element& element)
{
    if (element.getClassName() == pluginClassNames::pullModifierStackTextureModifier)
        add (element, dynamic_cast<Channel*> (getPointerTarget (declare (element, "channel"))));

    traverse (ElementKind::TextureModifier, element);
}

void EnumerateCompoIncomingConnectionsVisitor::visitTextureGenerator (Element& element)
{
    declare (element, "modifiers");

    // Only a generator whose parent element is a layer makes a connection, and that layer becomes
    // its holder. The traversal at the end runs in either case.
    if (auto* layer = dynamic_cast<Layer*> (element.getParentElement()))
    {
        // A mapper shows the generator it holds as its input.
        auto* generator = &element;

        if (element.getClassName() == pluginClassNames::mapperTextureGenerator)
            generator = dynamic_cast<TextureGenerator*> (getPointerTarget (element.findVariable ("input")));

        // The pointer is null here when a mapper has no input or one that is no texture generator.
        if (generator != nullptr && generator->getClassName() == pluginClassNames::pipelineTextureGenerator)
        {
            if (auto* source = getPointerTarget (declare (*generator, "source")))
            {
                // The source's direct parent is the node when it is an element: for a map's
                // rasterizer this is the content map. Otherwise the content map further up is
                // taken, and without one add drops the connection.
                Element* node = dynamic_cast<Element*> (source->getParent());

                if (node == nullptr)
                    node = findContentMapOf (*source);

                add (*layer, node);
            }
        }
    }

    traverse (ElementKind::TextureGenerator, element);
}

void EnumerateCompoIncomingConnectionsVisitor::addLayerConnections (Element& layer)
{
    const auto className = layer.getClassName();

    if (className == pluginClassNames::pull3dChannelLayer)
    {
        // A sub-channel is replaced by the outermost channel, so layers pulling different parts of
        // one channel lead to the same node.
        if (auto* channel = dynamic_cast<Channel*> (getPointerTarget (declare (layer, "channel"))))
            add (layer, &findOutermostChannel (*channel));
    }
    else if (className == pluginClassNames::stageSurfaceLayer || className == pluginClassNames::stageMappingLayer)
    {
        auto* variable = declare (layer, className == pluginClassNames::stageSurfaceLayer ? "surface" : "mapping");

        // An empty pointer, a display without a source or a source outside a content map each end
        // without a connection.
        if (auto* display = dynamic_cast<StageDisplay*> (getPointerTarget (variable)))
            if (auto* source = display->source.get())
                add (layer, findContentMapOf (*source));
    }
    else if (className == pluginClassNames::stagePreview3dLayer || className == pluginClassNames::stageSimulation3dLayer)
    {
        // These layers show the stage as a whole, so the displays found on it count as inputs of
        // this one layer. The stage visitor writes into this visitor's own list by reference.
        if (auto* pipeline = findPipeline (compo, false))
        {
            EnumerateStageIncomingConnectionsVisitor stageVisitor (compo, layer, connections, declarator);
            acceptElement (pipeline->stage, stageVisitor);
        }
    }
}

// The layer's own connections enter the list before those of the elements inside it.
void EnumerateCompoIncomingConnectionsVisitor::addLayerConnectionsAndTraverse (ElementKind kind, Element& element)
{
    addLayerConnections (element);
    traverse (kind, element);
}

// The extension layers may be of any layer kind.
void EnumerateCompoIncomingConnectionsVisitor::visitLayer (Element& e)          { addLayerConnectionsAndTraverse (ElementKind::Layer, e); }
void EnumerateCompoIncomingConnectionsVisitor::visitTextureLayer (Element& e)   { addLayerConnectionsAndTraverse (ElementKind::TextureLayer, e); }
void EnumerateCompoIncomingConnectionsVisitor::visitGeometryLayer (Element& e)  { addLayerConnectionsAndTraverse (ElementKind::GeometryLayer, e); }

//==============================================================================
EnumerateStageIncomingConnectionsVisitor::EnumerateStageIncomingConnectionsVisitor (ProcessorCompo& c, Element& l,
                                                                                    std::vector<PipelineConnection>& found,
                                                                                    zek::VariableDependenciesDeclarator& d)
    : compo (c), layer (l), connections (found), declarator (d)
{
}

void EnumerateStageIncomingConnectionsVisitor::addDisplayConnection (Element& element)
{
    if (auto* display = dynamic_cast<StageDisplay*> (&element))
    {
        // Declared before the source is read, so a display that has none yet is still a dependency
        // and a source set later can be noticed.
        declarator.declareDependency (display->source);

        if (auto* source = display->source.get())
            if (auto* map = findContentMapOf (*source))
                connections.push_back ({ &layer, map, &compo });
    }
}

// The traversal goes on below the surface, so displays nested inside it are found as well.
void EnumerateStageIncomingConnectionsVisitor::visitSurface (Element& element)
{
    addDisplayConnection (element);
    traverse (ElementKind::Surface, element);
}

void EnumerateStageIncomingConnectionsVisitor::visitLedScreen (Element& element)
{
    addDisplayConnection (element);
    traverse (ElementKind::LedScreen, element);
}

//==============================================================================
void enumerateCompoIncomingConnections (ProcessorCompo& compo, std::set<ContentMap*>& maps,
                                        std::set<ProcessorCompo*>& compos, std::set<Channel*>& channels)
{
    // Only the connections are wanted here, so the declarations the visitor makes go to a
    // declarator that ignores them.
    zek::IgnoreVariableDependenciesDeclarator ignore;
    EnumerateCompoIncomingConnectionsVisitor visitor (compo, ignore);
    acceptElement (compo, visitor);

    // A source that is neither a map, a channel nor a compo is left out of the three sets.
    for (const auto& connection : visitor.getConnections())
    {
        auto* node = connection.from;

        if (auto* map = dynamic_cast<ContentMap*> (node))
        {
            maps.insert (map);
        }
        else if (auto* channel = dynamic_cast<Channel*> (node))
        {
            channels.insert (channel);
        }
        else if (auto* feeding = dynamic_cast<ProcessorCompo*> (node))
        {
            // A compo already being walked (compos feeding each other) is not walked again.
            if ((feeding->getFlags() & compoBeingEnumeratedFlags) == compoBeingEnumeratedFlags)
                continue;

            compos.insert (feeding);
            // The flag marks the compos on the current path and must be cleared after the
            // recursion, or later calls would skip this compo. If A and B feed each other, a call
            // for A adds and flags B, whose walk adds and flags A, whose walk finds B flagged and
            // stops; A is then in its own result.
            feeding->setFlag (compoBeingEnumeratedFlags);
            // The same sets are passed down, so indirect sources are gathered too. A compo reached
            // along two separate paths is walked twice, but the sets keep one entry.
            enumerateCompoIncomingConnections (*feeding, maps, compos, channels);
            feeding->setFlag (compoBeingEnumeratedFlags, false);
        }
    }
}

} // namespace palvo
