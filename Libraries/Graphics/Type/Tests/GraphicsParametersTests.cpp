/*
 * Checks the records that describe render targets, frame buffers and texture sampling: their
 * declared variables, their defaults, what their constructors keep, and how edits spread and are
 * announced. Records come about in two ways, through their registered class by name or through a
 * C++ constructor, and both have to arrive at the defaults checked here. The fixture sets up the
 * object model with the graphics library before each test and takes it down afterwards, so every
 * record has to be gone by the end of its test. The sampling tests at the end separate editing,
 * where bound variables follow one another, from loading, where they are taken as saved.
 */
#include "Graphics/GraphicsLibrary.h"
#include "Graphics/Type/ColorRenderTargetParameters.h"
#include "Graphics/Type/DepthRenderTargetParameters.h"
#include "Graphics/Type/FrameBufferParameters.h"
#include "Graphics/Type/SamplingParameters.h"
#include "Zek/Application/ZekLibrary.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/Tests/StateRoundTrip.h"
#include "Zek/Core/View.h"
#include "Zek/Network/Tests/DeclarationsTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace graphics
{
namespace
{
using zek::declarationstest::ExpectedClass;
using zek::declarationstest::expectDeclaration;
using zek::declarationstest::ObjectDeleter;

// Owns a record through the object model's test deleter instead of a plain delete, while keeping
// the concrete type for access to its fields.
template <class T>
using NewRecord = std::unique_ptr<T, ObjectDeleter>;

/** A new instance of the class registered under name, as loading and editing make it. */
template <class T>
NewRecord<T> newRecord (const char* name)
{
    auto* cls = zek::findClass (name);
    // Non-fatal checks, because GoogleTest's ASSERT macros only work in functions returning void.
    // A failure is recorded here, null is returned, and each caller stops with its own ASSERT_NE.
    EXPECT_NE (cls, nullptr) << name;
    auto* object = cls != nullptr ? cls->createObject() : nullptr;
    auto* typed = dynamic_cast<T*> (object);
    EXPECT_NE (typed, nullptr) << name;

    // If the object is of another type, nothing else owns it and the returned pointer will be
    // null, so it is freed here. When there was no object at all, deleting null does nothing.
    if (typed == nullptr)
        delete object;

    return NewRecord<T> (typed);
}

/** The object model with the graphics library, added as the program adds it. */
class GraphicsParametersTest : public ::testing::Test
{
protected:
    // GoogleTest makes a new fixture object for every test, so each one starts with the library
    // freshly added and sees no edits made by another.
    GraphicsParametersTest()
    {
        zek::initializeObjectModel().addLibrary (std::make_unique<GraphicsLibrary>());
    }

    ~GraphicsParametersTest() override
    {
        // Asks without creating, so that taking the model down does not bring a top-level library
        // into being just to clean it.
        if (auto* topLevel = zek::TopLevelLibrary::getInstanceWithoutCreating())
        {
            // The default objects are reset while the graphics library is still registered; only
            // then is the library removed, and the object model itself goes last.
            topLevel->resetDefaultObjects();
            topLevel->removeLibrary ("Graphics");
        }

        zek::shutdownObjectModel();
    }
};

//==============================================================================
TEST_F (GraphicsParametersTest, ParameterClassesHaveTheirBasesAndVariablesInOrder)
{
    // The four variables both render target classes inherit. They are kept in one list so that the
    // abstract base and its two subclasses are checked against the same names, types and order.
    const std::vector<std::pair<const char*, const char*>> renderTarget =
        { { "targetType", "RenderTargetType" }, { "bottomToTop", "Boolean" }, { "face", "CubeFace" }, { "mipmapLevel", "Integer" } };

    // Copies the inherited list and appends the class's own variables, so inherited ones come
    // first. For DepthRenderTargetParameters this gives the four shared entries followed by
    // "type", five in all; renderTarget itself is unchanged.
    auto with = [&renderTarget] (std::vector<std::pair<const char*, const char*>> own)
    {
        auto all = renderTarget;
        all.insert (all.end(), own.begin(), own.end());
        return all;
    };

    // A row holds the class name, its base, whether it is abstract, and its variables with their
    // type names in declaration order.
    const ExpectedClass table[] =
    {
        { "SamplingParameters", "Object", false,
          { { "minificationFilter", "Boolean" }, { "magnificationFilter", "Boolean" }, { "bindFilters", "Boolean" },
            { "horizontalWrapMode", "TextureWrapMode" }, { "verticalWrapMode", "TextureWrapMode" },
            { "depthWrapMode", "TextureWrapMode" }, { "bindWrapModes", "Boolean" }, { "anisotropy", "PositiveInteger" },
            { "compareWithDepth", "Boolean" } } },
        // Abstract: made by name, it gives nothing.
        { "RenderTargetParameters", "Object", true, renderTarget },
        { "ColorRenderTargetParameters", "RenderTargetParameters", false,
          with ({ { "components", "PixelComponents" }, { "type", "PixelType" }, { "premultipliedAlpha", "Boolean" } }) },
        { "DepthRenderTargetParameters", "RenderTargetParameters", false, with ({ { "type", "DepthPixelType" } }) },
        { "FrameBufferParameters", "Object", false,
          { { "width", "PositiveInteger" }, { "height", "PositiveInteger" }, { "multiSampling", "MultiSamplingQuality" },
            { "enableMipMapping", "Boolean" }, { "generateMipmaps", "Boolean" },
            { "renderTargets", "OwnedVector(RenderTargetParameters)" } } },
    };

    for (auto& row : table)
        expectDeclaration (row);

    // The wrap modes and the compare flag are edited elsewhere than among the parameters.
    auto* sampling = zek::findClass ("SamplingParameters");
    for (auto* hidden : { "horizontalWrapMode", "verticalWrapMode", "depthWrapMode", "bindWrapModes", "compareWithDepth" })
        EXPECT_FALSE (sampling->getBooleanAttribute (sampling->getVariableDeclaration (hidden), "displayInParameters", true)) << hidden;
    // The counter-example to the loop above: the same query answers true for a variable that does
    // belong among the parameters.
    EXPECT_TRUE (sampling->getBooleanAttribute (sampling->getVariableDeclaration ("anisotropy"), "displayInParameters", true));
}

// Creates each record through its registered class, the way that applies declared defaults, and
// reads the fields back one by one.
TEST_F (GraphicsParametersTest, NewRecordsTakeTheirDeclaredDefaults)
{
    const auto color = newRecord<ColorRenderTargetParameters> ("ColorRenderTargetParameters");
    ASSERT_NE (color, nullptr);
    EXPECT_EQ (color->targetType.getValue(), RenderTargetType::buffer);
    EXPECT_TRUE (color->bottomToTop.getValue());
    EXPECT_EQ (color->face.getValue(), CubeFace::positiveX);
    EXPECT_EQ (color->mipmapLevel.getValue(), 0);
    EXPECT_EQ (color->components.getValue(), PixelComponents::color);
    EXPECT_EQ (color->type.getValue(), PixelType::clamped8Bits);
    EXPECT_TRUE (color->premultipliedAlpha.getValue());

    // The depth target's declared default is not the depth type's own first value.
    const auto depth = newRecord<DepthRenderTargetParameters> ("DepthRenderTargetParameters");
    ASSERT_NE (depth, nullptr);
    EXPECT_EQ (depth->type.getValue(), DepthPixelType::clamped24Bits);
    EXPECT_EQ (depth->targetType.getValue(), RenderTargetType::buffer);
    EXPECT_TRUE (depth->bottomToTop.getValue());
    const auto bareDepthType = newRecord<DepthPixelType> ("DepthPixelType");
    ASSERT_NE (bareDepthType, nullptr);
    // The bare type starts at its first element, value 0, while the record above starts at
    // clamped24Bits, value 1. Code that makes a DepthPixelType by itself must not count on the
    // record's default.
    EXPECT_EQ (bareDepthType->getValue(), DepthPixelType::clamped16Bits);

    const auto frameBuffer = newRecord<FrameBufferParameters> ("FrameBufferParameters");
    ASSERT_NE (frameBuffer, nullptr);
    EXPECT_EQ (frameBuffer->width.getValue(), 1920);
    EXPECT_EQ (frameBuffer->height.getValue(), 1080);
    EXPECT_EQ (frameBuffer->multiSampling.getValue(), 1);
    EXPECT_FALSE (frameBuffer->enableMipMapping.getValue());
    EXPECT_TRUE (frameBuffer->generateMipmaps.getValue());
    // A new description has no render targets; whoever makes one has to append them.
    EXPECT_TRUE (frameBuffer->renderTargets.isEmpty());
    EXPECT_EQ (frameBuffer->renderTargets.getClassName(), "OwnedVector(RenderTargetParameters)");

    const auto sampling = newRecord<SamplingParameters> ("SamplingParameters");
    ASSERT_NE (sampling, nullptr);
    EXPECT_TRUE (sampling->minificationFilter.getValue());
    EXPECT_TRUE (sampling->magnificationFilter.getValue());
    EXPECT_TRUE (sampling->bindFilters.getValue());
    // Another declared default that differs from the type's own start: clampToEdge is value 3,
    // whereas a TextureWrapMode made by its class begins at repeat, value 0.
    for (auto* mode : { &sampling->horizontalWrapMode, &sampling->verticalWrapMode, &sampling->depthWrapMode })
        EXPECT_EQ (mode->getValue(), TextureWrapMode::clampToEdge);
    EXPECT_TRUE (sampling->bindWrapModes.getValue());
    EXPECT_EQ (sampling->anisotropy.getValue(), 16);
    EXPECT_FALSE (sampling->compareWithDepth.getValue());
}

TEST_F (GraphicsParametersTest, ConstructorsKeepTheValuesTheyAreGiven)
{
    // Made in code without values, the records hold what their classes make, declared defaults or not.
    const ColorRenderTargetParameters plainColor;
    // These are the same values the class-made record has in the previous test, so a default
    // changed in only one of the two places shows up as a difference.
    EXPECT_EQ (plainColor.targetType.getValue(), RenderTargetType::buffer);
    EXPECT_EQ (plainColor.components.getValue(), PixelComponents::color);
    EXPECT_EQ (plainColor.type.getValue(), PixelType::clamped8Bits);
    EXPECT_TRUE (plainColor.premultipliedAlpha.getValue());
    EXPECT_TRUE (plainColor.bottomToTop.getValue());
    EXPECT_EQ (plainColor.face.getValue(), CubeFace::positiveX);

    const DepthRenderTargetParameters plainDepth;
    EXPECT_EQ (plainDepth.type.getValue(), DepthPixelType::clamped24Bits);
    EXPECT_TRUE (plainDepth.bottomToTop.getValue());

    const SamplingParameters plainSampling;
    EXPECT_EQ (plainSampling.depthWrapMode.getValue(), TextureWrapMode::clampToEdge);
    EXPECT_EQ (plainSampling.anisotropy.getValue(), 16);

    // Every argument differs from its default, for example cubeMap instead of buffer and false
    // instead of true for both flags, so an argument that is dropped on the way to its field
    // cannot go unnoticed.
    ColorRenderTargetParameters color (RenderTargetType::cubeMap, PixelComponents::grayscaleWithAlpha,
                                             PixelType::hdr16Bits, false, false, CubeFace::negativeY);
    EXPECT_EQ (color.getClass(), zek::findClass ("ColorRenderTargetParameters"));
    EXPECT_EQ (color.targetType.getValue(), RenderTargetType::cubeMap);
    EXPECT_EQ (color.components.getValue(), PixelComponents::grayscaleWithAlpha);
    EXPECT_EQ (color.type.getValue(), PixelType::hdr16Bits);
    EXPECT_FALSE (color.premultipliedAlpha.getValue());
    EXPECT_FALSE (color.bottomToTop.getValue());
    EXPECT_EQ (color.face.getValue(), CubeFace::negativeY);
    // The constructor call has no argument for the mipmap level, so it stays at its default of 0
    // and has to be set on the field afterwards.
    EXPECT_EQ (color.mipmapLevel.getValue(), 0);

    DepthRenderTargetParameters depth (RenderTargetType::pixel2dBuffer, DepthPixelType::hdr32Bits, false, CubeFace::positiveZ);
    EXPECT_EQ (depth.getClass(), zek::findClass ("DepthRenderTargetParameters"));
    EXPECT_EQ (depth.targetType.getValue(), RenderTargetType::pixel2dBuffer);
    EXPECT_EQ (depth.type.getValue(), DepthPixelType::hdr32Bits);
    EXPECT_FALSE (depth.bottomToTop.getValue());
    EXPECT_EQ (depth.face.getValue(), CubeFace::positiveZ);

    // The fourth argument turns on enableMipMapping, which is false by default. It does not touch
    // generateMipmaps, which stays true on its own account.
    const FrameBufferParameters frameBuffer (640, 360, 4, true);
    EXPECT_EQ (frameBuffer.width.getValue(), 640);
    EXPECT_EQ (frameBuffer.height.getValue(), 360);
    EXPECT_EQ (frameBuffer.multiSampling.getValue(), 4);
    EXPECT_TRUE (frameBuffer.enableMipMapping.getValue());
    EXPECT_TRUE (frameBuffer.generateMipmaps.getValue());
}

/** Counts the changes a view on the frame-buffer description hears, and which object changed last. */
class HeardChanges : public zek::View
{
public:
    // The first argument is ignored; the second names the object that really changed, which may
    // lie deep inside the one the view is attached to.
    void objectChanged (zek::Object&, zek::Object& changedObject) override
    {
        ++count;
        last = &changedObject;
    }

    int count = 0;
    // Kept only to compare addresses. The view does not own the object, and the pointer says
    // nothing about whether it still exists.
    zek::Object* last = nullptr;
};

// Follows a change from a field of a render target through the list that holds the target up to
// the frame buffer description, where the view listens.
TEST_F (GraphicsParametersTest, EditingARenderTargetChangesTheFrameBufferDescription)
{
    const auto frameBuffer = newRecord<FrameBufferParameters> ("FrameBufferParameters");
    ASSERT_NE (frameBuffer, nullptr);
    // Plain pointers are kept beside the list because the list holds these very objects, not
    // copies: the edits below go through the pointers and still reach the description. The test
    // does not delete them itself.
    auto* color = new ColorRenderTargetParameters();
    auto* depth = new DepthRenderTargetParameters();
    frameBuffer->renderTargets.append (color, false);
    frameBuffer->renderTargets.append (depth, false);

    // Attached only after both appends, so the count starts at zero for the edits. Being declared
    // after frameBuffer, the view is also destroyed before the object it watches.
    HeardChanges heard;
    heard.attach (*frameBuffer);

    color->type.setValue (PixelType::hdr32Bits);
    EXPECT_EQ (heard.count, 1);
    // One edit gives one notification, and it names the field itself, neither the render target
    // around it nor the description.
    EXPECT_EQ (heard.last, &color->type);

    depth->bottomToTop.setValue (false);
    EXPECT_EQ (heard.count, 2);
    EXPECT_EQ (heard.last, &depth->bottomToTop);

    // The description travels with its render targets, each of its own kind.
    zek::test::expectRoundTrips (*frameBuffer, [] { return std::unique_ptr<zek::Object> (new FrameBufferParameters()); });
}

//==============================================================================
/** One case of the sampling couplings: what is done to a new record, and the record afterwards. */
struct SamplingCase
{
    const char* what;
    // Runs on a record fresh from its class, so each case starts with both filters on, all three
    // wrap modes at clampToEdge, and both bindings on.
    std::function<void (SamplingParameters&)> act;
    // The rows fill these fields by position, and several neighbours share a type, so reordering
    // the fields would silently give the rows another meaning.
    bool minification, magnification, bindFilters;
    // The expected wrap modes as plain numbers, the form in which getValue returns them.
    juce::int64 horizontal, vertical, depth;
    bool bindWrapModes;
};

TEST_F (GraphicsParametersTest, SamplingParametersCoupleTheirFiltersAndWrapModes)
{
    // Compile-time constants, which is why the lambdas in the table can name them without
    // capturing anything.
    constexpr auto repeat = TextureWrapMode::repeat;
    constexpr auto mirrored = TextureWrapMode::mirroredRepeat;
    constexpr auto border = TextureWrapMode::clampToBorder;
    constexpr auto edge = TextureWrapMode::clampToEdge;

    // While bound, setting one wrap mode field copies it to the other two, and the filters pull
    // each other: switching magnification on brings minification with it, switching minification
    // off takes magnification along. The set functions behave differently. setWrapModes (repeat,
    // border) first clears bindWrapModes, otherwise the second mode would overwrite the first, and
    // ends at repeat, border, edge. Given two equal modes it keeps the binding, but still leaves
    // depth at edge.
    const SamplingCase cases[] =
    {
        { "bound: the depth mode sets all three",
          [] (SamplingParameters& s) { s.depthWrapMode.setValue (repeat); },
          true, true, true, repeat, repeat, repeat, true },
        { "bound: the vertical mode sets all three",
          [] (SamplingParameters& s) { s.verticalWrapMode.setValue (mirrored); },
          true, true, true, mirrored, mirrored, mirrored, true },
        { "bound: the horizontal mode sets all three",
          [] (SamplingParameters& s) { s.horizontalWrapMode.setValue (border); },
          true, true, true, border, border, border, true },
        { "unbound: the depth mode changes alone",
          [] (SamplingParameters& s) { s.bindWrapModes.setValue (false); s.depthWrapMode.setValue (repeat); },
          true, true, true, edge, edge, repeat, false },
        { "binding the wrap modes copies the horizontal one",
          [] (SamplingParameters& s) { s.bindWrapModes.setValue (false); s.horizontalWrapMode.setValue (mirrored);
                                       // With the binding off, only the horizontal mode has moved
                                       // to mirrored, and the other two are still at edge.
                                       // Switching the binding back on copies the horizontal mode
                                       // over both, so their own values are lost.
                                       s.bindWrapModes.setValue (true); },
          true, true, true, mirrored, mirrored, mirrored, true },
        { "setWrapMode leaves the depth mode even when bound",
          [] (SamplingParameters& s) { s.setWrapMode (mirrored); },
          true, true, true, mirrored, mirrored, edge, true },
        { "setWrapModes with two modes unbinds them first",
          [] (SamplingParameters& s) { s.setWrapModes (repeat, border); },
          true, true, true, repeat, border, edge, false },
        { "setWrapModes with one mode keeps them bound",
          [] (SamplingParameters& s) { s.setWrapModes (repeat, repeat); },
          true, true, true, repeat, repeat, edge, true },
        { "bound: switching magnification on switches minification on",
          [] (SamplingParameters& s) { s.setFilters (false, false); s.magnificationFilter.setValue (true); },
          true, true, true, edge, edge, edge, true },
        { "bound: switching minification off switches magnification off",
          [] (SamplingParameters& s) { s.minificationFilter.setValue (false); },
          false, false, true, edge, edge, edge, true },
        { "setFilters with two values unbinds them first",
          [] (SamplingParameters& s) { s.setFilters (true, false); },
          true, false, false, edge, edge, edge, true },
        { "unbound: one filter changes alone",
          [] (SamplingParameters& s) { s.bindFilters.setValue (false); s.minificationFilter.setValue (false); },
          false, true, false, edge, edge, edge, true },
        { "binding the filters switches both on when either is",
          [] (SamplingParameters& s) { s.setFilters (true, false); s.bindFilters.setValue (true); },
          true, true, true, edge, edge, edge, true },
        { "binding the filters keeps both off when both are",
          [] (SamplingParameters& s) { s.setFilters (false, false); s.bindFilters.setValue (false);
                                       // Binding the filters gives both the value "either one is
                                       // on". Here that is false or false, so both stay off; in
                                       // the case before, true or false switches both on.
                                       s.bindFilters.setValue (true); },
          false, false, true, edge, edge, edge, true },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A new record for every case, because the bindings changed by one action would alter what
        // the next one does.
        const auto sampling = newRecord<SamplingParameters> ("SamplingParameters");
        ASSERT_NE (sampling, nullptr);

        c.act (*sampling);

        EXPECT_EQ (sampling->minificationFilter.getValue(), c.minification);
        EXPECT_EQ (sampling->magnificationFilter.getValue(), c.magnification);
        EXPECT_EQ (sampling->bindFilters.getValue(), c.bindFilters);
        EXPECT_EQ (sampling->horizontalWrapMode.getValue(), c.horizontal);
        EXPECT_EQ (sampling->verticalWrapMode.getValue(), c.vertical);
        EXPECT_EQ (sampling->depthWrapMode.getValue(), c.depth);
        EXPECT_EQ (sampling->bindWrapModes.getValue(), c.bindWrapModes);
        // However many fields an action moved, the record must not be left in a silent update once
        // the setters have returned.
        EXPECT_FALSE (sampling->isInSilentUpdate());
    }
}

TEST_F (GraphicsParametersTest, SamplingParametersLoadWhatTheStateSaysWithoutCoupling)
{
    // Loaded, a record takes the modes as saved even though they are bound: the couplings are for
    // editing, and a saved record must come back as it was.
    const auto sampling = newRecord<SamplingParameters> ("SamplingParameters");
    ASSERT_NE (sampling, nullptr);

    juce::String reports;
    zek::ToStringExecutionContext context (reports);
    // The state names just two variables; the others are expected to stay at their declared
    // defaults. The check is fatal, since the values below mean nothing after a failed load.
    ASSERT_TRUE (zek::loadObjectFromState (*sampling, context,
                                           zek::test::parse ("{ depthWrapMode=\"repeat\", magnificationFilter=false }"), false))
        << reports;

    // Setting depthWrapMode by hand would have moved all three modes to repeat. Here horizontal
    // and vertical stay at clampToEdge, although bindWrapModes is still on by default.
    EXPECT_EQ (sampling->depthWrapMode.getValue(), TextureWrapMode::repeat);
    EXPECT_EQ (sampling->horizontalWrapMode.getValue(), TextureWrapMode::clampToEdge);
    EXPECT_EQ (sampling->verticalWrapMode.getValue(), TextureWrapMode::clampToEdge);
    EXPECT_FALSE (sampling->magnificationFilter.getValue());
    // The filters follow the same rule: magnification is loaded as off and minification stays on,
    // with no coupling between them.
    EXPECT_TRUE (sampling->minificationFilter.getValue());

    // Edited afterwards, it couples again.
    sampling->verticalWrapMode.setValue (TextureWrapMode::clampToBorder);
    // The modes stood at edge, edge and repeat after the load. One edit of the vertical mode
    // brings all three to clampToBorder, so loading has not switched the coupling off for good.
    EXPECT_EQ (sampling->depthWrapMode.getValue(), TextureWrapMode::clampToBorder);
    EXPECT_EQ (sampling->horizontalWrapMode.getValue(), TextureWrapMode::clampToBorder);

    // Its variables change atomically; the other records keep the object model's answer.
    EXPECT_TRUE (sampling->isVariableChangeAtomic (sampling->anisotropy));
    const FrameBufferParameters frameBuffer;
    EXPECT_FALSE (frameBuffer.areChangesAtomic());
}

TEST_F (GraphicsParametersTest, SamplingSettersNotifyEachChange)
{
    const auto sampling = newRecord<SamplingParameters> ("SamplingParameters");
    ASSERT_NE (sampling, nullptr);

    HeardChanges heard;
    heard.attach (*sampling);

    // The modes differ from each other and from the default, so three fields really change:
    // bindWrapModes from true to false, horizontal from edge to repeat, and vertical from edge to
    // mirroredRepeat. Depth is left alone and adds no notification.
    sampling->setWrapModes (TextureWrapMode::repeat, TextureWrapMode::mirroredRepeat);
    EXPECT_EQ (heard.count, 3);   // bindWrapModes, then the two modes
    // The vertical mode is written last, so a view that reacts to this final notification already
    // finds the horizontal mode and the binding in place.
    EXPECT_EQ (heard.last, &sampling->verticalWrapMode);

    // Both filters are already on, and two equal values need no unbinding, so no field changes and
    // the count stays at 3. Setting a value that is already there is not announced.
    sampling->setFilters (true, true);   // nothing differs
    EXPECT_EQ (heard.count, 3);
}

} // namespace
} // namespace graphics
