#pragma once

#include "PalvoSDK/Graphics/Geometry/Geometry.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

//==============================================================================
/**
    A geometry that stands for another one: every Geometry operation goes to `geometry`
    ("WeakPointer(Geometry)") when it is set, and answers the geometry base's defaults (no property,
    nothing drawn, zero counts, the zero box and sphere, no hit, the identity along lines) when it is
    not. A decorator reached again while it forwards (one pointing at itself, or a cycle of
    decorators that a document may hold) answers those defaults too instead of recursing.

    With `ownGeometry` ("Boolean", false by default) true, the decorator holds a counted reference to
    its geometry and so keeps it alive after every other holder has let it go; setting it back to
    false (or destroying the decorator) releases that reference. Abstract as a class: its derived
    geometries are the ones made by name. Rendering thread; no locks.
*/
class DecoratorGeometry : public Geometry
{
public:
    /** An empty pointer. */
    DecoratorGeometry();
    /** Points at decorated (without notification, not owned). */
    explicit DecoratorGeometry (Geometry* decorated);
    /** Releases the held reference, if any. */
    ~DecoratorGeometry() override;

    /** Sets `ownGeometry` with change notification. */
    void setOwnGeometry (bool shouldOwn);
    /** The geometry currently held alive (null unless `ownGeometry` is true and a geometry is set). */
    Geometry* getHeldGeometry() const noexcept      { return heldGeometry; }

    /** The decorated geometry to forward to: the target of `geometry`, or null when it is empty or
        when this decorator is already forwarding (a cycle). */
    Geometry* getDecoratedGeometry();

    //==============================================================================
    bool hasProperty (juce::int32 property) override;
    void updateSamplingData (zek::ExecutionContext* context) override;
    bool preload (graphics::GraphicsContext& context) override;
    void unload (graphics::GraphicsContext& context) override;
    bool prepareDraw (GraphicsRenderer& renderer, juce::int64 geometryType, bool flag, juce::String& error) override;
    bool draw (GraphicsRenderer& renderer, juce::int64 geometryType, juce::int64 instances) override;
    juce::int64 getNumPoints() override;
    juce::int64 getNumLines() override;
    juce::int64 getNumTriangles() override;
    bool isReady (juce::int32 kind) override;
    Box3d getBoundingBox() override;
    BoundingSphere getBoundingSphere() override;
    bool rayHitTest (const FloatSegment3d& segment, glm::vec3& position) override;
    glm::mat4 getMatrixAlongLines (double fraction) override;
    double getLinesLength() override;

    /** Keeps `heldGeometry` in step with `geometry` and `ownGeometry`. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

    zek::WeakPointer<Geometry> geometry;
    zek::Boolean ownGeometry;

    static zek::Class* getStaticClass() noexcept;

protected:
    /** Marks the decorator as forwarding for its lifetime, so that a cycle back to it stops. */
    class ForwardingScope
    {
    public:
        explicit ForwardingScope (DecoratorGeometry& d) noexcept : owner (d)    { owner.forwarding = true; }
        ~ForwardingScope()                                                       { owner.forwarding = false; }
        ForwardingScope (const ForwardingScope&) = delete;
        ForwardingScope& operator= (const ForwardingScope&) = delete;

    private:
        DecoratorGeometry& owner;
    };

private:
    void holdCurrentGeometry();
    void releaseHeldGeometry();

    Geometry* heldGeometry = nullptr;
    // The pointer's last target and its typed form: picking and drawing ask on every call, and
    // the cast is only redone when the target changes.
    zek::Object* lastTarget = nullptr;
    Geometry* lastGeometry = nullptr;
    bool forwarding = false;
};

/** The meta-class "DecoratorGeometry": abstract, base "Geometry", `geometry` and `ownGeometry`, the
    snippet "DecoratorGeometry.pglsl". */
class DecoratorGeometryClass : public ShaderClassOf<DecoratorGeometry, DecoratorGeometryClass>
{ public: DecoratorGeometryClass(); };

} // namespace palvo
