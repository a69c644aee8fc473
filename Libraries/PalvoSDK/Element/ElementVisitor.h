#pragma once

#include "PalvoSDK/Element/Element.h"

#include <glm/glm.hpp>
#include <vector>

namespace palvo
{

/** The element kinds a visitor tells apart, in the order of its visit operations: the class
    whose instances (and whose subclasses' instances, unless a nearer listed class claims them)
    are visited through it, the visit operation's name, and its number. The layer, stage and
    project modules declare most of these classes; until they do, their kinds are reached by no
    element. Number 21 is reserved: no element class dispatches to it. */
#define PALVO_ELEMENT_KINDS(X) \
    X (1, Element, visitElement) \
    X (2, ContentArea, visitContentArea) \
    X (3, Project, visitProject) \
    X (4, Pipeline, visitPipeline) \
    X (5, ContentMap, visitContentMap) \
    X (6, VideoRasterizer, visitVideoRasterizer) \
    X (7, SharedElement, visitSharedElement) \
    X (8, Tool, visitTool) \
    X (9, Cue, visitCue) \
    X (10, Animation, visitAnimation) \
    X (11, StageElement, visitStageElement) \
    X (12, GroupStageElement, visitGroupStageElement) \
    X (13, TrackingSystem, visitTrackingSystem) \
    X (14, Locator, visitLocator) \
    X (15, MappingStageElement, visitMappingStageElement) \
    X (16, FixtureStageElement, visitFixtureStageElement) \
    X (17, VideoProjector, visitVideoProjector) \
    X (18, Surface, visitSurface) \
    X (19, LedScreen, visitLedScreen) \
    X (20, Layer, visitLayer) \
    X (21, Reserved, visitReserved) \
    X (22, GroupLayer, visitGroupLayer) \
    X (23, Group3dLayer, visitGroup3dLayer) \
    X (24, Scene, visitScene) \
    X (25, DirectionalMapGenerator, visitDirectionalMapGenerator) \
    X (26, Field, visitField) \
    X (27, Camera, visitCamera) \
    X (28, GeometryLayer, visitGeometryLayer) \
    X (29, SurfaceComponent, visitSurfaceComponent) \
    X (30, GeometryLayerUser, visitGeometryLayerUser) \
    X (31, GeometryMask, visitGeometryMask) \
    X (32, GeometryModifier, visitGeometryModifier) \
    X (33, GeometryGenerator, visitGeometryGenerator) \
    X (34, TextureLayer, visitTextureLayer) \
    X (35, TextureRenderer, visitTextureRenderer) \
    X (36, SingleTextureRenderer, visitSingleTextureRenderer) \
    X (37, TextureMask, visitTextureMask) \
    X (38, TextureModifier, visitTextureModifier) \
    X (39, TextureGenerator, visitTextureGenerator) \
    X (40, Compo, visitCompo)

/** An element's kind: its visit operation. */
enum class ElementKind
{
   #define PALVO_ELEMENT_KIND_ENUM(number, className, visit) className = number,
    PALVO_ELEMENT_KINDS (PALVO_ELEMENT_KIND_ENUM)
   #undef PALVO_ELEMENT_KIND_ENUM
};

/** The kind of an element of class cls: that of the nearest class of its chain of bases (the
    class itself first) that is listed; Element for any other (AnnotatedElement among them), and
    for none. Reserved is never answered. */
ElementKind getElementKind (zek::Class* cls);

//==============================================================================
/**
    Walks element trees with one operation per element kind: an element's kind decides which
    operation acceptElement calls. Visitors are built on the stack by their users, run on the
    thread that owns the tree, and must not change the lists they walk.
*/
class ElementVisitor
{
public:
    virtual ~ElementVisitor() = default;

