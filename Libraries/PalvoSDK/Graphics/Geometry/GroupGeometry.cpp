/*
 * Answers each geometry question by asking the group's members in turn and combining their
 * answers: sums, a joined box, or the first or any success. Every walk has the same shape:
 * collectGeometries takes a list of the members that resolve, then an AnsweringScope marks the
 * group as busy, then the members are called. That order matters, because collectGeometries
 * returns nothing once the group is marked. The bounding sphere needs no walk of its own, as it is
 * derived from the box.
 */
#include "PalvoSDK/Graphics/Geometry/GroupGeometry.h"

#include "PalvoSDK/Graphics/BoundingSphere.h"
#include "PalvoSDK/Graphics/Box3d.h"
#include "PalvoSDK/Graphics/GraphicsRenderer.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

/** Marks the group as answering while it walks its geometries, so that a group holding itself
    (directly or through others) sees itself as empty instead of recursing. */
class GroupGeometry::AnsweringScope
{
public:
    // The old flag is saved before it is set. When a group holding itself is reached again, the
    // inner scope saves true and restores true, so the outer walk stays guarded until its own
    // scope ends.
    explicit AnsweringScope (GroupGeometry& g) noexcept : group (g), wasAnswering (g.answering)   { group.answering = true; }
    ~AnsweringScope()                                                                             { group.answering = wasAnswering; }
    // A copy would restore the flag a second time, possibly while another walk is still running.
    AnsweringScope (const AnsweringScope&) = delete;
    AnsweringScope& operator= (const AnsweringScope&) = delete;

private:
    GroupGeometry& group;
    bool wasAnswering;
};

GroupGeometry::GroupGeometry() = default;
GroupGeometry::~GroupGeometry() = default;

std::vector<Geometry*> GroupGeometry::collectGeometries()
{
    std::vector<Geometry*> result;

    // The group is being walked further up the call stack: an empty list ends the recursion here.
    if (answering)
        return result;

    const auto count = getNumGeometries();
    // A negative count cast to size_t would ask for an enormous reserve.
    result.reserve ((size_t) juce::jmax (0, count));

    // Entries whose geometry was deleted stay in a selection until it is cleaned: skip them.
    for (int i = 0; i < count; ++i)
        if (auto* g = getGeometry (i))
            result.push_back (g);

    return result;
}

//==============================================================================
bool GroupGeometry::hasProperty (juce::int32 property)
{
    const auto geometries = collectGeometries();
    AnsweringScope scope (*this);

    for (auto* g : geometries)
        if (g->hasProperty (property))
            return true;

    return false;
}

void GroupGeometry::updateSamplingData (zek::ExecutionContext* context)
{
    const auto geometries = collectGeometries();
    AnsweringScope scope (*this);

    for (auto* g : geometries)
        g->updateSamplingData (context);
}

bool GroupGeometry::preload (graphics::GraphicsContext& context)
{
    const auto geometries = collectGeometries();
    AnsweringScope scope (*this);
    bool allLoaded = true;

    // The member is called before allLoaded is tested, so one failure does not keep the later
    // members from loading. An empty group reports true.
    for (auto* g : geometries)
        allLoaded = g->preload (context) && allLoaded;

    return allLoaded;
}

void GroupGeometry::unload (graphics::GraphicsContext& context)
{
    const auto geometries = collectGeometries();
    AnsweringScope scope (*this);

    for (auto* g : geometries)
        g->unload (context);
}

bool GroupGeometry::prepareDraw (GraphicsRenderer& renderer, juce::int64 geometryType, bool flag, juce::String& error)
{
    const auto geometries = collectGeometries();
    AnsweringScope scope (*this);
    bool anyPrepared = false;

    // The call comes first here too, so members after the first success are still prepared. One
    // success is enough for true, and an empty group gives false.
    for (auto* g : geometries)
        anyPrepared = g->prepareDraw (renderer, geometryType, flag, error) || anyPrepared;

    return anyPrepared;
}

