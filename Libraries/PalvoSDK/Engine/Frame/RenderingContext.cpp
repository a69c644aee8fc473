/*
 * Keeps a list of elements and, on each updateElements call, hands the active ones to a function
 * installed through a static hook, along with the context's own frame information. The lookups for
 * the project and the document climb from the context through its parents, so a context without a
 * parent finds neither.
 */
#include "PalvoSDK/Engine/Frame/RenderingContext.h"

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Engine/Configuration/EngineConfiguration.h"
#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Type/Document.h"
#include "PalvoSDK/Type/Pipeline.h"
#include "Zek/Core/ClassRegistry.h"

namespace palvo
{

PALVO_DEFINE_STATIC_CLASS (RenderingContext)

zek::Hook<bool (Element&, FrameInformation&)> RenderingContext::elementUpdate;

RenderingContext::RenderingContext()
    : Object (RenderingContextClass::getInstance())
{
    // Both members get this context as their parent, so a walk up from either one reaches the
    // context and what lies above it.
    frameInformation.setParent (this);
    updateList.setParent (this);
}

RenderingContext::~RenderingContext() = default;

void RenderingContext::addElement (zek::Object& element)
{
    updateList.add (&element, false);
}

void RenderingContext::removeElement (zek::Object& element)
{
    updateList.remove (&element, true);
}

void RenderingContext::updateElements()
{
    // The hook is read once before the loop, so one pass uses the same function throughout; with
    // none installed the list is not walked.
    auto update = elementUpdate.get();

    if (update == nullptr)
        return;

    for (int i = 0; i < updateList.getNumSelected(); ++i)
        if (auto* element = dynamic_cast<Element*> (updateList.get (i));
             element != nullptr && element->activation.getValue() == zek::ActivationState::active)
            update (*element, frameInformation);
}

// Each round restarts the search from the document just found, so a document whose content is
// empty or no ProjectMarker is passed over and the next one further up is tried.
zek::Object* RenderingContext::getProject()
{
    // The project of the nearest project document above (the project module's classes mark them).
    for (auto* document = findDocumentAncestor (*this); document != nullptr;
         document = findDocumentAncestor (dynamic_cast<zek::Object&> (*document)))
        if (auto* content = document->getContent(); dynamic_cast<ProjectMarker*> (content) != nullptr)
            return content;

    return nullptr;
}

zek::Object* RenderingContext::getDocument()
{
    // The cast keeps null as null, so a context outside any document gives null.
    return dynamic_cast<zek::Object*> (findDocumentAncestor (*this));
}

Device* RenderingContext::getAudioInputDevice()
{
    auto* configuration = getEngineConfiguration (*this);
    return configuration != nullptr ? configuration->getAudioInputDevice() : nullptr;
}

Device* RenderingContext::getAudioOutputDevice()
{
    auto* configuration = getEngineConfiguration (*this);
    return configuration != nullptr ? configuration->getAudioOutputDevice() : nullptr;
}

RenderingContextClass::RenderingContextClass()
    : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (RenderingContext, frameInformation, "FrameInformation", false) } })
{
}

} // namespace palvo
