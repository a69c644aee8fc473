#pragma once

#include "PalvoSDK/Element/ElementVisitor.h"
#include "PalvoSDK/Project/Pipeline/EnumerateCompoIncomingConnectionsVisitor.h"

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

} // namespace palvo
