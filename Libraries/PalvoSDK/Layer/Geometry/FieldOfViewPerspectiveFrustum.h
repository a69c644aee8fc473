#pragma once

#include "PalvoSDK/Layer/Geometry/PerspectiveFrustum.h"

namespace palvo
{

//==============================================================================
/**
    The perspective frustum users create: 91.4929° by 60° (a 16:9 image seen 60° high), from 0.1 to
    100 metres. Class version 2. A State of version 0 gave its angles as the reals "vertical" and
    "horizontal" with a "linked" flag: the vertical angle is taken, and the horizontal one too when
    the two differed (the custom aspect ratio then on), else it follows the canvas; without a vertical
    angle, 60° and the canvas. The older "linked" and "ratio" entries are read and dropped.

    An edited angle is kept within [1°, 179°]; the other angle follows it through the inherited ratio,
    or, while the custom ratio is on, the custom ratio takes the angles' ratio. A new custom ratio
    refits both angles keeping the image's area at distance 1 (fitAnglesToAspectRatio). `vertical`
    is editable only while the custom ratio is on.
*/
class FieldOfViewPerspectiveFrustum : public PerspectiveFrustum
{
public:
    FieldOfViewPerspectiveFrustum();
    ~FieldOfViewPerspectiveFrustum() override;

    /** Within [0, π], both angles so that tan (h / 2) / tan (v / 2) is the custom ratio and
        tan (h / 2) · tan (v / 2) stays; a custom p or q of 0 first becomes 1. */
    void fitAnglesToAspectRatio();

    /** A canvas of another ratio: the custom value takes it, the vertical angle follows the
        horizontal one through the inherited ratio. */
    void adaptToCanvas (const Canvas& canvas) override;
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    bool isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;
    bool load (zek::ObjectImporter& importer) override;
    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;
    bool areChangesAtomic() const override                  { return true; }

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "FieldOfViewPerspectiveFrustum": version 2, base "PerspectiveFrustum", friendlyName
    "Perspective"; horizontal defaults to "91.4929 deg", vertical to "60 deg". */
class FieldOfViewPerspectiveFrustumClass : public zek::CppClassOf<FieldOfViewPerspectiveFrustum, FieldOfViewPerspectiveFrustumClass>
{
public:
    FieldOfViewPerspectiveFrustumClass();
    int getVersion() const override     { return 2; }
    void declareVariables (zek::ExecutionContext& context) override;
};

} // namespace palvo
