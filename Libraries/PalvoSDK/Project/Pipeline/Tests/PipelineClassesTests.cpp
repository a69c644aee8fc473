// The declared classes of the pipeline: what a new instance holds, what a stored State sets, and
// that saving and loading again gives the same object; the canvas of a modifier-stack channel and
// the tree of the 3D-channel selection.

#include "PalvoSDK/Graphics/Texture/UniformTexture.h"
#include "PalvoSDK/Project/Pipeline/Channel3d.h"
#include "PalvoSDK/Project/Pipeline/Channel3dSelection.h"
#include "PalvoSDK/Project/Pipeline/ContentMap.h"
#include "PalvoSDK/Project/Pipeline/ModifierStackChannel.h"
#include "PalvoSDK/Project/Pipeline/MouseCrossVideoPostProcessor.h"
#include "PalvoSDK/Project/Pipeline/PixelizedTexture.h"
#include "PalvoSDK/Project/Pipeline/Pipeline.h"
#include "PalvoSDK/Project/Pipeline/VideoOutput.h"
#include "PalvoSDK/Project/Pipeline/VideoRasterizerInfo.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/State.h"

#include <gtest/gtest.h>

namespace palvo
{
namespace
{

// The fixture compares variables through State text: an expected value is written as text, loaded
// into a new object of the variable's own class and compared with equals. One table can therefore
// mix numbers, booleans and strings without casting each variable to its type.
class PalvoSDKPipelineClassesTest : public test::SdkObjectModelTest
{
protected:
    /** Loads text into object; what the load reported goes to reported. */
    static bool loadText (zek::Object& object, const juce::String& text, juce::String& reported)
    {
        zek::ToStringExecutionContext context (reported);
        auto state = zek::State::readFromText (context, text, "PipelineClassesTests");
        zek::ObjectImporter importer (context, state, false);
        // The result says whether the import succeeded, while the text in reported is separate. A
        // caller that wants a load without any messages has to check both.
        return importer.importObject (object);
    }

