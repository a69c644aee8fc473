#pragma once

#include "PalvoSDK/Element/Tool.h"

#include <vector>

namespace palvo
{

/**
    Finding, collecting and creating the tools of an element.

    Tools hang on annotated elements (their `tools`). A lookup starts at the annotated element above
    an object: the object itself when it is annotated, else its parent when that is, else the
    nearest annotated ancestor. It searches that element's tools in order, then, unless told to stay
    there, the tools of each annotated element further up, and never beyond the element that bounds
    the object's lookups (Element::getScopeElement: a mapping, channel, content map, stage root or
    processor composition, the master scene of a project, the top element of a document's content).

    A tool matches when its class is the asked class or derives from it. None of these functions
    keeps a pointer: every call walks the tree as it is now. Call them on the thread that owns the
    tree (the message thread for documents being edited, the rendering service for running ones).
*/

/** How far up a lookup goes. */
enum class ToolReach
{
    upToRoot,       ///< from the annotated element above the object up to the lookup root
    nearestOnly     ///< the annotated element above the object only
};

/** Which tools a lookup accepts. */
enum class ToolEditability
{
    any,            ///< every tool of the class
    editableOnly    ///< only tools whose `editable` state is active; the others are passed over
};

/** Where findToolHost places a new tool when it may go further than the nearest annotated element. */
enum class ToolPlacement
{
    nearestContent, ///< the nearest composition, group layer, 3D group, scene or document content element
    documentRoot    ///< the lookup root, when it is an annotated element
};

/** The annotated element above object (see above), or null. */
AnnotatedElement* findAnnotatedElementAbove (const zek::Object* object);

/** The first tool of cls met from object upwards (see above), or null. Null without an object or a
    class, and when nothing up to the root matches. */
Tool* findTool (const zek::Object* object, const zek::Class* cls,
                ToolReach reach = ToolReach::upToRoot, ToolEditability editability = ToolEditability::any);

/** Every matching tool, nearest annotated element first and each one's tools in order. Unlike
    findTool this does not stop at the lookup root: it goes on while there are annotated elements
    above (or stops after the first with ToolReach::nearestOnly). Empty without an object or a class. */
std::vector<Tool*> collectTools (const zek::Object* object, const zek::Class* cls,
                                 ToolReach reach = ToolReach::upToRoot, ToolEditability editability = ToolEditability::any);

/** The `tools` vector that should receive a new tool for object, or null when there is no such
    element. With ToolReach::nearestOnly it is the annotated element above the object's; else the
    placement decides. An element that stands for another (getProxiedElement) hands the tool to the
    element it stands for when that one is annotated. */
zek::OwnedVector<Tool>* findToolHost (const zek::Object* object, ToolReach reach, ToolPlacement placement);

/** Creates a tool of cls and appends it, with a change signal, to the vector findToolHost gives for
    object (the placement from the new bank's belongsToDocumentRoot; a tool that is no bank goes to
    the document root), in one undoable transaction named "Create " + the class's friendly name.
    Null, with nothing created or left behind, when the class makes no tool (abstract, not a tool)
    or there is no host. */
Tool* createTool (zek::Object* object, zek::Class* cls, ToolReach reach = ToolReach::upToRoot);

/** findTool, else, when both object and class are given, createTool (object, cls, reach). */
Tool* findOrCreateTool (zek::Object* object, zek::Class* cls,
                        ToolReach reach = ToolReach::upToRoot, ToolEditability editability = ToolEditability::any);

//==============================================================================
/** The typed forms: the class is ToolType's registered class. */
template <class ToolType>
ToolType* findTool (const zek::Object* object, ToolReach reach = ToolReach::upToRoot,
                    ToolEditability editability = ToolEditability::any)
{
    return dynamic_cast<ToolType*> (findTool (object, ToolType::getStaticClass(), reach, editability));
}

template <class ToolType>
ToolType* findOrCreateTool (zek::Object* object, ToolReach reach = ToolReach::upToRoot,
                            ToolEditability editability = ToolEditability::any)
{
    return dynamic_cast<ToolType*> (findOrCreateTool (object, ToolType::getStaticClass(), reach, editability));
}

} // namespace palvo
