#pragma once

#include "PalvoSDK/Project/Stage/StageElement.h"

namespace palvo
{

class Geometry;

//==============================================================================
/** A stage element that shows content of the pipeline on a piece of geometry of the stage: a
    surface, an LED screen or a mapping element. Abstract: each kind says what it shows. */
class StageDisplay : public StageElement
{
public:
    StageDisplay();
    ~StageDisplay() override;

    /** The geometry the display shows, or null. */
    virtual Geometry* getGeometry() = 0;
    /** The SurfaceSide value to draw: 0 front, 1 back, 2 both. */
    virtual int getSide() = 0;
    /** A number that changes whenever the displayed geometry changes. */
    virtual juce::int64 getGeometryVersion() = 0;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "StageDisplay": abstract, base "StageElement", mainValue "source". */
class StageDisplayClass : public zek::CppClassOf<StageDisplay, StageDisplayClass>
{ public: StageDisplayClass(); };

} // namespace palvo
