#pragma once

#include "Zek/Core/Object.h"

namespace palvo
{

//==============================================================================
/** Marks the document classes (palvo::Document derives from it, in a later module): a composition
    placed directly in a document has one as its grandparent. What the elements read of the document
    that holds them comes through it; a marked object that is no document answers the defaults. */
class DocumentMarker
{
public:
    virtual ~DocumentMarker() = default;

    /** The element the document holds, or null. */
    virtual zek::Object* getContent() const         { return nullptr; }
    /** The variable holding the document's name, which the element at its top shows; null when none. */
    virtual zek::Object* getNameVariable()          { return nullptr; }
    /** Whether something draws the document's content: its elements are loaded only then. A marked
        object that counts no users answers true, so that its elements load as those of no document. */
    virtual bool hasGraphicsUsers() const           { return true; }
};

/** The document that holds object, or null: its parent when that is a document, else the nearest
    ancestor that is a document of a registered class, as zek::Object::findAncestorOfClass finds it
    (the walk ends at the top of a default instance). */
inline DocumentMarker* findDocumentAncestor (const zek::Object& object)
{
    for (auto* ancestor = object.getParent(); ancestor != nullptr; ancestor = ancestor->getParent())
    {
        if (auto* document = dynamic_cast<DocumentMarker*> (ancestor))
            if (ancestor == object.getParent() || ancestor->getClass() != nullptr)
                return document;

        if (ancestor->isDefaultInstanceRoot())
            break;
    }

    return nullptr;
}

} // namespace palvo
