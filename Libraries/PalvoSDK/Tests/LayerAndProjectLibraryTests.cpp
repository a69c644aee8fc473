#include "PalvoSDK/Layer/Layer.h"
#include "PalvoSDK/Layer/Light.h"
#include "PalvoSDK/Layer/SceneDocument.h"
#include "PalvoSDK/Layer/TextureGenerator.h"
#include "PalvoSDK/Project/Project.h"
#include "PalvoSDK/Project/ProjectDocument.h"
#include "PalvoSDK/Project/VideoOutput.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"

namespace palvo
{
namespace
{

/** The classes of the layer and project modules, in their libraries' order: name, base, abstract,
    the extension of the documents that hold them, own variables with their classes, static class. */
struct LayerAndProjectRow
{
    const char* name;
    const char* base;
    bool abstract;
    const char* documentExtension;
    std::vector<std::pair<const char*, const char*>> ownVariables;
    zek::Class* (*staticClass)();
};

const LayerAndProjectRow layerLibraryRows[] =
{
    { "TextureGenerator", "AnnotatedElement", true, "compo", {}, [] { return TextureGenerator::getStaticClass(); } },
    { "ReferenceTextureGenerator", "TextureGenerator", false, "compo", { { "referencer", "Referencer(TextureGenerator)" } },
      [] { return ReferenceTextureGenerator::getStaticClass(); } },
    { "Layer", "AnnotatedElement", true, "layer", {}, [] { return Layer::getStaticClass(); } },
    { "Scene", "Layer", false, "scene", {}, [] { return Scene::getStaticClass(); } },
    { "Light", "AnnotatedElement", true, "light", {}, [] { return Light::getStaticClass(); } },
    { "SceneDocument", "Document(Scene)", false, nullptr, {}, [] { return SceneDocument::getStaticClass(); } },
};

const LayerAndProjectRow projectLibraryRows[] =
{
    { "PipelineParameters", "Object", false, nullptr,
      { { "defaultContentQuality", "RenderingParameters" }, { "defaultProcessorQuality", "RenderingParameters" } },
      [] () -> zek::Class* { return PipelineParameters::getStaticClass(); } },
    { "Pipeline", "Object", false, nullptr,
      { { "parameters", "PipelineParameters" }, { "outputs", "OwnedVector(VideoOutput)" }, { "pipelineDirty", "AsyncTrigger" } },
      [] () -> zek::Class* { return Pipeline::getStaticClass(); } },
    { "VideoOutput", "Element", false, nullptr, { { "device", "DeviceSelector" } }, [] { return VideoOutput::getStaticClass(); } },
    { "Project", "AnnotatedElement", false, "project", { { "pipeline", "Pipeline" }, { "masterScene", "OwnedPointer(Scene)" } },
      [] { return Project::getStaticClass(); } },
    { "ProjectDocument", "Document(Project)", false, nullptr, {}, [] { return ProjectDocument::getStaticClass(); } },
};

class PalvoSDKLayerAndProjectLibraryTest : public test::SdkObjectModelTest
{
protected:
    static void expectLibrary (const juce::String& path, const LayerAndProjectRow* rows, size_t numRows)
    {
        auto* library = zek::TopLevelLibrary::getInstance()->findLibraryByPath (path);
        ASSERT_NE (library, nullptr);
        ASSERT_EQ (library->getNumClasses(), (int) numRows) << "the library registers these, in this order";

        for (size_t r = 0; r < numRows; ++r)
        {
            const auto& row = rows[r];
            SCOPED_TRACE (row.name);
            auto* cls = zek::findClass (row.name);
            ASSERT_NE (cls, nullptr);
            EXPECT_EQ (cls, row.staticClass());
            EXPECT_EQ (library->getClassAt ((int) r), cls);
            ASSERT_NE (cls->getBaseClass(), nullptr);
            EXPECT_EQ (cls->getBaseClass()->getClassExpressionText().removeCharacters (" "), row.base);
            EXPECT_EQ (cls->isAbstract(), row.abstract);

            if (row.documentExtension != nullptr)
            {
                EXPECT_EQ (cls->getStringAttribute ("documentExtension", {}), row.documentExtension);
            }

            ASSERT_EQ (cls->getNumVariables() - cls->getNumInheritedVariables(), (int) row.ownVariables.size());
            std::unique_ptr<zek::Object> created (cls->createObject());
            EXPECT_EQ (created == nullptr, row.abstract);

            for (size_t v = 0; v < row.ownVariables.size(); ++v)
            {
                auto* declaration = cls->getVariableDeclarationAt (cls->getNumInheritedVariables() + (int) v);
                EXPECT_EQ (declaration->getName(), row.ownVariables[v].first);
                EXPECT_EQ (declaration->getDeclaredClass(), zek::findClass (row.ownVariables[v].second)) << row.ownVariables[v].first;

                if (created != nullptr)
                {
                    auto* variable = created->findVariable (row.ownVariables[v].first);
                    ASSERT_NE (variable, nullptr);
                    EXPECT_EQ (variable->getParent(), created.get());
                }
            }
        }
    }
};

TEST_F (PalvoSDKLayerAndProjectLibraryTest, EachClassIsMadeByNameWithItsBaseVariablesAndDocumentExtension)
{
    expectLibrary ("PalvoSDK/Layer", layerLibraryRows, std::size (layerLibraryRows));
    expectLibrary ("PalvoSDK/Project", projectLibraryRows, std::size (projectLibraryRows));
}

TEST_F (PalvoSDKLayerAndProjectLibraryTest, ATimelineCueCarriesItsDurationAndTimeBaseAndAProjectItsPipeline)
{
    auto cue = create ("TimelineCue");
    ASSERT_NE (cue, nullptr);
    auto* timeline = dynamic_cast<TimelineCue*> (cue.get());
    ASSERT_NE (timeline, nullptr);
    EXPECT_EQ (timeline->duration.getValue(), 0.0);
    EXPECT_EQ (timeline->timeBase.p.getValue(), 0);
    EXPECT_EQ (timeline->timeBase.q.getValue(), 1);

    // The contents of a project take their automatic quality from the project's pipeline.
    auto made = create ("Project");
    auto* project = dynamic_cast<Project*> (made.get());
    ASSERT_NE (project, nullptr);
    EXPECT_EQ (&dynamic_cast<ProjectMarker&> (*project).getProjectPipeline(), &project->pipeline);

    auto* output = dynamic_cast<VideoOutput*> (zek::findClass ("VideoOutput")->createObject());
    ASSERT_NE (output, nullptr);
    project->pipeline.outputs.append (output, true);
    EXPECT_EQ (project->pipeline.outputs.getNumElements(), 1);
    EXPECT_TRUE (output->device.machine.isLocalMachine());
}

} // namespace
} // namespace palvo
