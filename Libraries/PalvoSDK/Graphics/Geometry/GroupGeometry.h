#pragma once

#include "PalvoSDK/Graphics/Geometry/Geometry.h"

#include <vector>

namespace palvo
{

//==============================================================================
/**
    A geometry that stands for several geometries at once: properties any of them has, counts and
    line lengths summed, the box around all of their boxes, the first hit in order, each drawn as one
    group of the renderer. Geometries that no longer resolve (a selection entry whose object went)
    are skipped by every operation; a group reached again while it is answering (one holding itself)
    answers as an empty group. Its snippet is the geometry base's. Rendering thread.
*/
class GroupGeometry : public Geometry
{
public:
    GroupGeometry();
    ~GroupGeometry() override;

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
    /** The answer of the first geometry, in order, that reports a hit (not the nearest hit). */
    bool rayHitTest (const FloatSegment3d& segment, glm::vec3& position) override;
    /** The matrix of the geometry whose stretch of the summed line length holds fraction, at the
        fraction within it; the identity when no geometry has lines. */
    glm::mat4 getMatrixAlongLines (double fraction) override;
    double getLinesLength() override;

    //==============================================================================
    /** Replaces the geometries by the list (nothing when it is the same). */
    virtual void setGeometries (const std::vector<Geometry*>& geometries) = 0;
    /** The number of entries, resolved or not. */
    virtual int getNumGeometries() = 0;
    /** The geometry at index, or null when the entry does not resolve. */
    virtual Geometry* getGeometry (int index) = 0;

    static zek::Class* getStaticClass() noexcept;

private:
    /** The geometries that resolve, in order; empty while the group is already answering. */
    std::vector<Geometry*> collectGeometries();

    class AnsweringScope;
    bool answering = false;
};

/** The meta-class "GroupGeometry": abstract, base "Geometry"; the snippet is inherited. */
class GroupGeometryClass : public zek::CppClassOf<GroupGeometry, GroupGeometryClass>
{ public: GroupGeometryClass(); };

} // namespace palvo
