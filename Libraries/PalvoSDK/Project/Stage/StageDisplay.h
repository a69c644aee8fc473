#pragma once

#include "PalvoSDK/Layer/Geometry/GeometryGenerator.h"
#include "PalvoSDK/Layer/Texture/AlphaTestFragmentModifier.h"
#include "PalvoSDK/Project/Pipeline/PipelineSourceWeakPointer.h"
#include "PalvoSDK/Project/Pipeline/ProcessorCompo.h"
#include "PalvoSDK/Project/Stage/StageElement.h"
#include "PalvoSDK/Tool/Animation/DefaultCanvasProvider.h"
#include "PalvoSDK/Type/Quadrilateral.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

//==============================================================================
/**
    The base of the stage elements that show content of the pipeline on a piece of the stage
    (surfaces, LED screens, mapping elements): the pipeline `source` it shows, its own `processor`
    compo (shown only while the source is that compo), the `locators` placed on it (with
    `displayLocators`, shown only once there are locators) and the flags of its `connectedSides`.
    Its `alphaTest` (threshold 0.01, not saved) cuts the quad a display without triangles draws.
    Each kind says what geometry it shows and on which side. Abstract. Rendering thread, except
    editing.
*/
class StageDisplay : public DefaultCanvasProvider<StageElement>
{
public:
    StageDisplay();
    ~StageDisplay() override;

    PipelineSourceWeakPointer source;
    ProcessorCompo processor;
    zek::Boolean displayLocators;
    zek::ObjectOwnedVector locators;
    QuadrilateralSides connectedSides;

    AlphaTestFragmentModifier alphaTest;

    /** The geometry the display shows, or null. */
    virtual Geometry* getGeometry() = 0;
    /** The SurfaceSide value to draw: 0 front, 1 back, 2 both. */
    virtual int getSide() = 0;
    /** A number that changes whenever the displayed geometry changes. */
    virtual juce::int64 getGeometryVersion() = 0;

    /** The processor only while the source is this display's own; the locators' display switch
        only while there are locators; the rest as the class declares. */
    bool isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;

    static zek::Class* getStaticClass() noexcept;

protected:
    /** The geometry of the generator for users outside a layer; null without a generator. */
    static Geometry* getGeometryOf (zek::OwnedPointer<GeometryGenerator>& generator);
    /** The changes of the generator pointer, plus the generator's change count and 166451 when it
        holds one. */
    static juce::int64 getGeometryVersionOf (zek::OwnedPointer<GeometryGenerator>& generator);
};

/** The meta-class "StageDisplay": abstract, base "StageElement", mainValue "source"; source
    (PipelineSourceWeakPointer, excludeFromPresets), processor (ProcessorCompo, excludeFromPresets,
    displayInElementTree), displayLocators (Boolean, false, advanced), locators (OwnedVector(Locator),
    displayInElementTree, updateSubTree false), connectedSides (QuadrilateralSides, advanced). */
class StageDisplayClass : public zek::CppClassOf<StageDisplay, StageDisplayClass>
{ public: StageDisplayClass(); };

} // namespace palvo
