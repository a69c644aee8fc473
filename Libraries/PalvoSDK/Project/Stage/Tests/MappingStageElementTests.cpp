// Mapping stage elements with a recording renderer: which surfaces of the stage receive the mapping
// (all by default, chosen by `elements` and `exclude`, groups covering their surfaces), each drawn
// under its world matrix through the element's shader pointed at the mapping and the texture; the
// stage-view step projects only in preview and registers the mapping's helper in every mode; the
// source's content map; the name that follows the mapping; the highlighted helpers.

#include "PalvoSDK/Graphics/Texture/Sampler2dTexture.h"
#include "PalvoSDK/Layer/Geometry/FieldOfViewPerspectiveFrustum.h"
#include "PalvoSDK/Layer/Geometry/OrthographicFrustum.h"
#include "PalvoSDK/Layer/Geometry/PlaneGeometryGenerator.h"
#include "PalvoSDK/Project/Pipeline/ContentArea.h"
#include "PalvoSDK/Project/Pipeline/ContentMap.h"
#include "PalvoSDK/Project/Pipeline/PipelineRenderer.h"
#include "PalvoSDK/Project/Stage/MappingStageElement.h"
#include "PalvoSDK/Project/Stage/PointLocator.h"
#include "PalvoSDK/Project/Stage/StageRenderingOptions.h"
#include "PalvoSDK/Project/Stage/Surface.h"
#include "PalvoSDK/Project/Stage/Tests/TestMappingStage.h"

#include <algorithm>

namespace palvo::stagetest
{
namespace
{

/** The variables a name is declared to depend on, in order. */
class MappingNameDependencies : public zek::VariableDependenciesDeclarator
{
public:
    void declareDependency (zek::Object& variable) override     { declared.push_back (&variable); }
    bool has (const zek::Object& variable) const                 { return std::find (declared.begin(), declared.end(), &variable) != declared.end(); }

    std::vector<zek::Object*> declared;
};

class PalvoSDKMappingStageElementTest : public StageTest
{
protected:
    /** A pipeline whose stage holds the mapping element M at (0, 0, 5), a group G at x = 10 with
        surfaces A (x = 1) and B (x = 2) in it (world x 11 and 12), and beside them surface C
        (x = 3), an inactive surface D (x = 4) and a surface E without generator (x = 5); installed
        so that the world matrices are computed. */
    void SetUp() override
    {
        pipeline = makePipeline();
        ASSERT_NE (pipeline, nullptr);
        element = makeElement<MappingStageElement> ("MappingStageElement", "M");
        place (*element, { 0.0f, 0.0f, 5.0f });
        group = makeGroup ("G");
        place (*group, { 10.0f, 0.0f, 0.0f });
        a = makeSurface ("A", 1.0f);
        b = makeSurface ("B", 2.0f);
        c = makeSurface ("C", 3.0f);
        d = makeSurface ("D", 4.0f);
        d->activation.setValue (zek::ActivationState::inactive);
        e = makeSurface ("E", 5.0f);
        e->geometry.set (nullptr, true);

        group->elements.append (a, true);
        group->elements.append (b, true);

        for (auto* child : std::initializer_list<StageElement*> { element, group, c, d, e })
            pipeline->stage.elements.append (child, true);

        install (pipeline);
    }

    void TearDown() override
    {
        // The installed elements go before the test surface's class does.
        service.dataSpace.clear();
    }

    Surface* makeSurface (const juce::String& name, float x)
    {
        auto* surface = makeElement<MappingTestSurface> ("MappingTestSurface", name);
        place (*surface, { x, 0.0f, 0.0f });
        surface->geometry.set (make<PlaneGeometryGenerator> ("PlaneGeometryGenerator"), true);
        return surface;
    }

    /** The x positions the projection drew at, or "false" when it answered false. */
    juce::String project (const zek::ObjectSelection& selection = {}, bool flag = true, const glm::mat4& matrix = glm::mat4 (1.0f))
    {
        recorder.reset();
        const auto result = element->projectOnSurfaces (recorder, &texture, selection, flag, matrix);
        return result ? recorder.drawnAt().joinIntoString (" ") : "false";
    }

