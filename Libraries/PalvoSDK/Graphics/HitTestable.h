#pragma once

namespace palvo
{

//==============================================================================
/**
    What the user interface picks on screen: an element that can be clicked or framed with a
    selection rectangle (cameras, geometry generators, content areas, masks, locators, trackers,
    projectors) implements it as a secondary base, and the renderer keeps the hit-testable side of
    every helper it records, so that graphics widgets can test the recorded helpers against the
    mouse. No data. Rendering thread.

    So far it says whether the object has a bounding box or a bounding sphere (neither, by default);
    ray hits and bounding volumes come with the hit-testing code.
*/
class HitTestable
{
public:
    virtual ~HitTestable() = default;

    /** Whether the object answers a bounding box. False by default. */
    virtual bool hasBoundingBox() const         { return false; }
    /** Whether the object answers a bounding sphere. False by default. */
    virtual bool hasBoundingSphere() const      { return false; }
};

} // namespace palvo
