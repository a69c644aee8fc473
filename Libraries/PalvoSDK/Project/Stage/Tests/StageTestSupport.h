#pragma once

// A stage under a pipeline in a test engine, with a stage element that can be hit, drawn and
// counted, and a renderer that records what the stage registers and draws.

#include "PalvoSDK/Element/Tests/ElementTestSupport.h"
#include "PalvoSDK/Graphics/DummyGraphicsRenderer.h"
#include "PalvoSDK/Layer/Geometry/PositionOrientation3dPlacement.h"
#include "PalvoSDK/Project/Pipeline/Pipeline.h"
#include "PalvoSDK/Project/Stage/GroupStageElement.h"
#include "PalvoSDK/Project/Stage/RootStageElement.h"
#include "PalvoSDK/Project/Stage/StageRenderingContext.h"

#include <glm/gtc/matrix_transform.hpp>

namespace palvo::stagetest
{

/** What the test pieces did, in order ("draw A", "helpers A"). */
inline juce::StringArray& pieceCalls()
{
    static juce::StringArray calls;
    return calls;
}

/** A stage element with a unit box around its origin (in its own space, as a piece of a stage
    hands it to its group) that records its drawings. */
class StagePiece : public StageElement,
                   public HitTestable
{
public:
    int renderOnStage (GraphicsRenderer& renderer, StageRenderingContext& context) override
    {
        pieceCalls().add ("draw " + label.get());
        return StageElement::renderOnStage (renderer, context);
    }

    void collectAreaHelpers (HelpersHost&, ContentArea&) override    { pieceCalls().add ("area " + label.get()); }
    void renderBuiltinHelpers (GraphicsRenderer&, bool highlighted) override
    {
        pieceCalls().add ("helpers " + label.get() + (highlighted ? " highlighted" : ""));
    }

    bool hasBoundingBox() const override            { return true; }
    Box3d getBoundingBox() override                 { return { glm::vec3 (-0.5f), glm::vec3 (0.5f) }; }
    bool hasBoundingSphere() const override         { return true; }
    BoundingSphere getBoundingSphere() override     { return { glm::vec3 (0.0f), 1.0f }; }
};

/** The same of another class, for groups of mixed children. */
class OtherStagePiece : public StagePiece {};

class StagePieceClass : public zek::CppClassOf<StagePiece, StagePieceClass>
{ public: StagePieceClass() : CppClassOf ({ "StageElement", false, {}, {} }) {} };

class OtherStagePieceClass : public zek::CppClassOf<OtherStagePiece, OtherStagePieceClass>
{ public: OtherStagePieceClass() : CppClassOf ({ "StagePiece", false, {}, {} }) {} };

/** Records the helpers registered with it and its model-matrix pushes; shows helpers on demand. */
class HelpersRecordingRenderer : public DummyGraphicsRenderer
{
public:
    bool showsHelpers = true;
    juce::StringArray calls;

    bool areHelpersEnabled() const override                 { return showsHelpers; }
    void addHelper (Element& element) override              { calls.add ("helper " + element.getName()); }
    void pushModelMatrix (const glm::mat4& m) override      { calls.add ("push " + juce::String (m[3][0]) + " " + juce::String (m[3][1]) + " " + juce::String (m[3][2])); }
    void popModelMatrix() override                          { calls.add ("pop"); }
};

//==============================================================================
class StageTest : public elementtest::ElementTest
{
protected:
    StageTest()     { pieceCalls().clear(); }
    ~StageTest() override
    {
        // The installed elements go before their classes do.
        service.dataSpace.clear();
    }

    template <class T = StagePiece>
    static T* makeElement (const juce::String& className, const juce::String& name)
    {
        auto* made = make<T> (className, name);
        EXPECT_NE (made, nullptr) << className;
        return made;
    }

    static StagePiece* makePiece (const juce::String& name)         { return makeElement ("StagePiece", name); }
    static GroupStageElement* makeGroup (const juce::String& name)  { return makeElement<GroupStageElement> ("GroupStageElement", name); }

    /** Places element at position, turned by angles (radians); its placement must be a
        position-and-orientation one. */
    static void place (StageElement& element, glm::vec3 position, glm::vec3 angles = {})
    {
        auto* placed = dynamic_cast<PositionOrientation3dPlacement*> (element.placement.get());
        ASSERT_NE (placed, nullptr) << element.getName();
        placed->position.setComponents (position.x, position.y, position.z);
        placed->orientation.setAngles (angles);
    }

    static glm::mat4 worldOf (StageElement& element)                { return element.worldMatrix.getMatrix(); }
    static glm::mat4 placementOf (StageElement& element)            { return element.getPlacementMatrix(); }

    static bool near (const glm::mat4& a, const glm::mat4& b)
    {
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r)
                if (std::abs (a[c][r] - b[c][r]) > 1e-5f)
                    return false;

        return true;
    }

    static juce::String text (const glm::mat4& m)
    {
        juce::StringArray columns;

        for (int c = 0; c < 4; ++c)
            columns.add ("(" + juce::String (m[c][0]) + " " + juce::String (m[c][1]) + " " + juce::String (m[c][2]) + " " + juce::String (m[c][3]) + ")");

        return columns.joinIntoString (" ");
    }

    /** A new pipeline, not installed. */
    static Pipeline* makePipeline()
    {
        auto* pipeline = make<Pipeline> ("Pipeline");
        EXPECT_NE (pipeline, nullptr);
        return pipeline;
    }

    const enginetest::ScopedTestClasses stagePieceClasses { "StageTestSupport",
        { zek::registerClass<StagePieceClass> ("StagePiece"),
          zek::registerClass<OtherStagePieceClass> ("OtherStagePiece") } };
};

} // namespace palvo::stagetest
