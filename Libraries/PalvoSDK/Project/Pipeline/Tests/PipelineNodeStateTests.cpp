// The pipeline's nodes as documents hold them: content areas, content maps, processor compositions,
// mappings, the content area's target modifier and the pipeline's source pointers, with their
// declared defaults, their State round trips, the older names they still read, and the selection of
// content areas over a pipeline.

#include "PalvoSDK/Element/Tests/ElementTestSupport.h"
#include "PalvoSDK/Layer/Texture/Parametric2dPlacement.h"
#include "PalvoSDK/Layer/Texture/SizePlacement2dScale.h"
#include "PalvoSDK/Project/Pipeline/ContentArea.h"
#include "PalvoSDK/Project/Pipeline/ContentAreaSelection.h"
#include "PalvoSDK/Project/Pipeline/ContentAreaTargetFragmentModifier.h"
#include "PalvoSDK/Project/Pipeline/ContentMap.h"
#include "PalvoSDK/Project/Pipeline/Pipeline.h"
#include "PalvoSDK/Project/Pipeline/PipelineSourceWeakPointer.h"
#include "PalvoSDK/Project/Pipeline/ProcessorCompo.h"
#include "PalvoSDK/Type/MediaEnumerations.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/State.h"
#include "Zek/Core/Tests/StateRoundTrip.h"

#include <gtest/gtest.h>

namespace palvo
{
namespace
{

// Creates pipeline nodes by class name or constructor, feeds them State text and checks what they
// then hold, save or answer. makeOwned, loadText and contentOf carry that path: a name becomes an
// owned object, text is imported into it with its reports collected, and the object is turned back
// into a State that can be compared. The tests of older names read the loaded members and search
// the reports for names that should have been understood quietly. The later tests build small
// trees of maps and areas by hand, where the arrays take over the appended objects, and ask for
// visibility, target flags and selection.
class PalvoSDKPipelineNodeStateTest : public elementtest::ElementTest
{
protected:
    // The class name decides what is created and T only what it must turn out to be, so the same
    // helper serves a derived class looked at through its own type.
    template <class T>
    static std::unique_ptr<T> makeOwned (const juce::String& className)
    {
        auto* cls = zek::findClass (className);
        std::unique_ptr<T> made (cls != nullptr ? dynamic_cast<T*> (cls->createObject()) : nullptr);
        // An unknown name and an object of another type both arrive here as null. EXPECT is used
        // because gtest's ASSERT macros return void, which a function with a result cannot do;
        // callers therefore follow with their own ASSERT_NE before they touch the object.
        EXPECT_NE (made, nullptr) << className;
        return made;
    }

    /** Loads text into object and answers whether the load succeeded; what it reported goes to reported. */
    static bool loadText (zek::Object& object, const juce::String& text, juce::String& reported)
    {
        // The reports go straight into the caller's string, and nothing here clears it first. A
        // test that loads twice and searches the text for names has to clear it between the loads.
        zek::ToStringExecutionContext context (reported);
        auto state = zek::State::readFromText (context, text, "PipelineNodeStateTests");
        zek::ObjectImporter importer (context, state, false);
        return importer.importObject (object);
    }

