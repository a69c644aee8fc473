#pragma once

#include "PalvoSDK/Type/Canvas2dPosition.h"
#include "Zek/Atomic/Boolean.h"

namespace palvo
{

class Canvas2dTangentClass;

//==============================================================================
/**
    The two tangent handles of a control point of a 2D path, as positions on the canvas. While linked,
    moving one handle moves the other so that their relation (length ratio, and deviation from being
    exactly opposite, measured in pixels of the canvas) stays what it was when they were linked; while
    unlinked, every move measures the relation again.
*/
class Canvas2dTangent : public zek::Object
{
public:
    Canvas2dTangent();
    ~Canvas2dTangent() override;

    Canvas2dPosition negative, positive;
    /** Linked handles move together; true by default. */
    zek::Boolean linked;

    float getLinkRatio() const noexcept     { return linkRatio; }
    float getLinkAngle() const noexcept     { return linkAngle; }

    /** Measures the relation of the handles in canvas pixels (ratio 1 and angle 0 for a degenerate
        handle, or a ratio a float does not hold). */
    void updateLink();
    /** positive := negative turned by pi - angle, divided by the ratio (nothing on a canvas axis). */
    void followNegative();
    /** negative := positive turned by pi + angle, times the ratio (nothing on a canvas axis). */
    void followPositive();
    /** The fraction vector turned by angle in pixel space of the canvas (in fraction space without one). */
    glm::vec2 rotateInCanvas (const glm::vec2& fractions, float angle) const;

    static Canvas2dTangentClass* getStaticClass() noexcept;

    //==============================================================================
    /** The object model's load, then updateLink() when linked. */
    bool load (zek::ObjectImporter& importer) override;
    int getNumComponents() const override   { return 4; }
    /** 0 and 1: negative's components; 2 and 3: positive's. */
    zek::Object* getComponent (int index) override;
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    bool areChangesAtomic() const override  { return true; }

private:
    float linkRatio = 1.0f;
    float linkAngle = 0.0f;

    glm::vec2 getCanvasResolution() const;
};

/** "Canvas2dTangent": negative, positive (Canvas2dPosition), linked (Boolean, default true). */
class Canvas2dTangentClass : public zek::CppClassOf<Canvas2dTangent, Canvas2dTangentClass>
{
public:
    Canvas2dTangentClass();
};

} // namespace palvo
