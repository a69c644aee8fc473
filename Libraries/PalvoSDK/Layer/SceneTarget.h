#pragma once

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Type/Canvas.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

//==============================================================================
/** A canvas into which a scene's content is drawn (a content area of a content map): texture
    renderers name the one they draw into. Not reflected; the elements that are targets implement it. */
class SceneTarget : public Canvas
{
public:
    /** The text that names the target for users. */
    virtual juce::String getFullName() const = 0;
};

/**
    A weak pointer to an element that is a scene target: a texture renderer's `target`, and the two
    ends of a mapping of an imported scene's targets. It points to elements; getSceneTarget() answers
    the one it points to only when that element is a scene target.
*/
class SceneTargetWeakPointer : public zek::WeakPointer<Element>
{
public:
    SceneTargetWeakPointer() = default;

    /** The pointed element as a scene target; null when none or when it is no scene target. */
    SceneTarget* getSceneTarget()                   { return dynamic_cast<SceneTarget*> (get()); }
    /** Points to the element that target is (notified); none for null or a target that is no element. */
    void setSceneTarget (SceneTarget* target)       { set (target != nullptr ? dynamic_cast<Element*> (&target->asObject()) : nullptr, true); }

    juce::String getClassName() const override      { return "SceneTargetWeakPointer"; }
    zek::Class* computeClass() override;
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "SceneTargetWeakPointer": base "WeakPointer(Element)". */
class SceneTargetWeakPointerClass : public zek::CppClassOf<SceneTargetWeakPointer, SceneTargetWeakPointerClass>
{ public: SceneTargetWeakPointerClass(); };

} // namespace palvo