   #define PALVO_ELEMENT_VISIT_PURE(number, className, visit) virtual void visit (Element& element) = 0;
    PALVO_ELEMENT_KINDS (PALVO_ELEMENT_VISIT_PURE)
   #undef PALVO_ELEMENT_VISIT_PURE
};

/** Calls visitor's operation of element's kind with element. */
void acceptElement (Element& element, ElementVisitor& visitor);

//==============================================================================
/**
    A visitor whose operations run the default traversal of their kind: the generic walk of the
    sub-element list, or for the kinds that have one, their own children in their own order (tools
    first where the kind has them). A child is visited when it is set and active, or whatever its
    state when visitsInactiveElements says so; a few members (a project's pipeline and master
    scene, a pipeline's stage, a content map's rasterizer and root area, a projector's processor)
    are visited whatever their state. Abstract: a user overrides the operations it cares about.
*/
class DefaultElementVisitor : public ElementVisitor
{
public:
   #define PALVO_ELEMENT_VISIT_DEFAULT(number, className, visit) \
        void visit (Element& element) override  { traverse (ElementKind::className, element); }
    PALVO_ELEMENT_KINDS (PALVO_ELEMENT_VISIT_DEFAULT)
   #undef PALVO_ELEMENT_VISIT_DEFAULT

    /** False: inactive children (and what lies below them) are skipped. */
    virtual bool visitsInactiveElements()           { return false; }

    /** Accepts child when it is set and active, or whatever its state with visitsInactiveElements. */
    void visitChild (Element* child);
    /** The generic walk: every sub-element held as a member, an owned pointer or an owned-vector
        item, in list order, through visitChild. Held in maps or dynamic variables: not visited. */
    void visitSubElements (Element& element);

protected:
    /** Runs the default traversal of kind over element. */
    void traverse (ElementKind kind, Element& element);

    /** One step of a traversal: the children that a variable holds (the items of a vector, the
        target of a pointer, a member itself), through visitChild or, direct, through accept. */
    struct Step
    {
        enum class Mode { children, direct, generic, surfaceProcessor };
        Mode mode;
        const char* variable = nullptr;
    };

    void runSteps (Element& element, std::initializer_list<Step> steps);
    /** The elements a variable of element holds, in order: none when it has no such variable. */
    static std::vector<Element*> getHeldElements (Element& element, const char* variable);
};

//==============================================================================
/** A visitor that calls onElement for every element it visits, before the default traversal of
    the element's kind. */
class AllElementVisitor : public DefaultElementVisitor
{
public:
   #define PALVO_ELEMENT_VISIT_ALL(number, className, visit) \
        void visit (Element& element) override  { onElement (element); traverse (ElementKind::className, element); }
    PALVO_ELEMENT_KINDS (PALVO_ELEMENT_VISIT_ALL)
   #undef PALVO_ELEMENT_VISIT_ALL

    /** Called for each element visited. */
    virtual void onElement (Element& element) = 0;
};

//==============================================================================
/**
    A visitor that keeps the world matrix of the element being visited on a stack: group stage
    elements, surfaces, 3D group layers, geometry layers and geometry-layer users push their
    placement's matrix (the current top on the left) around their children and pop it after. A scene
    visits its tools and layers only (not its main animation). The stack starts with the matrix
    given and holds it again after every whole traversal.
*/
class PlacementAwareElementVisitor : public DefaultElementVisitor
{
public:
    explicit PlacementAwareElementVisitor (const glm::mat4& initialMatrix = glm::mat4 (1.0f));

    void visitGroupStageElement (Element& element) override;
    void visitSurface (Element& element) override;
    void visitGroupLayer (Element& element) override;
    void visitGroup3dLayer (Element& element) override;
    void visitScene (Element& element) override;
    void visitGeometryLayer (Element& element) override;
    void visitGeometryLayerUser (Element& element) override;

    /** The world matrix of the element being visited. */
    const glm::mat4& getTop() const noexcept        { return stack.back(); }
    int getDepth() const noexcept                   { return (int) stack.size(); }

    /** Pushes top × the placement's matrix (the identity for none, or while the layer module
        lends no placement matrices). */
    void pushPlacement (zek::Object* placement);
    /** Drops the top; the initial matrix stays. */
    void popPlacement();

protected:
    /** pushPlacement of element's variable "placement" (what it holds, for a pointer). */
    void pushPlacementOf (Element& element);

private:
    std::vector<glm::mat4> stack;
};

} // namespace palvo
