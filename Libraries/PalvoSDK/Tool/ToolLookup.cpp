/*
 * Finds, collects and creates tools by walking up the parent chain from an object through the
 * annotated elements that hold them. The anonymous helpers supply the steps of the walk, the class
 * and editability test, and the scope element at which some walks stop. findOrCreateTool searches
 * with findTool first and falls back to createTool, which asks findToolHost where the new tool
 * goes. No state is kept between calls, so results follow the object tree as it stands at the
 * time.
 */
#include "PalvoSDK/Tool/ToolLookup.h"

#include "PalvoSDK/File/Document.h"
#include "PalvoSDK/Layer/Compo.h"
#include "PalvoSDK/Layer/Group3dLayer.h"
#include "PalvoSDK/Layer/GroupLayer.h"
#include "PalvoSDK/Layer/Layer.h"
#include "PalvoSDK/Layer/Scene.h"
#include "PalvoSDK/Tool/Bank.h"
#include "Zek/Core/Accessor.h"
#include "Zek/Core/ClassRegistry.h"

namespace palvo
{

namespace
{
    // The search starts at object itself, so an annotated element is its own first host. A null
    // object gives null.
    AnnotatedElement* toolLookupAnnotatedAbove (const zek::Object* object)
    {
        for (auto* level = object; level != nullptr; level = level->getParent())
            if (auto* annotated = dynamic_cast<AnnotatedElement*> (const_cast<zek::Object*> (level)))
                return annotated;

        return nullptr;
    }

    /** The annotated element a walk goes to after host: the one above host's parent. */
    AnnotatedElement* toolLookupNextHost (const AnnotatedElement& host)
    {
        // Starting at the parent is what moves the walk on; starting at host would return host
        // again and loop forever.
        return toolLookupAnnotatedAbove (host.getParent());
    }

    /** The element that bounds the lookups from object (Element::getScopeElement of the nearest
        element at or above it), or null. */
    AnnotatedElement* toolLookupRoot (const zek::Object* object)
    {
        for (auto* level = object; level != nullptr; level = level->getParent())
            if (auto* element = dynamic_cast<const Element*> (level))
                return element->getScopeElement();

        return nullptr;
    }

    bool toolLookupAccepts (Tool& tool, const zek::Class& cls, ToolEditability editability)
    {
        auto* toolClass = tool.getClass();

        // The exact class is compared separately, so a match does not depend on whether
        // inheritsFrom counts a class as its own base.
        if (toolClass == nullptr || ! (toolClass == &cls || toolClass->inheritsFrom (&cls)))
            return false;

        return editability == ToolEditability::any || tool.editable.getValue() == zek::ActivationState::active;
    }

    /** Calls fn with every tool of host that the lookup accepts, in order, until fn returns true. */
    template <class Fn>
    bool toolLookupScan (const AnnotatedElement& host, const zek::Class& cls, ToolEditability editability, Fn&& fn)
    {
        // The count is read once, so fn must not add or remove tools while the scan runs.
        const auto numTools = host.tools.getNumElements();

        for (int i = 0; i < numTools; ++i)
            if (auto* tool = host.tools.getTypedElement (i); tool != nullptr && toolLookupAccepts (*tool, cls, editability))
                if (fn (*tool))
                    return true;

        return false;
    }

