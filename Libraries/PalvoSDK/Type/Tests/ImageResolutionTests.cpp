/*
 * Checks that an ImageResolution keeps its preset, its two sides and its aspect ratio in agreement
 * when it is edited, loaded from text or fed from a source. A change to one of these fields
 * updates the others, which is why expectResolution compares the four together. The inheritable
 * kind can also follow a source, and VolatileSpy takes the place of its object space to show that
 * such an update forms a single transaction. Tests of one object run as a sequence: an expectation
 * often depends on the size or ratio that the previous edit left behind.
 */
#include "MediaTypeTestSupport.h"

#include "Graphics/Type/IVector2d.h"
#include "Graphics/Type/Vector2d.h"
#include "Zek/Core/ObjectSpaceBase.h"
#include "Zek/Core/TransactionBuilder.h"

namespace palvo::mediatest
{
namespace
{

using MediaImageResolutionTest = MediaTypeTest;

/** A space that records its volatile transactions and the changes signalled inside them. */
class VolatileSpy : public zek::ObjectSpaceBase
{
public:
    int begun = 0, ended = 0, changesInside = 0, changesOutside = 0;

    void registerObject (zek::Object&) override {}
    void removeUid (juce::uint64) override {}
    zek::Object* findObject (juce::uint64) const override   { return nullptr; }
    void objectCreated (zek::Object&) override {}
    // A transaction is open as long as more were begun than ended. The conditional selects one of
    // the two counters, and the increment applies to that one.
    void objectChanged (zek::Object&) override              { ++(begun > ended ? changesInside : changesOutside); }
    void objectRemoved (zek::Object&) override {}
    void objectDetached (zek::Object&) override {}
    juce::String getSpaceName() const override              { return "spy"; }
    // Lends out the spy's own builder on every call, so the caller gets a real object but does not
    // own it, and the spy must outlive the transaction.
    zek::TransactionBuilder* beginVolatileTransaction() override   { ++begun; return &builder; }
    void endTransaction (zek::TransactionBuilder*) override        { ++ended; }

private:
    zek::TransactionBuilder builder;
};

// The ratio is compared as text, so 16/10 and 8/5 count as different although their value is the
// same.
void expectResolution (const ImageResolution& resolution, const char* preset, int width, int height, const char* ratio)
{
    EXPECT_EQ (resolution.preset.toString(), preset);
    EXPECT_EQ (resolution.width.getValue(), width);
    EXPECT_EQ (resolution.height.getValue(), height);
    EXPECT_EQ (resolution.aspectRatio.toString(), ratio);
}

TEST_F (MediaImageResolutionTest, PresetsAndSizesSelectEachOther)
{
    auto resolution = createMediaObject<ImageResolution> ("ImageResolution");
    ASSERT_NE (resolution, nullptr);
    expectResolution (*resolution, "hd1080", 1920, 1080, "16/9");
    EXPECT_FALSE (resolution->linked.getValue());

    // A size set by hand gets a reduced ratio: 1280 and 800 share the factor 160, which leaves
    // 8/5.
    resolution->setSize (1280, 800);
    expectResolution (*resolution, "wxga2", 1280, 800, "8/5");

    // The preset is already wxga2 here, so the detour by hd720 makes the next line a real change.
    // A preset that is chosen brings its own ratio, 16/10, instead of the reduced one.
    resolution->preset.setValue (imageResolutionPresets::hd720);
    resolution->preset.setValue (imageResolutionPresets::wxga2);
    expectResolution (*resolution, "wxga2", 1280, 800, "16/10");

    resolution->setSize (1000, 1000);
    expectResolution (*resolution, "custom", 1000, 1000, "1/1");
    // A zero side is kept and makes the size custom; reducing 0/1080 by 1080 gives 0/1.
    resolution->setSize (0, 1080);
    expectResolution (*resolution, "custom", 0, 1080, "0/1");

    // Editing one side selects the preset of the new size.
    resolution->width.setValue (1920);
    // The height was still 1080 from the setSize above, so the new width completes a named size.
    expectResolution (*resolution, "hd1080", 1920, 1080, "16/9");

    // Every named size is found back from its own size.
    for (int preset = 0; preset < imageResolutionPresets::custom; ++preset)
    {
        // The loop takes every number below custom as a preset. It also requires their sizes to
        // differ, because findPreset can return just one preset for a size.
        const auto size = ImageResolution::getPresetSize (preset);
        EXPECT_EQ (ImageResolution::findPreset (size.width, size.height), preset) << preset;
    }

    EXPECT_EQ (ImageResolution::findPreset (0, 0), imageResolutionPresets::custom);
}

TEST_F (MediaImageResolutionTest, LinkedSidesFollowTheRatioInSinglePrecision)
{
    auto resolution = createMediaObject<ImageResolution> ("ImageResolution");
    ASSERT_NE (resolution, nullptr);
    resolution->linked.setValue (true);

    // 1000 · 9/16 is 562.5 and becomes 563, so the half is rounded up and not cut.
    resolution->width.setValue (1000);
    expectResolution (*resolution, "custom", 1000, 563, "16/9");
    // 100 · 16/9 is about 177.8 and becomes 178. The ratio is still 16/9 and not 1000/563, so
    // rounding one side does not drift into later edits.
    resolution->height.setValue (100);
    expectResolution (*resolution, "custom", 178, 100, "16/9");

    // An unusable ratio is recomputed from the new size instead of moving the other side.
    resolution->setSize (0, 100);
    // The size before left the ratio 0/1, from which no side can be computed. The height therefore
    // stays 100, and 300/100 becomes the new ratio 3/1.
    resolution->width.setValue (300);
    expectResolution (*resolution, "custom", 300, 100, "3/1");

    // A declared minimum of 1 × 1 lifts the edited side and skips the link.
    auto holder = createMediaObject<MediaTestBoundsHolder> ("MediaTestBoundsHolder");
    ASSERT_NE (holder, nullptr);
    auto& bounded = holder->resolution;
    bounded.linked.setValue (true);
    // The width is lifted from 0 to 1. Following the 16/9 link would have moved the height too,
    // but it stays 1080 and the ratio becomes 1/1080.
    bounded.width.setValue (0);
    expectResolution (bounded, "custom", 1, 1080, "1/1080");
    EXPECT_FALSE (bounded.isSizeAllowed (0, 5));
    EXPECT_TRUE (bounded.isPresetAllowed (imageResolutionPresets::custom));
}

TEST_F (MediaImageResolutionTest, LoadedPresetOverridesTheStoredSize)
{
    struct Case { const char* text; const char* preset; int width, height; const char* ratio; };
    // A named preset wins over stored sides, custom keeps them, and without a preset the sides
    // select one. A side that is absent keeps its default: 1280 with 1080 reduces by 40 to 32/27.
    // Loading wxga2 gives the reduced 8/5, unlike choosing it by an edit.
    const Case cases[] =
    {
        { "{preset = \"hd720\", width = 640, height = 480}", "hd720", 1280, 720, "16/9" },
        { "{preset = \"custom\", width = 640, height = 480}", "custom", 640, 480, "4/3" },
        { "{width = 640, height = 480}", "vga", 640, 480, "4/3" },
        { "{preset = \"wxga2\"}", "wxga2", 1280, 800, "8/5" },
        { "{size = {width = 1280}}", "custom", 1280, 1080, "32/27" },
        { "{linked = true, inherited = true}", "hd1080", 1920, 1080, "16/9" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        auto resolution = createMediaObject<ImageResolution> ("ImageResolution");
        ASSERT_NE (resolution, nullptr);
        EXPECT_TRUE (loadText (*resolution, c.text));
        expectResolution (*resolution, c.preset, c.width, c.height, c.ratio);
        // Holds for the row that stores linked = true as well: the entry is accepted but does not
        // switch the link on.
        EXPECT_FALSE (resolution->linked.getValue());
    }

    // Checked ahead of the load that is expected to fail, so it speaks for the texts above alone.
    EXPECT_TRUE (reports.isEmpty()) << reports;

    // A refused entry fails the load, but the preset that did load still brings its size.
    auto partial = createMediaObject<ImageResolution> ("ImageResolution");
    EXPECT_FALSE (loadText (*partial, "{preset = \"hd720\", width = \"wide\"}"));
    // The height was not in the text at all, so 720 can have come just from the preset.
    expectResolution (*partial, "hd720", 1280, 720, "16/9");

    // The ratio stays out of ordinary exports.
    auto resolution = createMediaObject<ImageResolution> ("ImageResolution");
    const auto text = exportText (*resolution);
    EXPECT_TRUE (text.contains ("\"hd1080\"")) << text;
    EXPECT_FALSE (text.contains ("aspectRatio")) << text;
}

TEST_F (MediaImageResolutionTest, InheritableResolutionReadsItsOlderForms)
{
    struct Case { const char* text; juce::int64 version; const char* preset; int width, height; };
    // The same empty text gives 1920 × 1080 as version 0 but 0 × 0 as version 1, so the version
    // must be passed along with the text. overrideResolution has the opposite sense of inherited:
    // false means inheriting, and the stored sides are still kept.
    const Case cases[] =
    {
        { "{}", 0, "inheritedResolution", 1920, 1080 },
        { "{}", 1, "inheritedResolution", 0, 0 },
        { "{inherited = false, width = 1280, height = 720}", 1, "hd720", 1280, 720 },
        { "{overrideResolution = false, width = 1280, height = 720}", 1, "inheritedResolution", 1280, 720 },
        { "{overrideResolution = true, width = 1280, height = 720}", 1, "hd720", 1280, 720 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.text + juce::String (" version ") + juce::String (c.version));
        auto resolution = createMediaObject<InheritableImageResolution> ("InheritableImageResolution");
        ASSERT_NE (resolution, nullptr);
        EXPECT_TRUE (loadText (*resolution, c.text, c.version));
        EXPECT_EQ (resolution->preset.toString(), c.preset);
        EXPECT_EQ (resolution->width.getValue(), c.width);
        EXPECT_EQ (resolution->height.getValue(), c.height);
    }

    // setPixelSize leaves inheriting, setSize does not.
    InheritableImageResolution resolution;
    // 1280 × 720 is the size of hd720, but setSize does not select it while the resolution
    // inherits.
    resolution.setSize (1280, 720);
    EXPECT_EQ (resolution.preset.getValue(), imageResolutionPresets::inheritedResolution);
    resolution.setPixelSize (1280, 720);
    EXPECT_EQ (resolution.preset.toString(), "hd720");
}

TEST_F (MediaImageResolutionTest, SourceAppliesOnlyAWholeSizeToAnInheritingResolution)
{
    MediaTestCanvasHolder canvas;
    InheritableImageResolution resolution;

    // A width of 0 makes this size incomplete. It is remembered as the source's size below, but
    // the resolution's own width stays 0.
    zek::PixelSize partial (0, 1080);
    resolution.setSource ("Left", &canvas, partial);
    EXPECT_EQ (resolution.sourceResolutionName.getValue(), "Left");
    EXPECT_EQ (resolution.sourceResolution.height.getValue(), 1080);
    EXPECT_EQ (resolution.sourceResolutionCanvas.get(), &canvas);
    EXPECT_EQ (resolution.width.getValue(), 0);

    // Following the source is one volatile step: the resolution's change is signalled inside it.
    VolatileSpy spy;
    resolution.setSpace (&spy);
    resolution.setSource ("Left", &canvas, partial);
    // Setting the same incomplete source again applies no size, so no transaction may be opened.
    EXPECT_EQ (spy.begun, 0);

    canvas.canvasResolution = { 3840.9f, 2160.2f };
    // The size now comes from the canvas, with fractions cut: 3840.9 becomes 3840 and 2160.2
    // becomes 2160.
    resolution.setSourceCanvas ("Stage", &canvas);
    // The spy is declared after the resolution and is therefore destroyed before it, so it has to
    // be detached or the resolution would keep a dangling space.
    resolution.setSpace (nullptr);
    EXPECT_EQ (resolution.width.getValue(), 3840);
    EXPECT_EQ (resolution.height.getValue(), 2160);
    EXPECT_EQ (resolution.preset.getValue(), imageResolutionPresets::inheritedResolution);
    EXPECT_EQ (spy.begun, 1);
    EXPECT_EQ (spy.ended, 1);
    // Both sides changed, yet one change is signalled, so a listener does not see the new width
    // together with the old height.
    EXPECT_EQ (spy.changesInside, 1);

    // While a source is set, only a custom size is edited by hand.
    zek::IgnoreVariableDependenciesDeclarator declarator;
    EXPECT_FALSE (resolution.isVariableEditable (resolution.width, declarator));
    resolution.preset.setValue (imageResolutionPresets::custom);
    EXPECT_TRUE (resolution.isVariableEditable (resolution.width, declarator));

    // A resolution that does not inherit keeps its size.
    resolution.setSource ("Other", nullptr, zek::PixelSize (640, 480));
    // The preset has been custom since the edit above, so even the complete size 640 × 480 is not
    // applied. The source itself is still replaced, and its null canvas clears the reference.
    EXPECT_EQ (resolution.width.getValue(), 3840);
    EXPECT_FALSE (resolution.sourceResolutionCanvas.isSet());

    // Copying an inheriting resolution copies only the inheriting.
    InheritableImageResolution inheriting;
    ImageResolution target;
    EXPECT_TRUE (inheriting.copyTo (target));
    EXPECT_EQ (target.preset.getValue(), imageResolutionPresets::inheritedResolution);
    // The target keeps its own default width of 1920, because the copy brings the preset but not
    // the size.
    EXPECT_EQ (target.width.getValue(), 1920);
}

TEST_F (MediaImageResolutionTest, LabelsAndConversions)
{
    struct Case { int preset; const char* label; };
    // Labels do not simply repeat the constants' names: heightKSquare reads "8K Square". The
    // numbers 13 and 18 have an empty label, so callers must be ready for one.
    const Case cases[] =
    {
        { imageResolutionPresets::custom, "Custom" }, { imageResolutionPresets::inheritedResolution, "Inherited" },
        { imageResolutionPresets::uhdOne, "UHD-1" }, { 13, "" }, { 18, "" }, { 9, "Pal +" }, { 20, "Sxga +" },
        { imageResolutionPresets::heightKSquare, "8K Square" }, { imageResolutionPresets::hd1080, "Hd 1080" },
    };

    for (auto& c : cases)
        EXPECT_EQ (ImageResolution::getPresetLabel (c.preset), c.label) << c.preset;

    // The constructor selects the preset from the size, just as setSize does.
    ImageResolution resolution (1280, 720);
    EXPECT_EQ (resolution.preset.toString(), "hd720");
    // The name "size" leads back to the resolution itself, which fits the nested form size =
    // {width = 1280} accepted by the load test.
    EXPECT_EQ (resolution.findVariable ("size"), &resolution);
    EXPECT_EQ (resolution.findVariable ("width"), &resolution.width);

    graphics::Vector2d reals;
    EXPECT_TRUE (resolution.isConvertibleTo (reals));
    EXPECT_TRUE (resolution.assignTo (reals));
    // Whole numbers of this size are exact in a float, so the vectors can be compared without a
    // tolerance.
    EXPECT_EQ (reals.getVector(), glm::vec2 (1280.0f, 720.0f));

    graphics::IVector2d integers;
    EXPECT_TRUE (resolution.assignTo (integers));
    EXPECT_EQ (integers.x.getValue(), 1280);
}

} // namespace
} // namespace palvo::mediatest
