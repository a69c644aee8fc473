/*
 * Passes geometry queries and draws on to the geometry a weak pointer refers to, with a neutral
 * answer when there is none. A forwarding method asks getDecoratedGeometry for the target, then
 * opens a ForwardingScope and makes the same call on it; the flag set by that scope is what ends a
 * cycle of decorators. Separately, variableChanged keeps one optional counted reference,
 * heldGeometry, in step with the two variables.
 */
#include "PalvoSDK/Graphics/Geometry/DecoratorGeometry.h"

#include "PalvoSDK/Graphics/BoundingSphere.h"
#include "PalvoSDK/Graphics/Box3d.h"
#include "PalvoSDK/StaticClass.h"

#include "DecoratorGeometry.pglsl.h"

namespace palvo
{

// The other constructor delegates here, so both variables have their parent before the pointer is
// set.
DecoratorGeometry::DecoratorGeometry()
{
    geometry.setParent (this);
    ownGeometry.setParent (this);
}

DecoratorGeometry::DecoratorGeometry (Geometry* decorated)
    : DecoratorGeometry()
{
    // ownGeometry is still false at this point, so a set without notification leaves no reference
    // to take.
    geometry.set (decorated, false);
}

DecoratorGeometry::~DecoratorGeometry()
{
    releaseHeldGeometry();
}

void DecoratorGeometry::setOwnGeometry (bool shouldOwn)
{
    // The reference itself is taken or given back in variableChanged.
    ownGeometry.setValue (shouldOwn);
}

// Must be called before the caller opens its ForwardingScope, since it returns null while the flag
// is set. With A pointing at B and B at A, A.getNumTriangles() asks B, B asks A, A is already
// forwarding and answers 0, and that 0 comes back through B.
Geometry* DecoratorGeometry::getDecoratedGeometry()
{
    if (forwarding)
        return nullptr;

    auto* target = static_cast<zek::ObjectWeakPointer&> (geometry).get();

    if (target != lastTarget)
    {
        lastTarget = target;
        // A null target, or one that is no Geometry, gives null, which callers treat as nothing to
        // forward to.
        lastGeometry = dynamic_cast<Geometry*> (target);
    }

    return lastGeometry;
}

//==============================================================================
void DecoratorGeometry::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if (&variable == &geometry)
    {
        // Dropping both keeps a cast result from before the change from being used again.
        lastTarget = nullptr;
        lastGeometry = nullptr;

        if (ownGeometry.getValue())
            holdCurrentGeometry();
    }
    else if (&variable == &ownGeometry)
    {
        if (ownGeometry.getValue())
            holdCurrentGeometry();
        else
            releaseHeldGeometry();
    }

    Geometry::variableChanged (variable, changedObject);
}

void DecoratorGeometry::holdCurrentGeometry()
{
    auto* current = geometry.get();

    if (current == heldGeometry)
        return;

    // A decorator never counts itself: holding itself would keep it alive for ever.
    if (current == this)
        current = nullptr;

    // The new reference is taken before the old one is released, because that release may destroy
    // the previous geometry and whatever it alone kept alive, possibly the new one.
    if (current != nullptr)
        current->addReference();

    auto* previous = heldGeometry;
    heldGeometry = current;

    if (previous != nullptr)
        previous->releaseReference();
}

void DecoratorGeometry::releaseHeldGeometry()
{
    // The field is cleared before the release, so a second call, such as the destructor's after
    // ownGeometry went back to false, releases nothing.
    if (auto* previous = std::exchange (heldGeometry, nullptr))
        previous->releaseReference();
}

//==============================================================================
bool DecoratorGeometry::hasProperty (juce::int32 property)
{
    if (auto* g = getDecoratedGeometry())
    {
        ForwardingScope scope (*this);
        return g->hasProperty (property);
    }

    return false;
}

void DecoratorGeometry::updateSamplingData (zek::ExecutionContext* context)
{
    if (auto* g = getDecoratedGeometry())
    {
        ForwardingScope scope (*this);
        g->updateSamplingData (context);
    }
}