    /** What object saves, without uids. */
    static zek::StatePtr contentOf (const zek::Object& object)
    {
        // A uid belongs to one object, so two objects created separately would differ by it alone.
        // Leaving uids out makes a comparison of two saved States speak about their values.
        return zek::StateObjectExporter::objectToState (object, zek::ObjectExporter::omitUids, true);
    }
};

//==============================================================================
TEST_F (PalvoSDKPipelineNodeStateTest, NodesMadeByNameStartAtTheirDeclaredDefaults)
{
    auto area = makeOwned<ContentArea> ("ContentArea");
    ASSERT_NE (area, nullptr);
    EXPECT_FALSE (area->isDefaultTarget.getValue());
    EXPECT_TRUE (area->displayHelperWireframe.getValue());
    // The defaults are read from an object that has loaded nothing, so they are what the class and
    // its constructor give. A changed default fails here before it can silently change documents
    // that do not mention the variable.
    EXPECT_EQ (area->resolution.preset.getValue(), imageResolutionPresets::inheritedResolution);
    EXPECT_TRUE (area->placementTransform.isIdentity());
    EXPECT_EQ (area->masks.getNumElements(), 0);

    // The whole parent: a parametric placement scaled by a size of 1 × 1.
    auto* placement = dynamic_cast<Parametric2dPlacement*> (area->placement.get());
    // The placement and its scale are held through pointers to more general types, so each is cast
    // to the expected class and asserted before its members are read.
    ASSERT_NE (placement, nullptr);
    auto* scale = dynamic_cast<SizePlacement2dScale*> (placement->scale.get());
    ASSERT_NE (scale, nullptr);
    EXPECT_EQ (scale->size.getWidthValue(), 1.0);
    EXPECT_EQ (scale->size.getHeightValue(), 1.0);
    // The parent of the placement is the pointer variable that holds it, not the area itself. Code
    // that climbs from a placement to its area passes through that variable.
    EXPECT_EQ (placement->getParent(), &area->placement);

    auto map = makeOwned<ContentMap> ("ContentMap");
    ASSERT_NE (map, nullptr);
    EXPECT_EQ (map->opacity.getValue(), 1.0);
    EXPECT_TRUE (map->discardCameraDataDelay.getValue()) << "the only Boolean of the map that starts true";
    EXPECT_FALSE (map->prepassRendering.getValue());
    EXPECT_FALSE (map->isRequiredLocally.getValue());
    EXPECT_FALSE (map->additionalOversize.isEnabled());
    // The optional value is switched off but already has its value object, of the Percentage
    // class. Code that enables it finds something to edit.
    ASSERT_NE (dynamic_cast<zek::Percentage*> (map->additionalOversize.getValue()), nullptr);
    EXPECT_EQ (map->currentCamera.get(), nullptr);
    EXPECT_EQ (map->modifiers.getNumElements(), 0);
    // The root area and the rasterizer are members rather than pointers, and their parent is the
    // map directly, without a variable in between.
    EXPECT_EQ (map->rootArea.getParent(), map.get());
    EXPECT_EQ (map->rasterizer.getParent(), map.get());

    // A processor's rasterizer makes 8-bit pictures at gamma 2.2 without alpha, whether the
    // composition is made by name or constructed; a plain composition's keeps its own defaults.
    auto compo = makeOwned<ProcessorCompo> ("ProcessorCompo");
    ASSERT_NE (compo, nullptr);
    // This one skips the lookup by name and the class's createObject. Checking it next to the
    // other shows that the processor's special values do not depend on the way the object was
    // made.
    ProcessorCompo constructed;

    for (auto* c : { compo.get(), &constructed })
    {
        SCOPED_TRACE (c == &constructed ? "constructed" : "made by name");
        EXPECT_FALSE (c->rasterizer.alphaLayer.getValue());
        EXPECT_EQ (c->rasterizer.quality.gammaValue.getValue(), 2.2);
        EXPECT_EQ (c->rasterizer.quality.pixelType.getValue(), graphics::PixelType::clamped8Bits);
        EXPECT_EQ (c->opacity.getValue(), 1.0);
        EXPECT_EQ (c->customPostProcessor.get(), nullptr);
        EXPECT_EQ (c->mousePosition.x.getValue(), 0.0);
        EXPECT_EQ (c->mousePosition.y.getValue(), 0.0);
        EXPECT_FALSE (c->prepassRendering.getValue());
    }

    // Compares the two rasterizers as wholes, which also covers variables that the loop above does
    // not name.
    EXPECT_TRUE (compo->rasterizer.equals (constructed.rasterizer));

    // The counterpart to the processor: here alpha is on and pixels are hdr16Bits, where the
    // processor has alpha off and clamped8Bits. A change made to the shared rasterizer defaults
    // instead of the processor's own would show up here.
    auto plain = makeOwned<Compo> ("Compo");
    ASSERT_NE (plain, nullptr);
    EXPECT_TRUE (plain->rasterizer.alphaLayer.getValue()) << "the override belongs to the processor alone";
    EXPECT_EQ (plain->rasterizer.quality.pixelType.getValue(), graphics::PixelType::hdr16Bits);

    auto modifier = makeOwned<ContentAreaTargetFragmentModifier> ("ContentAreaTargetFragmentModifier");
    ASSERT_NE (modifier, nullptr);
    EXPECT_TRUE (modifier->inverseWindowMatrix.isIdentity());
    EXPECT_EQ (modifier->maskTexture.get(), nullptr);
}

TEST_F (PalvoSDKPipelineNodeStateTest, TheClassesCarryTheirShaderAndEditorTexts)
{
    auto* modifier = zek::findClass ("ContentAreaTargetFragmentModifier");
    ASSERT_NE (modifier, nullptr);
    // Only the end of the path is compared, so the check does not depend on the directory in front
    // of Libraries.
    EXPECT_TRUE (modifier->getStringAttribute ("shaderSourceCodeOrigin", {})
                     .endsWith ("Libraries/PalvoSDK/Project/Pipeline/ContentAreaTargetFragmentModifier.pglsl"));
    EXPECT_TRUE (modifier->getStringAttribute ("shaderSourceCode", {}).contains ("struct ContentAreaTargetFragmentModifier : FragmentModifier"));
    // The fallback passed to each Boolean query is the opposite of the expected value: true where
    // false is expected, false where true is. An attribute that is missing from the declaration
    // therefore fails the test instead of passing by its fallback.
    EXPECT_FALSE (modifier->getBooleanAttribute ("creatableInteractively", true));
    EXPECT_TRUE (modifier->getVariableDeclaration ("inverseWindowMatrix")->getBooleanAttribute ("dynamic", false));

    auto* source = zek::findClass ("PipelineSourceWeakPointer");
    ASSERT_NE (source, nullptr);
    EXPECT_EQ (source->getStringAttribute ("textWhenEmpty", {}), "< Not connected >");

    auto* mapping = zek::findClass ("Mapping");
    ASSERT_NE (mapping, nullptr);
    // The name a class is looked up by and the name it reports can differ: it is found as Mapping
    // but calls itself Content Mapping. Text that refers to classes and text shown from getName
    // should not be mixed up.
    EXPECT_EQ (mapping->getName(), "Content Mapping");

    auto* compo = zek::findClass ("ProcessorCompo");
    ASSERT_NE (compo, nullptr);
    EXPECT_EQ (compo->getStringAttribute ("mainValue", {}), "opacity");
    EXPECT_EQ (compo->getStringAttribute ("secondValue", {}), "signalMonitor");
}

TEST_F (PalvoSDKPipelineNodeStateTest, EachNodeSavesAndLoadsBackTheSameState)
{
    // changedVariable names one variable that the text must move away from its default. Without
    // that check a text that set nothing would still round trip perfectly.
    struct Case { const char* className; const char* text; const char* changedVariable; };
    // The texts reach into nested objects, pointers with a named class and arrays of areas, so
    // that a round trip has to carry structure as well as plain values. Values are picked away
    // from the defaults checked above, such as opacity 0.25 against 1.0 and gammaValue 1.0 against
    // 2.2.
    const Case cases[] =
    {
        { "ContentArea",
          "{displayHelperWireframe = false, resolution = {preset = \"custom\", width = 640, height = 360}, "
          "placement = => 'Parametric2dPlacement {scale = => 'SizePlacement2dScale {size = {width = 0.5, height = 0.25}}}, "
          "areas = {=> 'ContentArea {displayHelperWireframe = false, resolution = {preset = \"hd720\"}}}}",
          "placement" },
        { "ContentMap",
          "{opacity = 0.5, prepassRendering = true, discardCameraDataDelay = false, "
          "additionalOversize = {enabled = true, value = 0.1}, rasterizer = {resolution = {preset = \"hd720\"}}, "
          "rootArea = {areas = {=> 'ContentArea {displayHelperWireframe = false}}}}",
          "additionalOversize" },
        { "ProcessorCompo",
          "{opacity = 0.25, prepassRendering = true, rasterizer = {alphaLayer = true, quality = {gammaValue = 1.0}}}",
          "opacity" },
        { "ContentAreaTargetFragmentModifier",
          "{inverseWindowMatrix = {x = {x = 2.0}, w = {x = -1.0, y = -1.0}}}",
          "inverseWindowMatrix" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.className);
        auto* cls = zek::findClass (c.className);
        ASSERT_NE (cls, nullptr);
        // Two objects of the same class: original takes the text, fresh stays untouched and serves
        // as the default to compare with.
        std::unique_ptr<zek::Object> original (cls->createObject()), fresh (cls->createObject());

        juce::String reported;
        ASSERT_TRUE (loadText (*original, c.text, reported)) << reported;
        // The result of the load and the wording of its reports are judged separately, so a
        // variable name that was reported as unknown fails the case even when the import as a
        // whole succeeded.
        EXPECT_FALSE (reported.contains ("Unknown")) << reported;
        // Compares the saved form of one variable in both objects. Since contentOf omits uids, a
        // difference comes from the loaded text and not from the two objects being distinct.
        EXPECT_FALSE (contentOf (*original->findVariable (c.changedVariable))->equals (*contentOf (*fresh->findVariable (c.changedVariable))))
            << "the text changes " << c.changedVariable;

        // Through text and binary into a new node, without a report; the nodes own placements and
        // monitors, which equal only themselves: what comes back is judged by its State.
        zek::test::expectRoundTripsByContent (*original, [cls] { return std::unique_ptr<zek::Object> (cls->createObject()); });
    }
}

TEST_F (PalvoSDKPipelineNodeStateTest, ASourcePointerIsOfItsOwnClassAndEmptiesWithItsTarget)
{
    auto map = makeOwned<ContentMap> ("ContentMap");
    ASSERT_NE (map, nullptr);
    // The area is created with new and handed to the array, which owns it from then on; the test
    // keeps the raw pointer just for the comparisons before the removal.
    auto* area = new ContentArea();
    map->rootArea.areas.append (area, false);

    auto source = makeOwned<PipelineSourceWeakPointer> ("PipelineSourceWeakPointer");
    ASSERT_NE (source, nullptr);
    // The pointer has to report its own registered class and not that of a general weak pointer,
    // since the text shown for an empty source is an attribute of this class.
    EXPECT_EQ (source->getClass(), PipelineSourceWeakPointer::getStaticClass());
    source->set (area, false);
    EXPECT_EQ (source->get(), area);

    // Removing the element destroys the area, and the weak pointer is expected to notice. After
    // this line the raw pointer area dangles, so source alone is asked.
    map->rootArea.areas.removeAt (0, false);
    EXPECT_EQ (source->get(), nullptr);
}

//==============================================================================
TEST_F (PalvoSDKPipelineNodeStateTest, OlderAreasAndCompositionsLoadWhatStillHasAPlace)
{
    juce::String reported;

    auto area = makeOwned<ContentArea> ("ContentArea");
    ASSERT_NE (area, nullptr);
    // An old name stands next to a current one. The load must succeed, apply the current variable
    // and say nothing of the old one.
    EXPECT_TRUE (loadText (*area, "{enable3d = true, displayHelperWireframe = false}", reported)) << reported;
    EXPECT_FALSE (area->displayHelperWireframe.getValue());
    EXPECT_FALSE (reported.contains ("enable3d")) << reported;

    // A processor's own resolution, quality and alpha were its rasterizer's; its older switches are gone.
    auto compo = makeOwned<ProcessorCompo> ("ProcessorCompo");
    ASSERT_NE (compo, nullptr);
    // Drops what the first load reported, so the names searched for below can come from the second
    // load alone.
    reported.clear();
    EXPECT_TRUE (loadText (*compo,
                           "{perspectiveQuad = {}, renderedToTexture = true, rasterized = false, "
                           "quality = {gammaValue = 1.8, pixelType = \"hdr16Bits\"}, alphaLayer = true, "
                           "resolution = {preset = \"custom\", width = 320, height = 200}}",
                           reported)) << reported;
    // The text gives these variables at the level of the composition, yet they must arrive in its
    // rasterizer. The values differ from the processor's defaults, 1.8 against 2.2, hdr16Bits
    // against clamped8Bits and alpha on against off, so a value that was dropped cannot pass for
    // one that was moved.
    EXPECT_EQ (compo->rasterizer.quality.gammaValue.getValue(), 1.8);
    EXPECT_EQ (compo->rasterizer.quality.pixelType.getValue(), graphics::PixelType::hdr16Bits);
    EXPECT_TRUE (compo->rasterizer.alphaLayer.getValue());
    EXPECT_EQ (compo->rasterizer.resolution.width.getValue(), 320);
    EXPECT_EQ (compo->rasterizer.resolution.height.getValue(), 200);

    // Covers both groups of old names, the three that moved into the rasterizer and the three that
    // have no place any more. Neither may leave a trace in the reports.
    for (auto* name : { "perspectiveQuad", "renderedToTexture", "rasterized", "quality", "alphaLayer", "resolution" })
        EXPECT_FALSE (reported.contains (name)) << name << ": " << reported;
}

TEST_F (PalvoSDKPipelineNodeStateTest, AnOlderMapKeepsTheRootAreaOfItsLastAreaItem)
{
    auto map = makeOwned<ContentMap> ("ContentMap");
    ASSERT_NE (map, nullptr);
    juce::String reported;

    // The items hold 1, 3 and 2 areas, so the count tells which were read. Two means the last area
    // item replaced the list of the first; three would mean that the other item was read or that
    // the lists of 1 and 2 were joined, and six that all of them were.
    EXPECT_TRUE (loadText (*map,
                           "{mapper = => 'ContentAreaProcessor {items = {"
                           "=> 'ContentAreaProcessorItem {rootArea = {displayHelperWireframe = false, areas = {=> 'ContentArea {}}}}, "
                           "=> 'OtherProcessorItem {rootArea = {areas = {=> 'ContentArea {}, => 'ContentArea {}, => 'ContentArea {}}}}, "
                           "=> 'ContentAreaProcessorItem {rootArea = {areas = {=> 'ContentArea {}, => 'ContentArea {}}}}}}, "
                           "customPostProcessor = void, mousePosition = {x = 0.5, y = 0.5}}",
                           reported)) << reported;

    // The second area item's root area, over the first's; the other item's is not read.
    EXPECT_EQ (map->rootArea.areas.getNumElements(), 2);
    EXPECT_FALSE (map->rootArea.displayHelperWireframe.getValue()) << "the first item's load stays where the second is silent";
    EXPECT_FALSE (reported.contains ("customPostProcessor")) << reported;
    EXPECT_FALSE (reported.contains ("mousePosition")) << reported;

    // A mapper without area items leaves the root area as it was.
    EXPECT_TRUE (loadText (*map, "{mapper = => 'ContentAreaProcessor {items = {}}}", reported)) << reported;
    // Still the two areas of the previous load: the empty item list neither clears nor rebuilds
    // the root area.
    EXPECT_EQ (map->rootArea.areas.getNumElements(), 2);
}

TEST_F (PalvoSDKPipelineNodeStateTest, AnOlderMapsProcessorIsItsRasterizerWithTheSizeItInheritedMadeFixed)
{
    // preset is compared as a number, and width and height are checked beside it because a preset
    // alone would not show whether the stored size survived.
    struct Case { const char* text; int preset, width, height; };
    // An inherited size becomes the preset it matches: 1280 × 720 is hd720, while 1000 × 777
    // matches none and becomes custom. The third case has the same 1280 × 720 but was already
    // custom, so it must not be turned into hd720.
    const Case cases[] =
    {
        { "{processor = {resolution = {preset = \"inheritedResolution\", width = 1280, height = 720}}}", imageResolutionPresets::hd720, 1280, 720 },
        { "{processor = {resolution = {preset = \"inheritedResolution\", width = 1000, height = 777}}}", imageResolutionPresets::custom, 1000, 777 },
        // A fixed size stays as it was stored.
        { "{processor = {resolution = {preset = \"custom\", width = 1280, height = 720}}}", imageResolutionPresets::custom, 1280, 720 },
        // Older maps kept the rasterizer's variables as their own.
        { "{resolution = {preset = \"custom\", width = 64, height = 48}, quality = {gammaValue = 1.0}, alphaLayer = false}",
          imageResolutionPresets::custom, 64, 48 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        auto map = makeOwned<ContentMap> ("ContentMap");
        ASSERT_NE (map, nullptr);
        juce::String reported;
        EXPECT_TRUE (loadText (*map, c.text, reported)) << reported;
        EXPECT_EQ (map->rasterizer.resolution.preset.getValue(), c.preset);
        EXPECT_EQ (map->rasterizer.resolution.width.getValue(), c.width);
        EXPECT_EQ (map->rasterizer.resolution.height.getValue(), c.height);
        EXPECT_FALSE (reported.contains ("Unknown")) << reported;
    }

    ContentMap map;
    // The old name leads to the rasterizer member itself, as the equal addresses show. Text under
    // processor therefore loads directly into it, without a copy that would have to be carried
    // over.
    EXPECT_EQ (map.findVariable ("processor"), &map.rasterizer);
}

//==============================================================================
TEST_F (PalvoSDKPipelineNodeStateTest, OnlyASubAreaShowsItsPlacementAndEditsItsResolution)
{
    auto map = makeOwned<ContentMap> ("ContentMap");
    ASSERT_NE (map, nullptr);
    auto* sub = new ContentArea();
    map->rootArea.areas.append (sub, false);
    // The queries below take a declarator for the variables their answer depends on. Nothing is to
    // be updated later in this test, so one that ignores them is enough.
    zek::IgnoreVariableDependenciesDeclarator declarator;

    // The root area does have a parent, the map, but that is not an area. Having no parent area is
    // what tells it apart from a sub-area.
    EXPECT_EQ (map->rootArea.getParentArea(), nullptr);
    EXPECT_EQ (sub->getParentArea(), &map->rootArea);

    EXPECT_FALSE (map->rootArea.isVariableVisible (map->rootArea.placement, declarator));
    EXPECT_FALSE (map->rootArea.isVariableEditable (map->rootArea.resolution, declarator));
    // The masks stay visible on the root area, so the restriction concerns particular variables
    // and not the area as a whole.
    EXPECT_TRUE (map->rootArea.isVariableVisible (map->rootArea.masks, declarator));
    EXPECT_TRUE (sub->isVariableVisible (sub->placement, declarator));
    EXPECT_TRUE (sub->isVariableEditable (sub->resolution, declarator));
}

TEST_F (PalvoSDKPipelineNodeStateTest, ThePipelineMarksTheAreaItsParametersDesignate)
{
    // The test owns the pipeline alone; the map and the sub-area are handed to its arrays and go
    // with it.
    std::unique_ptr<Pipeline> pipeline (make<Pipeline> ("Pipeline"));
    ASSERT_NE (pipeline, nullptr);
    auto* map = new ContentMap();
    pipeline->contentMaps.append (map, false);
    auto* sub = new ContentArea();
    map->rootArea.areas.append (sub, false);

    pipeline->parameters.defaultTarget.set (sub, false);
    // Setting the designated target is one step and writing the flags another. The test calls the
    // update after each change of target before it reads the flags.
    pipeline->updateDefaultTargetFlags();
    EXPECT_TRUE (sub->isDefaultTarget.getValue());
    EXPECT_FALSE (map->rootArea.isDefaultTarget.getValue());

    // The second designation checks that the earlier flag is taken back, not merely that a new one
    // is set; otherwise two areas would be marked at once.
    pipeline->parameters.defaultTarget.set (&map->rootArea, false);
    pipeline->updateDefaultTargetFlags();
    EXPECT_FALSE (sub->isDefaultTarget.getValue());
    EXPECT_TRUE (map->rootArea.isDefaultTarget.getValue());
}

TEST_F (PalvoSDKPipelineNodeStateTest, TheAreaSelectionWalksThePipelinesMapsAndTheirAreas)
{
    auto* pipeline = install (make<Pipeline> ("Pipeline"));
    ASSERT_NE (pipeline, nullptr);
    auto* front = make<ContentMap> ("ContentMap", "Front");
    auto* back = make<ContentMap> ("ContentMap", "Back");
    pipeline->contentMaps.append (front, false);
    pipeline->contentMaps.append (back, false);
    auto* left = make<ContentArea> ("ContentArea", "Left");
    front->rootArea.areas.append (left, false);

    auto selection = makeOwned<ContentAreaSelection> ("ContentAreaSelection");
    ASSERT_NE (selection, nullptr);
    EXPECT_EQ (selection->getClass(), ContentAreaSelection::getStaticClass());
    EXPECT_EQ (selection->getTargetClass(), ContentArea::getStaticClass());
    EXPECT_EQ (selection->getRoot(), nullptr) << "a selection outside any pipeline has no tree";

    // The selection finds its tree by looking upwards, so it needs the pipeline as its parent
    // before getRoot has anything to return. The same object gave null a moment ago.
    selection->setParent (pipeline);
    selection->selectedScopes.setSpace (&service.dataSpace);
    selection->selectedLeaves.setSpace (&service.dataSpace);
    EXPECT_EQ (selection->getRoot(), pipeline);

    // One vector serves all the queries and is cleared before each further one, so every
    // comparison sees the children of a single object.
    std::vector<zek::Object*> children;
    selection->getChildren (*pipeline, children);
    // The arrays are levels of the tree in their own right: pipeline, contentMaps, map, root area,
    // areas, sub-area. Code walking the tree meets them between the objects they hold.
    EXPECT_EQ (children, std::vector<zek::Object*> { &pipeline->contentMaps });
    children.clear();
    selection->getChildren (*front, children);
    EXPECT_EQ (children, std::vector<zek::Object*> { &front->rootArea });
    children.clear();
    selection->getChildren (front->rootArea, children);
    EXPECT_EQ (children, std::vector<zek::Object*> { &front->rootArea.areas });
    children.clear();
    selection->getChildren (back->rootArea, children);
    EXPECT_TRUE (children.empty()) << "an area without sub-areas is a leaf";

    // Both kinds of area can be selected, a sub-area and a map's root area, while the map is just
    // a scope to pass through.
    EXPECT_TRUE (selection->isSelectableItem (*left));
    EXPECT_TRUE (selection->isSelectableItem (back->rootArea));
    EXPECT_FALSE (selection->isSelectableItem (*front));
    // The root area was given no name here and answers with the name of its map, whereas a
    // sub-area uses its own.
    EXPECT_EQ (selection->getItemName (front->rootArea), "Front");
    EXPECT_EQ (selection->getItemName (*left), "Left");

    // Selecting everything gives the maps' root areas, in order; each covers the areas inside it.
    selection->selectAll();
    EXPECT_EQ (selection->getSelectedTargets(), (std::vector<ContentArea*> { &front->rootArea, &back->rootArea }));
    // left is absent from the list of selected targets yet counts as covered, because the root
    // area above it is selected. Code that asks whether an area is affected must ask for coverage
    // rather than search the list.
    EXPECT_TRUE (selection->isCovered (*left));

    // The pipeline outlives this function's local selection, so the selection is taken out from
    // under it before it is destroyed.
    selection->setParent (nullptr);
}

} // namespace
} // namespace palvo
