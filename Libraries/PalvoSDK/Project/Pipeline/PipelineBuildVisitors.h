#pragma once

#include "PalvoSDK/Element/ElementVisitor.h"

#include <vector>

namespace zek { class VariableDependenciesDeclarator; }

namespace palvo
{

class ProcessorCompo;

//==============================================================================
/** A node of a pipeline's graph: its kind (a PipelineNodeType value) and the element it is. */
struct PipelineNodeEntry
{
    int kind;
    Element* element;
};

/** A link of a pipeline's graph: the object it is stored in (a layer, a texture modifier, a
    mapping, the pipeline's `outputs`), the node upstream and the node downstream. */
struct PipelineConnectionEntry
{
    zek::Object* holder;
    Element* from;
    Element* to;
};

//==============================================================================
/** Gathers the processor compos of a stage: each projector's `processor`, and each display's own
    `processor` while the display's `source` is that processor's rasterizer (at the end, once each,
    notifying nothing). Declares the groups' `elements` and `cameras` and the displays' `source` to
    the declarator when one is given. Inactive elements are walked too. */
class GetStageProcessorsVisitor : public DefaultElementVisitor
{
public:
    GetStageProcessorsVisitor (std::vector<ProcessorCompo*>& compos, zek::VariableDependenciesDeclarator* declarator);

    bool visitsInactiveElements() override      { return true; }
    void visitGroupStageElement (Element&) override;
    void visitVideoProjector (Element&) override;
    void visitSurface (Element&) override;
    void visitLedScreen (Element&) override;

private:
    void visitDisplay (Element& display);

    std::vector<ProcessorCompo*>& compos;
    zek::VariableDependenciesDeclarator* declarator;
};

/** Appends compo to compos unless it is there already. */
void addProcessorCompoOnce (std::vector<ProcessorCompo*>& compos, ProcessorCompo* compo);

//==============================================================================
/** Lists the nodes that feed a processor compo, one (layer or modifier, feeding node, compo) entry
    for each layer, generator or modifier of the compo that pulls content from the pipeline (the
    extension classes named in pluginClassNames, recognised by their class names and read by their
    variables' names), declaring every variable it reads. Inactive elements are walked too. */
class EnumerateCompoIncomingConnectionsVisitor : public DefaultElementVisitor
{
public:
    EnumerateCompoIncomingConnectionsVisitor (ProcessorCompo& compo, zek::VariableDependenciesDeclarator& declarator);

    ProcessorCompo& compo;
    std::vector<PipelineConnectionEntry> connections;
    zek::VariableDependenciesDeclarator& declarator;

    bool visitsInactiveElements() override      { return true; }
    void visitCompo (Element&) override;
    void visitGroupLayer (Element&) override;
    void visitGroup3dLayer (Element&) override;
    void visitScene (Element&) override;
    void visitTextureModifier (Element&) override;
    void visitTextureGenerator (Element&) override;
    void visitLayer (Element&) override;
    void visitTextureLayer (Element&) override;
    void visitGeometryLayer (Element&) override;

private:
    void examineLayer (Element& layer);
    void add (zek::Object& holder, Element* from);
};

/** For a stage preview or simulation layer of a compo: one (layer, content map, compo) entry for
    each surface or LED screen of the stage whose `source` lies in a content map. */
class EnumerateStageIncomingConnectionsVisitor : public DefaultElementVisitor
{
public:
    EnumerateStageIncomingConnectionsVisitor (ProcessorCompo& compo, Element& layer, std::vector<PipelineConnectionEntry>& connections,
                                              zek::VariableDependenciesDeclarator& declarator);

    bool visitsInactiveElements() override      { return true; }
    void visitSurface (Element&) override;
    void visitLedScreen (Element&) override;

private:
    void visitDisplay (Element& display);

    ProcessorCompo& compo;
    Element& layer;
    std::vector<PipelineConnectionEntry>& connections;
    zek::VariableDependenciesDeclarator& declarator;
};

/** The content map an object lies in: its parent when that is one, else its nearest content-map
    ancestor; null when none. */
Element* findContentMapOf (zek::Object& object);

} // namespace palvo
