/*
 * Resolves what a pipeline source pointer leads to, sorting the target by its dynamic type.
 * getSourceNode finds the single node behind the target, while enumerateIncomingConnections fills
 * sets that the caller owns and hands compos on to enumerateCompoIncomingConnections. The sets are
 * only added to, so the results of several pointers can gather in them. An empty pointer fails
 * each cast and yields null or untouched sets.
 */
#include "PalvoSDK/Project/Pipeline/PipelineSourceWeakPointer.h"

#include "PalvoSDK/Layer/VideoRasterizer.h"
#include "PalvoSDK/Project/Pipeline/ContentArea.h"
#include "PalvoSDK/Project/Pipeline/ContentMap.h"
#include "PalvoSDK/Project/Pipeline/PipelineBuildVisitors.h"
#include "PalvoSDK/Project/Pipeline/ProcessorCompo.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

zek::Class* PipelineSourceWeakPointer::computeClass()
{
    // The static class can be null; the class of the base weak pointer then answers in its place.
    if (auto* cls = PipelineSourceWeakPointerClass::getInstance())
        return cls;

    return zek::WeakPointer<Element>::computeClass();
}

namespace
{
    Element* findOwningElement (zek::Object& object)
    {
        // Starts at the parent, so an object that is itself an element is not reported as its own
        // owner.
        for (auto* ancestor = object.getParent(); ancestor != nullptr; ancestor = ancestor->getParent())
            if (auto* element = dynamic_cast<Element*> (ancestor))
                return element;

        return nullptr;
    }
}

Element* PipelineSourceWeakPointer::getSourceNode()
{
    auto* target = get();

    if (dynamic_cast<ContentArea*> (target) != nullptr)
        return findContentMapOf (*target);

    if (dynamic_cast<VideoRasterizer*> (target) != nullptr)
        return findOwningElement (*target);

    return nullptr;
}

void PipelineSourceWeakPointer::enumerateIncomingConnections (std::set<ContentMap*>& maps, std::set<ProcessorCompo*>& compos,
                                                              std::set<Channel*>& channels)
{
    auto* target = get();

    if (dynamic_cast<VideoRasterizer*> (target) != nullptr)
    {
        // Only the direct parent counts here, whereas getSourceNode climbs until it meets an
        // element.
        if (auto* map = dynamic_cast<ContentMap*> (target->getParent()))
        {
            maps.insert (map);
        }
        else if (auto* compo = dynamic_cast<ProcessorCompo*> (target->getParent()))
        {
            compos.insert (compo);
            enumerateCompoIncomingConnections (*compo, maps, compos, channels);
        }
    }
    else if (dynamic_cast<ContentArea*> (target) != nullptr)
    {
        if (auto* map = dynamic_cast<ContentMap*> (findContentMapOf (*target)))
            maps.insert (map);
    }
}

PALVO_DEFINE_STATIC_CLASS (PipelineSourceWeakPointer)

PipelineSourceWeakPointerClass::PipelineSourceWeakPointerClass()
    : CppClassOf ({ "WeakPointer(Element)", false, { { "textWhenEmpty", "\"< Not connected >\"" } } })
{
}

} // namespace palvo