bool GroupGeometry::draw (GraphicsRenderer& renderer, juce::int64 geometryType, juce::int64 instances)
{
    const auto geometries = collectGeometries();
    AnsweringScope scope (*this);
    const auto count = (int) geometries.size();
    bool anyDrawn = false;

    for (int i = 0; i < count; ++i)
    {
        // Index and count refer to the members that resolve, not to the entries: with three
        // entries and the middle one gone, the renderer gets groups 0 and 1 of 2, without a gap.
        renderer.beginGroup (i, count);
        anyDrawn = geometries[(size_t) i]->draw (renderer, geometryType, instances) || anyDrawn;
        renderer.endGroup();
    }

    return anyDrawn;
}

juce::int64 GroupGeometry::getNumPoints()
{
    const auto geometries = collectGeometries();
    AnsweringScope scope (*this);
    juce::int64 sum = 0;

    for (auto* g : geometries)
        sum += g->getNumPoints();

    return sum;
}

juce::int64 GroupGeometry::getNumLines()
{
    const auto geometries = collectGeometries();
    AnsweringScope scope (*this);
    juce::int64 sum = 0;

    for (auto* g : geometries)
        sum += g->getNumLines();

    return sum;
}

juce::int64 GroupGeometry::getNumTriangles()
{
    const auto geometries = collectGeometries();
    AnsweringScope scope (*this);
    juce::int64 sum = 0;

    for (auto* g : geometries)
        sum += g->getNumTriangles();

    return sum;
}

bool GroupGeometry::isReady (juce::int32 kind)
{
    const auto geometries = collectGeometries();
    AnsweringScope scope (*this);

    // Stops at the first member that is not ready; an empty group is ready.
    for (auto* g : geometries)
        if (! g->isReady (kind))
            return false;

    return true;
}

Box3d GroupGeometry::getBoundingBox()
{
    const auto geometries = collectGeometries();
    AnsweringScope scope (*this);
    Box3d box;

    // An empty box of one geometry adds nothing: its corners, taken as points, would make the
    // group's box all of space.
    for (auto* g : geometries)
        box.addBox (g->getBoundingBox());

    return box;
}

BoundingSphere GroupGeometry::getBoundingSphere()
{
    return BoundingSphere::fromBox (getBoundingBox());
}

bool GroupGeometry::rayHitTest (const FloatSegment3d& segment, glm::vec3& position)
{
    const auto geometries = collectGeometries();
    AnsweringScope scope (*this);

    // Later members are not asked after a hit, so the order of the list decides which position is
    // returned.
    for (auto* g : geometries)
        if (g->rayHitTest (segment, position))
            return true;

    return false;
}

double GroupGeometry::getLinesLength()
{
    const auto geometries = collectGeometries();
    AnsweringScope scope (*this);
    double sum = 0.0;

    for (auto* g : geometries)
        sum += g->getLinesLength();

    return sum;
}

glm::mat4 GroupGeometry::getMatrixAlongLines (double fraction)
{
    const auto geometries = collectGeometries();
    AnsweringScope scope (*this);

    // Each length is kept, as it is needed once for the total and again to find the stretch that
    // holds the fraction.
    std::vector<double> lengths;
    lengths.reserve (geometries.size());
    double total = 0.0;

    for (auto* g : geometries)
    {
        lengths.push_back (g->getLinesLength());
        total += lengths.back();
    }

    // Without lines there is no point along them; a geometry without lines holds no stretch of
    // the fraction (and would divide by zero).
    if (! (total > 0.0))
        return glm::mat4 (1.0f);

    double before = 0.0;

    for (size_t i = 0; i < geometries.size(); ++i)
    {
        const auto own = lengths[i];

        if (! (own > 0.0))
            continue;

        // Lengths 2, 0 and 6 make a total of 8. Fraction 0.5 lies beyond the first stretch, which
        // ends at 2 / 8 = 0.25; the second is skipped; the third ends at 1 and is asked for (0.5 -
        // 0.25) / 0.75, about 0.33. A fraction of exactly 0.25 belongs to the first member, as its
        // 1. A negative fraction goes unclamped to the first member with lines.
        if (fraction <= (before + own) / total)
            return geometries[i]->getMatrixAlongLines ((fraction - before / total) / (own / total));

        before += own;
    }

    // Reached when the fraction lies beyond the last stretch, such as 1.5, or is not a number.
    return glm::mat4 (1.0f);
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (GroupGeometry)

GroupGeometryClass::GroupGeometryClass()
    : CppClassOf ({ "Geometry", true })
{
}

} // namespace palvo
