/*
 * Gives a 3D channel selection its tree, with a pipeline found by getRoot at the top, the nested
 * channels listed by getChildren below it, and isSelectableItem deciding which of these nodes may
 * be picked.
 */
#include "PalvoSDK/Project/Pipeline/Channel3dSelection.h"

#include "PalvoSDK/Graphics/Widget/ObjectHelper.h"
#include "PalvoSDK/Project/Pipeline/Pipeline.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/ObjectCast.h"

namespace palvo
{

namespace
{
    // Appends without clearing children, and skips null slots so that they never reach the list.
    void appendElements (const zek::ObjectOwnedVector& vector, std::vector<zek::Object*>& children)
    {
        for (auto* element : vector.getElements())
            if (element != nullptr)
                children.push_back (element);
    }
}

Channel3dSelection::Channel3dSelection() = default;
Channel3dSelection::~Channel3dSelection() = default;

zek::Object* Channel3dSelection::getRoot()
{
    const zek::Object* from = this;

    // A helper without a target leaves `from` at the selection, so the search then starts there.
    if (auto* helper = zek::findAncestorOfType<ObjectHelper> (*this, -1))
        if (auto* target = helper->getTarget())
            from = target;

    return findPipeline (*from);
}

void Channel3dSelection::getChildren (zek::Object& object, std::vector<zek::Object*>& children)
{
    if (auto* pipeline = dynamic_cast<Pipeline*> (&object))
        appendElements (pipeline->channels, children);
    else if (auto* channel = dynamic_cast<Channel3d*> (&object))
        appendElements (channel->channels, children);
    else
        TypedHierarchicalSelection::getChildren (object, children);
}

bool Channel3dSelection::isSelectableItem (zek::Object& object)
{
    // The test goes through the meta-classes, so a derived channel class passes, and a class
    // missing on either side means not selectable.
    auto* channelClass = Channel3d::getStaticClass();
    auto* cls = object.getClass();
    return channelClass != nullptr && cls != nullptr && cls->inheritsFrom (channelClass);
}

PALVO_DEFINE_STATIC_CLASS (Channel3dSelection)

Channel3dSelectionClass::Channel3dSelectionClass() : CppClassOf ({ "HierarchicalSelection(Channel3d)" }) {}

} // namespace palvo
