#pragma once

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Element/ElementReferencer.h"

namespace palvo
{

//==============================================================================
/**
    An element of class Base (an element class) that stands for another element of class Referenced
    held by its `referencer`: another document's, shared by several places, or a local copy of it. It
    hands its element life cycle to the referencer (preload, unload, activation, update, status,
    change count), is named by it ("[address]", "[[address]]" when shared), and takes the referenced
    element's intensity variable and cue transport when it has none of its own.

    Every walk into the referenced element goes through the referencer's acquisition, which finds
    nothing while the referencer is already inside it: an element that reaches itself through a chain
    of references finds nothing instead of recursing, and its referencer reports the cycle once in
    its status. Rendering thread.
*/
template <class Base, class Referenced>
class ReferenceElement : public Base
{
public:
    ReferenceElement()                              { referencer.setParent (this); }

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
    /** The referencer's text. */
    juce::String getDefaultName() const override    { return referencer.toString(); }

    /** The address, the element it designates and the shared flag, then the base's. */
    void declareVariableDependencies (zek::VariableDependenciesDeclarator& declarator) const override
    {
        auto& self = const_cast<ElementReferencer&> (referencer);
        declarator.declareDependency (self.address);
        declarator.declareDependency (self.shared);

        if (auto* target = self.address.getTarget(); target != nullptr && target != this)
            declarator.declareDependency (*target);

        Base::declareVariableDependencies (declarator);
    }

    /** The element's own by the element rule; else the referencer's first "intensity" or "opacity". */
    zek::Object* getIntensityVariable() const override
    {
        if (auto* own = Base::getIntensityVariable())
            return own;

        return referencer.findIntensityVariable();
    }

    /** The element's own; else the referencer's. */
    CueTransport* getCueTransport() const override
    {
        if (auto* own = Base::getCueTransport())
            return own;

        return referencer.findCueTransport();
    }

    juce::int64 computeChangeCount() override       { return referencer.computeChangeCount() + Base::computeChangeCount(); }

    void postUpdate (FrameInformation& frame) override
    {
        referencer.postUpdate (frame);
        Base::postUpdate (frame);
    }

    /** The referencer's check (a missing file counts while the element is active), then the element
        rule; both must pass. */
    bool checkStatus (zek::SuccessStatus& status) override
    {
        return referencer.checkStatus (status, this->isActive()) && Base::checkStatus (status);
    }

    /** The referencer's preload (the shared element's document, or the local copy), then the
        base's. */
    bool preload() override
    {
        const auto referenced = referencer.preload();
        return Base::preload() && referenced;
    }

    void unload() override                          { referencer.unload(); }
    bool activate() override                        { return referencer.activate(); }
    void deactivate() override                      { referencer.deactivate(); }
};

} // namespace palvo