    const enginetest::ScopedTestClasses surfaceClasses { "MappingStageElementTests",
        { zek::registerClass<MappingTestSurfaceClass> ("MappingTestSurface") } };
    Pipeline* pipeline = nullptr;
    MappingStageElement* element = nullptr;
    GroupStageElement* group = nullptr;
    Surface* a = nullptr;
    Surface* b = nullptr;
    Surface* c = nullptr;
    Surface* d = nullptr;
    Surface* e = nullptr;
    Sampler2dTexture texture;
    MappingRecordingRenderer recorder;
};

TEST_F (PalvoSDKMappingStageElementTest, TheDefaultsReachEveryActiveSurfaceWithAGeometryUnderItsWorldMatrixThroughTheShader)
{
    EXPECT_EQ (project(), "11 12 3") << "D is inactive, E has no geometry";
    EXPECT_EQ (recorder.calls.joinIntoString (", "),
               "push 11 0 0, begin Surface3dMappingFragmentColorShader, end, pop, "
               "push 12 0 0, begin Surface3dMappingFragmentColorShader, end, pop, "
               "push 3 0 0, begin Surface3dMappingFragmentColorShader, end, pop");

    // The shader is pointed at what this projection uses.
    EXPECT_EQ (recorder.lastShader, &element->shader);
    EXPECT_EQ (element->shader.mapping.get(), element->mapping.get());
    EXPECT_EQ (element->shader.texture.get(), &texture);
    EXPECT_TRUE (near (element->shader.mappingInverseModelMatrix.getMatrix(), glm::inverse (worldOf (*element))))
        << text (element->shader.mappingInverseModelMatrix.getMatrix());
    EXPECT_FALSE (near (worldOf (*element), glm::mat4 (1.0f))) << "the fixture tells the inverse from the identity";

    // The matrix given goes on the right of each surface's world matrix: turned a quarter about z
    // and moved up 7, A's origin stays at x = 11 (on the left it would go to (0, 18, 0)).
    const auto m = glm::rotate (glm::translate (glm::mat4 (1.0f), glm::vec3 (0.0f, 7.0f, 0.0f)), glm::half_pi<float>(), glm::vec3 (0.0f, 0.0f, 1.0f));
    project ({}, true, m);
    EXPECT_TRUE (recorder.calls.contains ("push 11 7 0")) << recorder.calls.joinIntoString (", ");
}

TEST_F (PalvoSDKMappingStageElementTest, ElementsAndExcludeChooseTheSurfacesAndAGroupCoversItsOwn)
{
    struct Case { bool exclude; std::vector<StageElement*> selected; const char* drawn; };
    const Case cases[] =
    {
        { true,  {},        "11 12 3" },
        { false, {},        "" },
        { true,  { group }, "3" },
        { false, { group }, "11 12" },
        { true,  { a, c },  "12" },
        { false, { b },     "12" },
        { false, { d },     "" },
    };

    for (const auto& t : cases)
    {
        element->exclude.setValue (t.exclude, zek::Notify::yes);
        element->elements.clear (true);

        for (auto* selected : t.selected)
            element->elements.add (selected);

        juce::StringArray names;

        for (auto* selected : t.selected)
            names.add (selected->getName());

        SCOPED_TRACE (juce::String (t.exclude ? "exclude " : "only ") + names.joinIntoString (","));
        EXPECT_EQ (project(), juce::String (t.drawn));

        for (auto* surface : { a, b, c })
            EXPECT_EQ (element->receivesMapping (*surface), juce::String (t.drawn).contains (juce::String (surface->worldMatrix.getMatrix()[3][0])))
                << surface->getName();
    }
}

TEST_F (PalvoSDKMappingStageElementTest, TheSelectionGivenToTheProjectionKeepsOrDropsItsSurfacesByTheFlag)
{
    zek::ObjectSelection selection;
    selection.add (a);
    EXPECT_EQ (project (selection, true), "12 3") << "flag on: the selected surface is left out";
    EXPECT_EQ (project (selection, false), "11") << "flag off: only the selected surface";

    // Both tests hold at once: a selected surface that does not receive the mapping stays out.
    element->elements.add (a);
    EXPECT_EQ (project (selection, false), "");

    selection.clear (true);
    selection.add (group);
    element->elements.clear (true);
    EXPECT_EQ (project (selection, false), "11 12") << "a selected group covers its surfaces";
}

TEST_F (PalvoSDKMappingStageElementTest, WithoutMappingOrPipelineNothingIsProjected)
{
    element->mapping.set (nullptr, true);
    EXPECT_EQ (project(), "false");
    EXPECT_TRUE (recorder.calls.isEmpty());

    StageRenderingOptions options;
    options.renderingMode.setValue (StageRenderingMode::simulation);
    StageRenderingContext context (options);
    recorder.reset();
    element->renderOnStage (recorder, context);
    EXPECT_TRUE (recorder.calls.isEmpty()) << "no mapping: no helper either; " << recorder.calls.joinIntoString (", ");

    // An element outside any pipeline has no stage to project on.
    std::unique_ptr<MappingStageElement> alone (make<MappingStageElement> ("MappingStageElement"));
    ASSERT_NE (alone, nullptr);
    EXPECT_FALSE (alone->projectOnSurfaces (recorder, &texture, {}, true, glm::mat4 (1.0f)));
    EXPECT_TRUE (recorder.calls.isEmpty());
}

TEST_F (PalvoSDKMappingStageElementTest, TheStageViewRegistersTheMappingInEveryModeAndProjectsOnlyInPreviewWithTexture)
{
    // The display's locators are neither drawn nor registered by this element.
    element->displayLocators.setValue (true, zek::Notify::yes);
    element->locators.append (makeElement<PointLocator> ("PointLocator", "L"), true);

    auto* area = pipeline->addContentMap (64, 32);
    ASSERT_NE (area, nullptr);
    element->source.set (area, false);
    PipelineRenderer withoutContext;

    const auto helper = "push 0 0 5, helper " + element->mapping->getName() + ", pop";

    for (auto mode : { StageRenderingMode::preview, StageRenderingMode::simulation, StageRenderingMode::illumination })
    {
        SCOPED_TRACE (mode);
        StageRenderingOptions options;
        options.renderingMode.setValue (mode);

        for (auto* pipelineRenderer : { (PipelineRenderer*) nullptr, &withoutContext })
        {
            StageRenderingContext context (options, pipelineRenderer);
            recorder.reset();
            EXPECT_EQ (element->renderOnStage (recorder, context), 0);
            // Without a texture (no renderer, or a rasterizer that gives none) nothing is projected.
            EXPECT_EQ (recorder.calls.joinIntoString (", "), helper);

            recorder.reset();
            recorder.showsHelpers = false;
            element->renderOnStage (recorder, context);
            EXPECT_TRUE (recorder.calls.isEmpty()) << "helpers not collected";
        }
    }
}

TEST_F (PalvoSDKMappingStageElementTest, TheSourcesContentMapIsTheMapOfItsAreaAndNoneForOtherSources)
{
    EXPECT_EQ (element->findSourceContentMap(), nullptr) << "no source";

    auto* root = pipeline->addContentMap (64, 32);
    ASSERT_NE (root, nullptr);
    auto* map = dynamic_cast<ContentMap*> (root->getParent());
    ASSERT_NE (map, nullptr);
    auto* sub = new ContentArea();
    auto* deeper = new ContentArea();
    map->rootArea.areas.append (sub, true);
    sub->areas.append (deeper, true);

    for (auto* source : { root, sub, deeper })
    {
        element->source.set (source, false);
        EXPECT_EQ (element->findSourceContentMap(), map);
    }

    element->source.set (&c->processor, false);
    EXPECT_EQ (element->findSourceContentMap(), nullptr) << "a display's processor is in no map";
}

TEST_F (PalvoSDKMappingStageElementTest, TheNameFollowsTheMapping)
{
    std::unique_ptr<MappingStageElement> fresh (make<MappingStageElement> ("MappingStageElement"));
    ASSERT_NE (fresh, nullptr);
    ASSERT_NE (fresh->mapping.get(), nullptr);
    const auto base = fresh->getClassFriendlyName();
    EXPECT_EQ (fresh->getName(), base + " " + fresh->mapping->getName());
    EXPECT_TRUE (fresh->mapping->getName().contains ("Perspective")) << fresh->mapping->getName();

    fresh->mapping.set (make<OrthographicFrustum> ("OrthographicFrustum"), true);
    EXPECT_EQ (fresh->getName(), base + " " + fresh->mapping->getName());
    EXPECT_TRUE (fresh->mapping->getName().contains ("Orthographic")) << fresh->mapping->getName();

    fresh->mapping.set (nullptr, true);
    EXPECT_EQ (fresh->getName(), base);

    fresh->label.set ("Left wall");
    EXPECT_EQ (fresh->getName(), "Left wall") << "a label still wins";

    MappingNameDependencies names;
    fresh->declareVariableDependencies (names);
    ASSERT_FALSE (names.declared.empty());
    EXPECT_EQ (names.declared.front(), &fresh->mapping) << "the mapping first";
    EXPECT_TRUE (names.has (fresh->label)) << "then the element's own";
}

TEST_F (PalvoSDKMappingStageElementTest, HighlightedItDrawsTheMappingsHelpersUnderItsPlacement)
{
    recorder.reset();
    element->renderBuiltinHelpers (recorder, false);
    EXPECT_TRUE (recorder.calls.isEmpty());
    EXPECT_EQ (recorder.lines, 0);

    element->renderBuiltinHelpers (recorder, true);
    EXPECT_GT (recorder.lines, 0) << "the frustum's outline";
    ASSERT_FALSE (recorder.calls.isEmpty());
    EXPECT_EQ (recorder.calls[0], "push 0 0 5") << "the placement, not the world matrix";
    EXPECT_EQ (recorder.calls[recorder.calls.size() - 1], "pop");

    // Without a placement nothing is pushed; without a mapping nothing is drawn.
    element->placement.set (nullptr, true);
    recorder.reset();
    element->drawHelpers (recorder, true);
    EXPECT_GT (recorder.lines, 0);
    EXPECT_FALSE (recorder.calls.contains ("pop"));

    element->mapping.set (nullptr, true);
    recorder.reset();
    element->drawHelpers (recorder, true);
    EXPECT_EQ (recorder.lines, 0);
    EXPECT_TRUE (recorder.calls.isEmpty());
}

} // namespace
} // namespace palvo::stagetest
