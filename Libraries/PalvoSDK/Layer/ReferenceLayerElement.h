#pragma once

#include "PalvoSDK/Element/ReferenceElement.h"
#include "PalvoSDK/Layer/Layer.h"

namespace palvo
{

//==============================================================================
/**
    A layer that stands for another element of class Referenced (a layer or a scene) held by its
    `referencer` (ReferenceElement: the life cycle, the name and the acquisition), and forwards to the
    referenced element the questions about its content: its content kinds, its targets and whether it
    needs a depth buffer. A layer that reaches itself through a chain of references draws and answers
    nothing instead of recursing. Rendering thread.
*/
template <class Referenced>
class ReferenceLayerElement : public ReferenceElement<Layer, Referenced>
{
public:
    using ReferenceElement<Layer, Referenced>::referencer;
    using ReferenceElement<Layer, Referenced>::acquireReferenced;
    using ReferenceElement<Layer, Referenced>::releaseReferenced;

    //==============================================================================
    /** The shared element's content kinds. */
    void collectContentKinds (bool& has2dContent, bool& has3dContent) override
    {
        if (auto* referenced = acquireReferenced (true))
        {
            referenced->collectContentKinds (has2dContent, has3dContent);
            releaseReferenced();
        }
    }

    /** The targets of the shared element when the reference is shared or has no local copy, else
        of the copy. */
    void collectTargets (SceneTargetSet& targets, bool activeOnly) override
    {
        const auto useShared = referencer.shared.getValue() || referencer.getLocalInstance() == nullptr;

        if (auto* referenced = acquireReferenced (useShared))
        {
            referenced->collectTargets (targets, activeOnly);
            releaseReferenced();
        }
    }

    /** The answer of the element the address designates now, when it is a Referenced. A question
        that comes back here through a chain of references answers false. */
    bool usesDepthBuffer() override
    {
        auto* referenced = dynamic_cast<Referenced*> (referencer.address.getTarget());

        if (referenced == nullptr || askingDepthBuffer)
            return false;

        askingDepthBuffer = true;
        const auto uses = referenced->usesDepthBuffer();
        askingDepthBuffer = false;
        return uses;
    }

private:
    bool askingDepthBuffer = false;
};

} // namespace palvo
