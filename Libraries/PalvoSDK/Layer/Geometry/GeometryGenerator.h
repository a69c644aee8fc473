#pragma once

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Graphics/GeometryBasedHitTestable.h"
#include "PalvoSDK/Graphics/Geometry/HomogeneousTransformGeometry.h"
#include "PalvoSDK/Layer/Geometry/Placement3d.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

#include <memory>
#include <mutex>
#include <vector>

namespace palvo
{

class ConcreteGraphicsRenderer;
class Geometry;
class GeometryModifier;
class GraphicsRenderer;
class HelpersHost;
class Precision2d;

/** A point a generator names on its geometry (a corner of a plane...), in the raw geometry's space. */
struct GeometryNamedPoint
{
    glm::vec3 position { 0.0f };
    juce::String name;
};

//==============================================================================
/**
    The element that makes the geometry a geometry layer, a stage surface or an LED screen draws:
    what a concrete generator makes (generate), wrapped in a transform geometry that carries the
    placement's matrix times the generator's local matrix, then changed by its `modifiers`
    ("OwnedVector(GeometryModifier)", the active ones, in order). `placement`
    ("OwnedPointer(Placement3d)", none by default) is shown only for a generator nested in another.
    The content of ".3dg" documents. Abstract.

    Everything runs on the rendering thread except getGeometry, which any thread may call: another
    thread gets the raw geometry under the placement, without the modifiers, in a transform geometry
    of its own (filled under a lock), never the one the rendering thread draws.
*/
class GeometryGenerator : public AnnotatedElement,
                          public GeometryBasedHitTestable
{
public:
    GeometryGenerator();
    ~GeometryGenerator() override;

    zek::OwnedVector<GeometryModifier> modifiers;
    zek::OwnedPointer<Placement3d> placement;

    //==============================================================================
    /** Adds the generator, then the helpers of its active modifiers, then, for a generator nested in
        another, its placement. */
    virtual void collectHelpers (HelpersHost& host);
    /** Whether getNamedPoints names anything: false here. */
    virtual bool hasNamedPoints() const                         { return false; }
    /** The precision getNamedPoints is asked with by default (the caller owns it); null here. */
    virtual Precision2d* createNamedPointsPrecision() const     { return nullptr; }
    /** Appends the named points of the geometry at precision; nothing here. */
    virtual void getNamedPoints (const Precision2d& precision, std::vector<GeometryNamedPoint>& points);
    /** The raw geometry (owned by the generator), before the local matrix, the placement and the
        modifiers; null when it makes nothing. */
    virtual Geometry* generate (GraphicsRenderer& renderer) = 0;
    /** The matrix applied to the raw geometry before the placement: the identity here. */
    virtual glm::mat4 getLocalMatrix() const                    { return glm::mat4 (1.0f); }

    //==============================================================================
    /** The geometry of one rendering: the raw geometry in the transform geometry through the active
        modifiers. Null when nothing is generated or a modifier refuses it. Rendering thread. */
    Geometry* generateGeometry (GraphicsRenderer& renderer);
    /** The geometry for users outside a layer walk. On the rendering thread: generateGeometry with
        the generator's own renderer (made on first use; null without a graphics context). On any
        other thread: the raw geometry under the transform matrix, without modifiers. */
    Geometry* getGeometry();
    /** Recomputes the transform matrix: the placement's matrix (when one is set) times the local
        matrix, with change notification. */
    void updateTransformMatrix();
    /** Replaces the placement (the old one is released), with change notification. */
    void setPlacement (Placement3d* newPlacement);

    /** The transform geometry the rendering thread draws through (its source is the last raw
        geometry). */
    HomogeneousTransformGeometry& getTransformGeometry() noexcept   { return transformGeometry; }
    /** What the last generateGeometry returned, when it still exists. */
    Geometry* getResultGeometry()                               { return resultGeometry.get(); }
    /** The renderer made at preload or by getGeometry; null before. */
    ConcreteGraphicsRenderer* getPreloadRenderer() const noexcept   { return preloadRenderer.get(); }

    /** Hit tests answer from the last result, which is already placed: the identity matrix. */
    Geometry* getGeometry (glm::mat4& placementMatrix) override;

    //==============================================================================
    /** A stored "localPlacement" (older documents) loads as `placement`. */
    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;
    /** Forwarded first to the source geometry (a parametric geometry reacts to its variables); a
        change of `placement` on an active generator recomputes the transform matrix. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** Any geometry generator. */
    bool canAssignFrom (const zek::Object& source) const override;
    /** Takes over the other generator's modifiers (its list is left empty). */
    bool assignFrom (const zek::Object& source) override;
    /** `placement` only for a generator nested in another generator. */
    bool isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;
    /** RGB (241, 195, 85). */
    juce::Colour getDisplayColour() const override              { return juce::Colour (241, 195, 85); }
    bool isRenderable() const override                          { return true; }
    /** Makes the generator's renderer, the transform matrix, and uploads the geometry of frame 1664
        under the default generator input. Never fails. */
    bool preload() override;
    /** Frees the transform geometry's GPU resources and the renderer. */
    void unload() override;

    /** Whether an ancestor of the generator is a geometry generator. */
    bool isNestedInGenerator() const;

    static zek::Class* getStaticClass() noexcept;

private:
    HomogeneousTransformGeometry transformGeometry;
    zek::WeakPointer<Geometry> resultGeometry;
    std::unique_ptr<ConcreteGraphicsRenderer> preloadRenderer;

    // Other threads: a transform geometry of their own and the matrix they place it with, both
    // under the lock (the rendering thread takes it only to publish a new matrix).
    std::mutex otherThreadLock;
    HomogeneousTransformGeometry otherThreadGeometry;
    glm::mat4 otherThreadMatrix { 1.0f };
    bool otherThreadMatrixKnown = false;

    glm::mat4 computeTransformMatrix();
    Geometry* getGeometryOffRenderingThread();
};

/** The meta-class "GeometryGenerator" ("3D Generator", documents ".3dg"): abstract, base
    "AnnotatedElement"; modifiers (showAtBottom), placement (parametersSection). */
class GeometryGeneratorClass : public zek::CppClassOf<GeometryGenerator, GeometryGeneratorClass>
{ public: GeometryGeneratorClass(); };

} // namespace palvo