    /** Expects the variable name of object to equal a new object of its class loaded from text. */
    static void expectVariable (zek::Object& object, const char* name, const char* text)
    {
        // The ASSERT macros return from the function they stand in, so this helper has to return
        // void, and a failure here ends only this helper. The caller's loop goes on with the next
        // variable.
        auto* variable = object.findVariable (name);
        ASSERT_NE (variable, nullptr) << name;
        // The class comes from the variable itself, so the text must be valid for that class: 0.25
        // for opacity, but a quoted "black" for signalMode.
        std::unique_ptr<zek::Object> expected (variable->getClass()->createObject());
        juce::String reported;
        ASSERT_TRUE (loadText (*expected, text, reported)) << name << ": " << reported;
        EXPECT_TRUE (variable->equals (*expected)) << name << " is not " << text;
    }
};

TEST_F (PalvoSDKPipelineClassesTest, NewInstancesHoldTheDeclaredDefaults)
{
    // The second string of each pair is State text, not the bare value. That is why strings carry
    // inner escaped quotes and numbers and booleans do not.
    struct Case { const char* className; std::vector<std::pair<const char*, const char*>> variables; };
    const Case cases[] =
    {
        { "Channel3d", { { "opacity", "1" }, { "signalMode", "\"content\"" }, { "isDefaultTarget", "false" }, { "isRequiredLocally", "false" },
                         { "discardCameraDataDelay", "true" }, { "deprojectionDistance", "10" } } },
        { "ModifierStackChannel", { { "opacity", "1" } } },
        { "PixelizedTexture", { { "displayPixelEdges", "true" } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.className);
        auto made = create (c.className);
        ASSERT_NE (made, nullptr);

        for (const auto& [name, text] : c.variables)
            expectVariable (*made, name, text);
    }

    auto channel = create ("Channel3d");
    // A cast to a reference throws std::bad_cast when the object has another type, and GoogleTest
    // reports that as a failure, so no null check follows.
    auto& channel3d = dynamic_cast<Channel3d&> (*channel);
    EXPECT_FALSE (channel3d.additionalOversize.isEnabled());
    // Even while the optional value is disabled, its declaration already tells which class a value
    // would have.
    EXPECT_EQ (channel3d.additionalOversize.value.getValueClass(), zek::findClass ("Percentage"));
    EXPECT_EQ (channel3d.currentCamera.get(), nullptr);
    EXPECT_EQ (channel3d.getClass()->getName(), "3D Channel");

    // The pipeline keeps the two flags: the user cannot edit them.
    for (const auto* name : { "isDefaultTarget", "isRequiredLocally" })
        EXPECT_TRUE (channel3d.getClass()->getVariableDeclaration (name)->isReadOnly()) << name;
    // This is the counterpart of the loop above: an ordinary variable stays editable, so the
    // read-only result is not simply the same for every declaration.
    EXPECT_FALSE (channel3d.getClass()->getVariableDeclaration ("opacity")->isReadOnly());

    // Each channel class names the class of its data, which no library of the SDK brings.
    EXPECT_EQ (zek::findClass ("Channel3d")->getAttribute ("data")->toString(), "Channel3dData");
    EXPECT_EQ (zek::findClass ("ModifierStackChannel")->getAttribute ("data")->toString(), "ModifierStackChannelData");

    auto texture = create ("PixelizedTexture");
    EXPECT_EQ (dynamic_cast<PixelizedTexture&> (*texture).resolution.width.getValue(), 0);
    auto* textureClass = PixelizedTexture::getStaticClass();
    // Only the end of the path is compared, so the folder that holds Libraries may differ from one
    // machine to another.
    EXPECT_TRUE (textureClass->getStringAttribute ("shaderSourceCodeOrigin", {}).endsWith ("Libraries/PalvoSDK/Project/Pipeline/PixelizedTexture.pglsl"));
    EXPECT_TRUE (textureClass->getStringAttribute ("shaderSourceCode", {}).contains ("struct PixelizedTexture : DecoratorTexture"));
    // The fallbacks passed here and below differ from the expected values (0.0 against 0.9, true
    // against false), so a missing attribute fails the test instead of passing by its fallback.
    EXPECT_DOUBLE_EQ (textureClass->getRealAttribute (nullptr, "baseLookupCost", 0.0), 0.9);

    auto* outputClass = VideoOutput::getStaticClass();
    EXPECT_EQ (outputClass->getStringAttribute ("mainValue", {}), "source");
    EXPECT_FALSE (outputClass->getBooleanAttribute (nullptr, "canHavePresets", true));
}

/** Checks that every variable object's class declares is a child of object. */
void expectVariablesParented (zek::Object& object)
{
    // Works on any object through its class: the index i picks both the variable and its
    // declaration, whose name goes into the failure message. A class that declares no variables
    // passes without a check.
    auto* cls = object.getClass();
    ASSERT_NE (cls, nullptr);

    for (int i = 0; i < cls->getNumVariables(); ++i)
        EXPECT_EQ (cls->getVariable (object, i)->getParent(), &object) << cls->getVariableDeclarationAt (i)->getName();
}

TEST_F (PalvoSDKPipelineClassesTest, PlainlyConstructedObjectsOwnTheirVariables)
{
    // The pipeline renderer keeps its rasterizer records, pixelized textures included, as members:
    // made without their class, they still hold their variables.
    VideoRasterizerInfo info;
    EXPECT_EQ (info.cachedTextureVersion, -1);
    EXPECT_FALSE (info.inRender);
    // The texture is a member of the record, and its parent is the record itself although no class
    // created either of them.
    EXPECT_EQ (info.pixelizedTexture.getParent(), &info);
    EXPECT_TRUE (info.pixelizedTexture.displayPixelEdges.getValue());
    expectVariablesParented (info.pixelizedTexture);

    Channel3d channel;
    ModifierStackChannel stack;
    VideoOutput output;
    // The list type is spelled out because the three pointers have different types, and a plain
    // braced list could not deduce a common one.
    for (auto* object : std::initializer_list<zek::Object*> { &channel, &stack, &output })
        expectVariablesParented (*object);
}

TEST_F (PalvoSDKPipelineClassesTest, AStoredStateSetsTheVariablesAndSavesBackUnchanged)
{
    struct Case { const char* className; const char* stateText; std::vector<std::pair<const char*, const char*>> expected; };
    // The order matters: the checks after the loop use cases[0] for the Channel3d text and
    // cases[2] for the PixelizedTexture text. A row with an empty expected list still goes through
    // the load, save and reload steps.
    const Case cases[] =
    {
        { "Channel3d",
          "{label = \"Front\", opacity = 0.25, signalMode = \"black\", additionalOversize = {enabled = true, value = 0.5}, "
          "discardCameraDataDelay = false, deprojectionDistance = 3.5, channels = {=> 'Channel3d {label = \"Sub\"}}}",
          { { "opacity", "0.25" }, { "signalMode", "\"black\"" }, { "discardCameraDataDelay", "false" }, { "deprojectionDistance", "3.5" } } },
        { "ModifierStackChannel", "{opacity = 0.5, resolution = {preset = \"custom\", width = 640, height = 360}}", { { "opacity", "0.5" } } },
        { "PixelizedTexture", "{resolution = {width = 4, height = 3}, displayPixelEdges = false}", { { "displayPixelEdges", "false" } } },
        { "VideoOutput", "{outputDevice = {deviceName = \"Main\"}}", {} },
        { "MouseCrossVideoPostProcessor", "{label = \"Cross\"}", {} },
        { "Channel3dSelection", "{}", {} },
        { "VideoRasterizerInfo", "{}", {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.className);
        auto made = create (c.className);
        ASSERT_NE (made, nullptr);
        juce::String reported;
        ASSERT_TRUE (loadText (*made, c.stateText, reported)) << reported;
        // A load can return true and still leave messages, so the stored text has to load without
        // any.
        EXPECT_TRUE (reported.isEmpty()) << reported;

        for (const auto& [name, text] : c.expected)
            expectVariable (*made, name, text);

        // Saved and loaded into a new instance: the same object.
        auto saved = zek::StateObjectExporter::objectToState (*made, 0, false);
        // The trip goes through text, not just through the State object: made is exported, turned
        // into a string, parsed again and imported into a fresh instance, so the writer and the
        // reader both take part.
        auto again = create (c.className);
        juce::String reloadReports;
        ASSERT_TRUE (loadText (*again, saved->toString(), reloadReports)) << reloadReports;
        EXPECT_TRUE (again->equals (*made)) << saved->toString();

        // Without this check the comparison above would also hold if both loads ignored the text
        // and left two default objects. The "{}" rows are left out because they set nothing. The
        // juce::String makes this a comparison of contents; two char pointers would compare
        // addresses.
        if (juce::String (c.stateText) != "{}")
            EXPECT_FALSE (made->equals (*create (c.className))) << "the State changed something";
    }

    auto channel = create ("Channel3d");
    juce::String reported;
    ASSERT_TRUE (loadText (*channel, cases[0].stateText, reported)) << reported;
    auto& channel3d = dynamic_cast<Channel3d&> (*channel);
    // These are ASSERTs because the next lines depend on them: the value is dereferenced, and
    // element 0 is read only once the list is known to hold one element.
    ASSERT_TRUE (channel3d.additionalOversize.isEnabled());
    ASSERT_NE (channel3d.additionalOversize.getTypedValue(), nullptr);
    EXPECT_DOUBLE_EQ (channel3d.additionalOversize.getTypedValue()->getValue(), 0.5);
    ASSERT_EQ (channel3d.channels.getNumElements(), 1);
    EXPECT_EQ (channel3d.channels.getTypedElement (0)->label.get(), "Sub");
    // The parent of a sub channel is the list that holds it, not the channel that owns the list.
    EXPECT_EQ (channel3d.channels.getTypedElement (0)->getParent(), &channel3d.channels);

    auto texture = create ("PixelizedTexture");
    ASSERT_TRUE (loadText (*texture, cases[2].stateText, reported)) << reported;
    EXPECT_EQ (dynamic_cast<PixelizedTexture&> (*texture).resolution.width.getValue(), 4);
    EXPECT_EQ (dynamic_cast<PixelizedTexture&> (*texture).resolution.height.getValue(), 3);
}

TEST_F (PalvoSDKPipelineClassesTest, AnOutputTakesItsDeviceFromTheCurrentAndTheOlderName)
{
    // Both spellings must fill the same member, outputDevice. Neither text names a source, so that
    // reference stays null in both rounds.
    for (const auto* text : { "{outputDevice = {deviceName = \"Main\"}}", "{device = {deviceName = \"Main\"}}" })
    {
        SCOPED_TRACE (text);
        auto made = create ("VideoOutput");
        juce::String reported;
        ASSERT_TRUE (loadText (*made, text, reported)) << reported;
        auto& output = dynamic_cast<VideoOutput&> (*made);
        EXPECT_EQ (output.outputDevice.deviceName.get(), "Main");
        EXPECT_EQ (output.outputDevice.getParent(), &output);
        EXPECT_EQ (output.outputDevice.getClass(), zek::findClass ("VideoOutputDeviceSelector"));
        EXPECT_EQ (output.source.get(), nullptr);
    }
}

TEST_F (PalvoSDKPipelineClassesTest, ARenderedPostProcessorWithoutGraphicsContextPassesItsInputOn)
{
    auto made = create ("MouseCrossVideoPostProcessor");
    auto& processor = dynamic_cast<MouseCrossVideoPostProcessor&> (*made);
    ContentMapVideoRasterizer rasterizer;
    UniformTexture input;

    // No rendering service gives a context: no pass, the picture goes on as it came, every time.
    for (int pass = 0; pass < 2; ++pass)
    {
        // Pointers are compared, so the very same texture has to come back, not a copy. The second
        // round shows that a pass that did not begin leaves nothing behind that changes the
        // answer.
        EXPECT_EQ (processor.process (rasterizer, &input, nullptr), &input);
        EXPECT_FALSE (processor.beginPass (rasterizer));
    }
}

TEST_F (PalvoSDKPipelineClassesTest, AModifierStackChannelIsACanvasOfItsResolutionWithoutSize)
{
    auto made = create ("ModifierStackChannel");
    auto& channel = dynamic_cast<ModifierStackChannel&> (*made);
    EXPECT_EQ (channel.getSize(), glm::vec2 (0.0f, 0.0f));
    EXPECT_EQ (channel.getResolution(), glm::vec2 (1920.0f, 1080.0f));
    // The ratio follows the resolution, 1920 / 1080 = 16 / 9, since the size is 0 by 0 and could
    // not give one.
    EXPECT_DOUBLE_EQ (channel.getAspectRatio(), 16.0 / 9.0);
    EXPECT_EQ (&channel.asObject(), &channel);

    juce::String reported;
    ASSERT_TRUE (loadText (channel, "{resolution = {preset = \"custom\", width = 640, height = 360}}", reported)) << reported;
    // The resolution is read again on the same object, so the canvas follows a later load. The
    // aspect ratio would not show this change, as 640 / 360 is 16 / 9 too.
    EXPECT_EQ (channel.getResolution(), glm::vec2 (640.0f, 360.0f));
}

TEST_F (PalvoSDKPipelineClassesTest, TheChannelSelectionWalksThePipelineItsChannelsAndTheirSubChannels)
{
    std::unique_ptr<zek::Object> made (zek::findClass ("Pipeline")->createObject());
    auto& pipeline = dynamic_cast<Pipeline&> (*made);
    auto* front = dynamic_cast<Channel3d*> (zek::findClass ("Channel3d")->createObject());
    auto* sub = dynamic_cast<Channel3d*> (zek::findClass ("Channel3d")->createObject());
    auto* stack = dynamic_cast<ModifierStackChannel*> (zek::findClass ("ModifierStackChannel")->createObject());
    ASSERT_TRUE (front != nullptr && sub != nullptr && stack != nullptr);
    // Builds the tree that the checks below walk: the pipeline holds front and then stack, and
    // front holds sub.
    front->channels.append (sub, false);
    pipeline.channels.append (front, false);
    pipeline.channels.append (stack, false);

    std::unique_ptr<zek::Object> selectionObject (zek::findClass ("Channel3dSelection")->createObject());
    auto& selection = dynamic_cast<Channel3dSelection&> (*selectionObject);
    EXPECT_EQ (selection.getTargetClass(), Channel3d::getStaticClass());
    EXPECT_EQ (selection.getRoot(), nullptr) << "no pipeline above it";

    // The root is found through the parent, so the same selection that had none a moment ago now
    // answers with the pipeline.
    selection.setParent (&pipeline);
    EXPECT_EQ (selection.getRoot(), &pipeline);

    std::vector<zek::Object*> children;
    selection.getChildren (pipeline, children);
    // Only direct children are listed, in the order they were appended: sub is absent here. The
    // stack is listed although it cannot be selected.
    EXPECT_EQ (children, (std::vector<zek::Object*> { front, stack }));

    // Emptied first, so that the comparison sees only what the second call adds.
    children.clear();
    selection.getChildren (*front, children);
    EXPECT_EQ (children, (std::vector<zek::Object*> { sub }));

    EXPECT_TRUE (selection.isSelectableItem (*front));
    EXPECT_TRUE (selection.isSelectableItem (*sub));
    // Being in the tree and being selectable are separate questions: the stack and the pipeline
    // are walked, but only objects of the target class Channel3d can be chosen.
    EXPECT_FALSE (selection.isSelectableItem (*stack));
    EXPECT_FALSE (selection.isSelectableItem (pipeline));
    // The parent was set by hand and selectionObject still owns the selection, so the link is
    // taken away before the two objects are destroyed at the end of the test.
    selection.setParent (nullptr);
}

} // namespace
} // namespace palvo
