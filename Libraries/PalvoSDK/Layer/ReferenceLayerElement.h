#pragma once

#include "PalvoSDK/Element/ElementReferencer.h"
#include "PalvoSDK/Layer/Layer.h"

namespace palvo
{

//==============================================================================
/**
    A layer that stands for another element of class Referenced (a layer or a scene) held by its
    `referencer`: another document's, shared by several places, or a local copy of it. It hands its
    element life cycle to the referencer (preload, unload, activation, update, status, change count),
    is named by it ("[address]", "[[address]]" when shared), and forwards to the referenced element
    the questions about its content: its content kinds, its targets and whether it needs a depth
    buffer.

    Every walk into the referenced element goes through the referencer's acquisition, which finds
    nothing while the referencer is already inside it: a layer that reaches itself through a chain of
    references draws and answers nothing instead of recursing, and its referencer reports the cycle
    once in its status. Rendering thread.
*/
template <class Referenced>
class ReferenceLayerElement : public Layer
{
public:
    ReferenceLayerElement()                         { referencer.setParent (this); }

    ElementReferencer referencer;

    //==============================================================================
    /** The referenced element (the shared one when useShared, else the local copy) as a Referenced,
        marking the referencer busy until releaseReferenced; null when there is none, it is of
        another class, or the referencer is busy already (a cycle, recorded). */
    Referenced* acquireReferenced (bool useShared)
    {
        auto* element = referencer.acquireReferencedElement (useShared);

        if (element == nullptr)
            return nullptr;

        if (auto* referenced = dynamic_cast<Referenced*> (element))
            return referenced;

        referencer.releaseReferencedElement();
        return nullptr;
    }

    void releaseReferenced()                        { referencer.releaseReferencedElement(); }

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

    //==============================================================================
    /** The referencer's text. */
    juce::String getDefaultName() const override    { return referencer.toString(); }

    /** The address, the element it designates and the shared flag, then the layer's. */
    void declareVariableDependencies (zek::VariableDependenciesDeclarator& declarator) const override
    {
        auto& self = const_cast<ElementReferencer&> (referencer);
        declarator.declareDependency (self.address);
        declarator.declareDependency (self.shared);

        if (auto* target = self.address.getTarget(); target != nullptr && target != this)
            declarator.declareDependency (*target);

        Layer::declareVariableDependencies (declarator);
    }

    /** The layer's own by the element rule; else the referencer's first "intensity" or "opacity". */
    zek::Object* getIntensityVariable() const override
    {
        if (auto* own = Layer::getIntensityVariable())
            return own;

        return referencer.findIntensityVariable();
    }

    /** The layer's own; else the referencer's. */
    CueTransport* getCueTransport() const override
    {
        if (auto* own = Layer::getCueTransport())
            return own;

        return referencer.findCueTransport();
    }

    juce::int64 computeChangeCount() override       { return referencer.computeChangeCount() + Layer::computeChangeCount(); }

    void postUpdate (FrameInformation& frame) override
    {
        referencer.postUpdate (frame);
        Layer::postUpdate (frame);
    }

    /** The referencer's check (a missing file counts while the layer is active), then the element
        rule; both must pass. */
    bool checkStatus (zek::SuccessStatus& status) override
    {
        return referencer.checkStatus (status, isActive()) && Layer::checkStatus (status);
    }

    /** The referencer's preload (the shared element's document, or the local copy), then the
        layer's. */
    bool preload() override
    {
        const auto referenced = referencer.preload();
        return Layer::preload() && referenced;
    }

    void unload() override                          { referencer.unload(); }
    bool activate() override                        { return referencer.activate(); }
    void deactivate() override                      { referencer.deactivate(); }

private:
    bool askingDepthBuffer = false;
};

} // namespace palvo