    /** The classes whose elements receive the new tools placed near the content. */
    bool toolLookupIsContentHost (const AnnotatedElement& element, const AnnotatedElement* root)
    {
        if (&element == root)
            return true;

        // Two levels up covers an element whose direct parent sits between it and the Document.
        if (auto* grandParent = element.getParent() != nullptr ? element.getParent()->getParent() : nullptr)
            if (dynamic_cast<Document*> (grandParent) != nullptr)
                return true;

        auto* cls = const_cast<AnnotatedElement&> (element).getClass();

        if (cls == nullptr)
            return false;

        for (auto* contentClass : { Compo::getStaticClass(), Group3dLayer::getStaticClass(), Scene::getStaticClass(),
                                    GroupLayer::getStaticClass() })
            if (contentClass != nullptr && cls->inheritsFrom (contentClass))
                return true;

        return false;
    }
}

//==============================================================================
AnnotatedElement* findAnnotatedElementAbove (const zek::Object* object)
{
    return toolLookupAnnotatedAbove (object);
}

// Nearer hosts win over farther ones, and within one host the first accepted tool wins.
Tool* findTool (const zek::Object* object, const zek::Class* cls, ToolReach reach, ToolEditability editability)
{
    if (object == nullptr || cls == nullptr)
        return nullptr;

    auto* host = toolLookupAnnotatedAbove (object);
    const AnnotatedElement* root = nullptr;
    bool rootKnown = false;

    while (host != nullptr)
    {
        Tool* found = nullptr;

        if (toolLookupScan (*host, *cls, editability, [&found] (Tool& tool) { found = &tool; return true; }))
            return found;

        if (reach == ToolReach::nearestOnly)
            return nullptr;

        // The bound is only needed once the walk would leave the first element.
        if (! rootKnown)
        {
            root = toolLookupRoot (object);
            rootKnown = true;
        }

        // Tested after the scan, so the root's own tools are still searched. With a null root the
        // walk runs to the topmost annotated element.
        if (host == root)
            return nullptr;

        host = toolLookupNextHost (*host);
    }

    return nullptr;
}

// Tools come out nearest host first, in list order within each host. The walk does not consult
// toolLookupRoot.
std::vector<Tool*> collectTools (const zek::Object* object, const zek::Class* cls, ToolReach reach, ToolEditability editability)
{
    std::vector<Tool*> result;

    if (object == nullptr || cls == nullptr)
        return result;

    for (auto* host = toolLookupAnnotatedAbove (object); host != nullptr; host = toolLookupNextHost (*host))
    {
        // Returning false keeps the scan going, so every accepted tool of the host is gathered.
        toolLookupScan (*host, *cls, editability, [&result] (Tool& tool) { result.push_back (&tool); return false; });

        if (reach == ToolReach::nearestOnly)
            break;
    }

    return result;
}

// With nearestOnly the placement is ignored and the first annotated element at or above object is
// used.
zek::OwnedVector<Tool>* findToolHost (const zek::Object* object, ToolReach reach, ToolPlacement placement)
{
    auto* host = toolLookupAnnotatedAbove (object);

    if (reach != ToolReach::nearestOnly && host != nullptr)
    {
        auto* root = toolLookupRoot (object);

        if (placement == ToolPlacement::documentRoot)
        {
            // root may be null, in which case no host is returned.
            host = root;
        }
        else
        {
            while (host != nullptr && ! toolLookupIsContentHost (*host, root))
                host = toolLookupNextHost (*host);
        }
    }

    if (host == nullptr)
        return nullptr;

    // A host that stands in for another annotated element hands over that element's list;
    // otherwise the cast gives null and host stays.
    if (auto* proxied = dynamic_cast<AnnotatedElement*> (host->getProxiedElement()))
        host = proxied;

    return &host->tools;
}

Tool* createTool (zek::Object* object, zek::Class* cls, ToolReach reach)
{
    if (object == nullptr || cls == nullptr)
        return nullptr;

    // The instance is made before the host is sought because a Bank's placement is asked of the
    // object itself.
    auto* created = cls->createObject();
    auto* tool = dynamic_cast<Tool*> (created);

    if (tool == nullptr)
    {
        if (created != nullptr)
            created->destroy();

        return nullptr;
    }

    auto* bank = dynamic_cast<Bank*> (tool);
    // With a wider reach, a tool that is not a Bank goes to the root, while a Bank whose
    // belongsToDocumentRoot is false goes to the nearest content host.
    const auto placement = bank == nullptr || bank->belongsToDocumentRoot() ? ToolPlacement::documentRoot
                                                                           : ToolPlacement::nearestContent;
    auto* host = findToolHost (object, reach, placement);

    if (host == nullptr)
    {
        // The tool is in no list yet, so it has to be destroyed here or it would leak.
        tool->destroy();
        return nullptr;
    }

    // Opened only after the failure exits, so a failed creation starts no transaction. It must
    // precede append for the change to fall inside it.
    const zek::TransactionScope transaction ("Create " + tool->getClassFriendlyName(), *host);
    host->append (tool, true);
    return tool;
}

// A tool rejected for its editability counts as not found, so a host with one inactive tool of cls
// can receive a second. The created tool is not tested against editability.
Tool* findOrCreateTool (zek::Object* object, zek::Class* cls, ToolReach reach, ToolEditability editability)
{
    if (auto* found = findTool (object, cls, reach, editability))
        return found;

    if (object == nullptr || cls == nullptr)
        return nullptr;

    return createTool (object, cls, reach);
}

} // namespace palvo