bool DecoratorGeometry::preload (graphics::GraphicsContext& context)
{
    if (auto* g = getDecoratedGeometry())
    {
        ForwardingScope scope (*this);
        return g->preload (context);
    }

    return true;
}

void DecoratorGeometry::unload (graphics::GraphicsContext& context)
{
    if (auto* g = getDecoratedGeometry())
    {
        ForwardingScope scope (*this);
        g->unload (context);
    }
}

// Geometry::render is not overridden: it runs on the decorator and reaches the target through this
// method and draw. With no target, true lets render go on to a draw that returns false.
bool DecoratorGeometry::prepareDraw (GraphicsRenderer& renderer, juce::int64 geometryType, bool flag, juce::String& error)
{
    if (auto* g = getDecoratedGeometry())
    {
        ForwardingScope scope (*this);
        return g->prepareDraw (renderer, geometryType, flag, error);
    }

    return true;
}

bool DecoratorGeometry::draw (GraphicsRenderer& renderer, juce::int64 geometryType, juce::int64 instances)
{
    if (auto* g = getDecoratedGeometry())
    {
        ForwardingScope scope (*this);
        return g->draw (renderer, geometryType, instances);
    }

    return false;
}

juce::int64 DecoratorGeometry::getNumPoints()
{
    if (auto* g = getDecoratedGeometry())
    {
        ForwardingScope scope (*this);
        return g->getNumPoints();
    }

    return 0;
}

juce::int64 DecoratorGeometry::getNumLines()
{
    if (auto* g = getDecoratedGeometry())
    {
        ForwardingScope scope (*this);
        return g->getNumLines();
    }

    return 0;
}

juce::int64 DecoratorGeometry::getNumTriangles()
{
    if (auto* g = getDecoratedGeometry())
    {
        ForwardingScope scope (*this);
        return g->getNumTriangles();
    }

    return 0;
}

bool DecoratorGeometry::isReady (juce::int32 kind)
{
    if (auto* g = getDecoratedGeometry())
    {
        ForwardingScope scope (*this);
        return g->isReady (kind);
    }

    return true;
}

Box3d DecoratorGeometry::getBoundingBox()
{
    if (auto* g = getDecoratedGeometry())
    {
        ForwardingScope scope (*this);
        return g->getBoundingBox();
    }

    return Box3d (glm::vec3 (0.0f), glm::vec3 (0.0f));
}

BoundingSphere DecoratorGeometry::getBoundingSphere()
{
    if (auto* g = getDecoratedGeometry())
    {
        ForwardingScope scope (*this);
        return g->getBoundingSphere();
    }

    // The call names the base because an unqualified one would come back to this override.
    return Geometry::getBoundingSphere();
}

bool DecoratorGeometry::rayHitTest (const FloatSegment3d& segment, glm::vec3& position)
{
    if (auto* g = getDecoratedGeometry())
    {
        ForwardingScope scope (*this);
        return g->rayHitTest (segment, position);
    }

    return false;
}

glm::mat4 DecoratorGeometry::getMatrixAlongLines (double fraction)
{
    if (auto* g = getDecoratedGeometry())
    {
        ForwardingScope scope (*this);
        return g->getMatrixAlongLines (fraction);
    }

    return glm::mat4 (1.0f);
}

double DecoratorGeometry::getLinesLength()
{
    if (auto* g = getDecoratedGeometry())
    {
        ForwardingScope scope (*this);
        return g->getLinesLength();
    }

    return 0.0;
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (DecoratorGeometry)

DecoratorGeometryClass::DecoratorGeometryClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (DecoratorGeometry),
                     { "Geometry", true, {},
                       { ZEK_VARIABLE (DecoratorGeometry, geometry, "WeakPointer(Geometry)", false),
                         ZEK_VARIABLE (DecoratorGeometry, ownGeometry, "Boolean", false) } })
{
}

} // namespace palvo
