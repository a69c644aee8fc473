#pragma once

#include "PalvoSDK/Element/ElementVisitor.h"

#include <vector>

namespace zek { class VariableDependenciesDeclarator; }

namespace palvo
{

class ContentMap;
class ProcessorCompo;

/** The content map object lies in (its nearest content-map ancestor), or null. */
ContentMap* findContentMapOf (zek::Object& object);

/** A link of the pipeline graph: the element that stores it (a layer, a texture modifier, a mapping,
    or the pipeline's `outputs` vector), the upstream node and the downstream node. */
struct PipelineConnection
{
    zek::Object* holder = nullptr;
    Element* from = nullptr;
    Element* to = nullptr;

    bool operator== (const PipelineConnection& other) const noexcept
    {
        return holder == other.holder && from == other.from && to == other.to;
    }
};

//==============================================================================
/**
    Finds what feeds a processor compo: one connection (consumer, feeding node, compo) for each
    element of the compo that pulls content (3D channel layers, modifier-stack pulls, stage surface
    and mapping layers, stage preview and simulation layers, pipeline texture generators, possibly
    behind a mapper). Every variable it reads is declared to the declarator, so that a change of one
    of them rebuilds the pipeline. It visits inactive elements too. The extension classes it
    recognises are known by their class names (PluginClassNames.h) and read through named variables.
*/
class EnumerateCompoIncomingConnectionsVisitor : public DefaultElementVisitor
{
public:
    EnumerateCompoIncomingConnectionsVisitor (ProcessorCompo& compo, zek::VariableDependenciesDeclarator& declarator);

    bool visitsInactiveElements() override          { return true; }

    void visitCompo (Element& element) override;
    void visitGroupLayer (Element& element) override;
    void visitGroup3dLayer (Element& element) override;
    void visitScene (Element& element) override;
    void visitTextureModifier (Element& element) override;
    void visitTextureGenerator (Element& element) override;
    void visitLayer (Element& element) override;
    void visitTextureLayer (Element& element) override;
    void visitGeometryLayer (Element& element) override;

    /** The connections found, in the order of the walk. */
    const std::vector<PipelineConnection>& getConnections() const noexcept  { return connections; }

private:
    ProcessorCompo& compo;
    zek::VariableDependenciesDeclarator& declarator;
    std::vector<PipelineConnection> connections;

    /** Declares element's variable name when it has one; answers it. */
    zek::Object* declare (Element& element, const char* name);
    /** The connections of a layer, by its class name. */
    void addLayerConnections (Element& layer);
    void declareLayersAndTraverse (ElementKind kind, Element& element);
    void addLayerConnectionsAndTraverse (ElementKind kind, Element& element);
    void add (zek::Object& holder, Element* from);
};

/**
    The part of the stage a stage preview or simulation layer of a processor compo shows: one
    connection (layer, content map, compo) for every surface and LED screen whose `source` lies in a
    content map, each `source` declared to the declarator.
*/
class EnumerateStageIncomingConnectionsVisitor : public DefaultElementVisitor
{
public:
    EnumerateStageIncomingConnectionsVisitor (ProcessorCompo& compo, Element& layer, std::vector<PipelineConnection>& connections,
                                              zek::VariableDependenciesDeclarator& declarator);

    void visitSurface (Element& element) override;
    void visitLedScreen (Element& element) override;

private:
    ProcessorCompo& compo;
    Element& layer;
    std::vector<PipelineConnection>& connections;
    zek::VariableDependenciesDeclarator& declarator;

    void addDisplayConnection (Element& display);
};

} // namespace palvo
