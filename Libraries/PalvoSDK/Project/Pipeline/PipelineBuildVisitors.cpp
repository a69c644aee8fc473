/*
 * Walks a stage's element tree and collects the processor compos of its projectors and displays
 * into a list the caller owns. Each visit method deals with its own element first and then calls
 * traverse with that element's kind to go deeper. When a declarator is given, the variables that
 * shape the result are declared to it along the way.
 */
#include "PalvoSDK/Project/Pipeline/PipelineBuildVisitors.h"

#include "PalvoSDK/Project/Pipeline/ContentMap.h"
#include "PalvoSDK/Project/Pipeline/ProcessorCompo.h"
#include "PalvoSDK/Project/Stage/StageDisplay.h"
#include "PalvoSDK/Project/Stage/VideoProjector.h"
#include "Zek/Pointer/ObjectPointerBase.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

#include <algorithm>

namespace palvo
{

namespace
{
    // A null declarator or a name the object has no variable for is skipped silently, so callers
    // test neither.
    void declareVariable (zek::Object& object, const char* name, zek::VariableDependenciesDeclarator* declarator)
    {
        if (declarator != nullptr)
            if (auto* variable = object.findVariable (name))
                declarator->declareDependency (*variable);
    }
}

void addProcessorCompoOnce (std::vector<ProcessorCompo*>& compos, ProcessorCompo* compo)
{
    // The linear search keeps the compos in the order they were first met; a compo reached twice
    // adds nothing.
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

    // Declared before the comparison below, so a display whose source is something else now still
    // counts as a dependency: switching its source later can change the result.
    if (declarator != nullptr)
        declarator->declareDependency (display->source);

    // A display fed by its own processor makes that processor one of the stage's.
    if (display->source.get() == &display->processor.rasterizer)
        addProcessorCompoOnce (compos, &display->processor);
}

} // namespace palvo
