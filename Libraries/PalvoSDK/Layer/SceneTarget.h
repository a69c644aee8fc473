#pragma once

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Type/Canvas.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

#include <set>

namespace palvo
{

class GraphicsRenderer;
class LayerInterpreter;
class PipelineRenderer;
class Scene;
class TextureGenerationResult;
class TextureRenderer;

//==============================================================================
/** A canvas into which a scene's content is drawn (a content area of a content map): texture
    renderers name the one they draw into, and the passes of the elements that draw a target (its
    render roots) draw into it only the textures aimed at it. Not reflected; the elements that are
    targets implement it. Rendering thread. */
class SceneTarget : public Canvas
{
public:
    /** Whether the target is the one that takes what names no target: set by the pipeline (from
        its parameters' `defaultTarget`), never by the user. The element that is the target
        parents and declares it. */
    zek::Boolean isDefaultTarget;

    /** The text that names the target for users. */
    virtual juce::String getFullName() const = 0;
    /** The gamma the target's picture is rendered with. */
    virtual double getRenderingGamma() const = 0;
    /** Whether renderRoot (a content map) draws this target. */
    virtual bool isRenderedBy (const Element& renderRoot) const = 0;
    /** Adds the elements that draw this target to roots. */
    virtual void collectRenderRoots (std::set<Element*>& roots) = 0;
    /** Draws the finished texture of leafRenderer (result, at opacityFactor) into this target when
        renderRoot draws it; whether it drew. */
    virtual bool render (GraphicsRenderer& graphicsRenderer, PipelineRenderer* pipelineRenderer, Element& renderRoot,
                         TextureRenderer& leafRenderer, const TextureGenerationResult& result, double opacityFactor) = 0;
};

/** Whether element lies inside a scene, walking up its parent elements: false at a composition or
    at a 3D group whose lights are kept ("Push3dContentLayer"), true at a scene (written to scene). */
bool isInsideScene (const zek::Object& element, Scene** scene = nullptr);

/** The rendering gamma of a set of targets: theirs when they all agree, else the gamma of the
    pipeline above fallbackOwner (its contents' quality), else 1.0 (a generator's own default);
    2.2 for no target. */
double getTargetsRenderingGamma (const std::set<SceneTarget*>& targets, const zek::Object& fallbackOwner);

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

    /** Whether a pass of interpreter draws what the holder aims here: with a target, when the pass
        draws that target; without one, when the pointer lies inside a composition (at any depth). */
    bool acceptsInterpreter (LayerInterpreter& interpreter);
    /** The target rule of the holder's status: inside a scene a target is required ("Target is not
        specified", false); outside one a stored target is cleared (outside the undo history) and
        the check passes. */
    bool checkStatus (zek::SuccessStatus& status);

    juce::String getClassName() const override      { return "SceneTargetWeakPointer"; }
    zek::Class* computeClass() override;
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "SceneTargetWeakPointer": base "WeakPointer(Element)". */
class SceneTargetWeakPointerClass : public zek::CppClassOf<SceneTargetWeakPointer, SceneTargetWeakPointerClass>
{ public: SceneTargetWeakPointerClass(); };

} // namespace palvo
