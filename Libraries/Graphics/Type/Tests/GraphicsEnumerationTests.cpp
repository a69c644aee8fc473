/*
 * Pins down the graphics enumerations from three sides: how their classes are registered, how
 * their values turn into text and back, and which OpenGL or WGL numbers and swap intervals they
 * map to. Most tests walk a table of rows in one loop, so covering another element or mapping
 * usually means adding a row. The expected numbers and names are written out by hand instead of
 * being read from the classes, so renumbering or renaming an element fails here. Values outside
 * the declared range have rows too, because several mappings answer them with a fallback.
 */
#include "GraphicsTypeTestSupport.h"

#include "Graphics/Type/BlendingEquation.h"
#include "Graphics/Type/BlendingFactor.h"
#include "Graphics/Type/BufferType.h"
#include "Graphics/Type/BufferUsage.h"
#include "Graphics/Type/CubeFace.h"
#include "Graphics/Type/CullingMode.h"
#include "Graphics/Type/DepthPixelType.h"
#include "Graphics/Type/GeometryType.h"
#include "Graphics/Type/IndexBufferType.h"
#include "Graphics/Type/MultiGPUStrategy.h"
#include "Graphics/Type/PixelColorSpace.h"
#include "Graphics/Type/PixelComponents.h"
#include "Graphics/Type/PixelCompression.h"
#include "Graphics/Type/PixelSubSampling.h"
#include "Graphics/Type/PixelType.h"
#include "Graphics/Type/PrimitiveType.h"
#include "Graphics/Type/RenderTargetType.h"
#include "Graphics/Type/TextureWrapMode.h"
#include "Graphics/Type/VerticalSynchronizationInterval.h"
#include "Graphics/Type/WindingOrder.h"
#include "Zek/Atomic/Enumeration.h"
#include "Zek/Core/ObjectExporter.h"

namespace graphics::typetest
{
namespace
{

using GraphicsEnumerationTest = GraphicsTypeTest;

// The cast turns two failures into one null: a null from findClass stays null, and a class that is
// not an enumeration becomes null. Callers have to test the result before using it.
zek::EnumerationClass* findEnumerationClass (const char* name)
{
    return dynamic_cast<zek::EnumerationClass*> (zek::findClass (name));
}

//==============================================================================
TEST_F (GraphicsEnumerationTest, EveryEnumerationIsRegisteredWithItsElementsInOrder)
{
    struct Case
    {
        const char* name;
        zek::Class* metaClass;      // the process-wide pointer of the meta-class
        // The position in this list is also the expected numeric value, so the order matters as
        // much as the spelling.
        std::vector<const char*> identifiers;
    };

    // Each row lists every element of its class. For CubeFace, "negativeY" stands at index 3, so
    // element 3 must have that name and the value 3. A name inserted in the middle shifts the
    // values after it, which also changes what the OpenGL tables below look up.
    const Case cases[] =
    {
        { "PixelColorSpace", PixelColorSpaceClass::getInstance(),
          { "grayScale", "grayScaleAndAlpha", "rgb", "bgr", "cmy", "rgba", "bgra", "bgraToRgba", "argb", "rgbx",
            "bgrx", "xrgb", "yuvItu601", "yuvItu601FullScale", "yuvItu601Scale64", "yuvAItu601Scale64",
            "yuvItu709", "yuvItu2020", "yCoCg", "depth" } },
        { "PixelSubSampling", PixelSubSamplingClass::getInstance(), { "none", "yuv420", "yuyv422", "uyvy422", "uyvy422rgba" } },
        { "PixelCompression", PixelCompressionClass::getInstance(), { "none", "s3tcDxt1", "s3tcDxt3", "s3tcDxt5" } },
        { "TextureWrapMode", TextureWrapModeClass::getInstance(), { "repeat", "mirroredRepeat", "clampToBorder", "clampToEdge" } },
        { "CubeFace", CubeFaceClass::getInstance(), { "positiveX", "negativeX", "positiveY", "negativeY", "positiveZ", "negativeZ" } },
        { "PixelType", PixelTypeClass::getInstance(), { "clamped8Bits", "clamped10Bits", "clamped16Bits", "hdr16Bits", "hdr32Bits" } },
        { "DepthPixelType", DepthPixelTypeClass::getInstance(), { "clamped16Bits", "clamped24Bits", "clamped32Bits", "hdr32Bits" } },
        { "PixelComponents", PixelComponentsClass::getInstance(), { "color", "colorWithAlpha", "grayscale", "grayscaleWithAlpha" } },
        { "RenderTargetType", RenderTargetTypeClass::getInstance(), { "buffer", "pixel2dBuffer", "pixel2dBufferArray", "cubeMap" } },
        { "MultiGPUStrategy", MultiGPUStrategyClass::getInstance(), { "single", "alternateFrameRendering", "multicast", "multidisplayMulticast" } },
        { "VerticalSynchronizationInterval", VerticalSynchronizationIntervalClass::getInstance(), { "active", "adaptive", "none", "half", "quarter" } },
        { "BufferType", BufferTypeClass::getInstance(),
          { "array", "index", "pixelDownload", "pixelUpload", "transformFeedback", "uniform", "samplerBuffer" } },
        { "PrimitiveType", PrimitiveTypeClass::getInstance(),
          { "points", "lines", "lineLoop", "lineStrip", "linesAdjacency", "lineStripAdjacency", "triangles",
            "triangleStrip", "triangleFan", "trianglesAdjacency", "triangleStripAdjacency" } },
        { "IndexBufferType", IndexBufferTypeClass::getInstance(), { "uint8", "uint16", "uint32" } },
        { "BufferUsage", BufferUsageClass::getInstance(),
          { "streamDraw", "streamRead", "streamCopy", "staticDraw", "staticRead", "staticCopy", "dynamicDraw",
            "dynamicRead", "dynamicCopy" } },
        { "GeometryType", GeometryTypeClass::getInstance(), { "points", "lines", "linesAdjacency", "triangles", "trianglesAdjacency", "volume" } },
        { "CullingMode", CullingModeClass::getInstance(), { "none", "back", "front" } },
        { "WindingOrder", WindingOrderClass::getInstance(), { "counterClockwise", "clockwise" } },
        { "BlendingEquation", BlendingEquationClass::getInstance(), { "add", "subtract", "reverseSubtract", "min", "max" } },
        { "BlendingFactor", BlendingFactorClass::getInstance(),
          { "zero", "one", "sourceColor", "oneMinusSourceColor", "destinationColor", "oneMinusDestinationColor",
            "sourceAlpha", "oneMinusSourceAlpha", "destinationAlpha", "oneMinusDestinationAlpha", "constantColor",
            "oneMinusConstantColor", "constantAlpha", "oneMinusConstantAlpha", "sourceAlphaSaturate",
            "source1Color", "oneMinusSource1Color", "source1Alpha", "oneMinusSource1Alpha" } },
    };

    for (auto& c : cases)
    {
        // The checks below are the same for every row, so the trace is what tells which class a
        // failure belongs to.
        SCOPED_TRACE (c.name);
        auto* cls = findEnumerationClass (c.name);
        // A fatal check, since everything after it dereferences cls. It leaves the whole test, so
        // the rows that follow are not run either.
        ASSERT_NE (cls, nullptr);
        // Looking the class up by name and asking for its instance must lead to the same object;
        // two copies would make comparisons of class pointers fail.
        EXPECT_EQ (cls, c.metaClass);
        EXPECT_EQ (cls->getClassExpressionText(), juce::String (c.name));
        ASSERT_NE (cls->getBaseClass(), nullptr);
        EXPECT_EQ (cls->getBaseClass()->getClassExpressionText(), "Enumeration");
        EXPECT_FALSE (cls->isAbstract());
        // The values count 0, 1, 2, 3 and cannot be combined as bits: in PixelType, 1 | 2 gives 3,
        // which is the separate element hdr16Bits.
        EXPECT_FALSE (cls->hasAttribute ("bitFlags"));

        // The count has to match before the loop starts, because the loop runs to the class's
        // count but indexes the row's list. A class with one element more would read past the end
        // of the vector.
        ASSERT_EQ (cls->getNumElements(), (int) c.identifiers.size());

        for (int i = 0; i < cls->getNumElements(); ++i)
        {
            EXPECT_EQ (cls->getElement (i).name, juce::String (c.identifiers[(size_t) i])) << i;
            // Values have no gaps and start at 0, so an element's index and its value are
            // interchangeable.
            EXPECT_EQ (cls->getElement (i).value, i);
            EXPECT_TRUE (cls->getElement (i).alternativeName.isEmpty());

            // Each identifier reads back as its own value through State.
            zek::Enumeration value (cls, 0);
            // A new string for each element, so a message can only come from the load just below
            // and not from an earlier identifier.
            juce::String reports;
            zek::ToStringExecutionContext context (reports);
            // The value starts at 0, so for the first element the number alone would not tell a
            // load from no load; there the returned true and the empty reports carry the check.
            EXPECT_TRUE (zek::loadObjectFromState (value, context, zek::makeState (juce::String (c.identifiers[(size_t) i])), false));
            EXPECT_EQ (value.getValue(), i) << c.identifiers[(size_t) i];
            EXPECT_TRUE (reports.isEmpty()) << reports;
        }

        // A new instance made by the class is of that class and holds the first element.
        GraphicsTypeObjectPtr created (cls->createObject());
        // The owner stays in created; this pointer only looks at the same object as an enumeration
        // and must not be deleted.
        auto* enumeration = dynamic_cast<zek::Enumeration*> (created.get());
        ASSERT_NE (enumeration, nullptr);
        EXPECT_EQ (enumeration->getClass(), cls);
        EXPECT_EQ (enumeration->getValue(), 0);
    }
}

// Separates the two texts of a value: toString gives the identifier used for storing,
// getElementName the text for people. A value outside the range has neither and falls back to its
// number.
TEST_F (GraphicsEnumerationTest, ValuesAreShownByTheirCaptionsElseTheirFriendlyNames)
{
    struct Case
    {
        juce::int64 value;
        // A plain function pointer, so that rows for different enumeration types fit into one
        // array.
        std::unique_ptr<zek::Enumeration> (*make) (juce::int64);
        const char* stored;
        const char* shown;
    };

    // The argument is a null pointer that is never dereferenced; only its type is used, to choose
    // which enumeration the returned function makes.
    auto make = [] (auto* typeTag)
    {
        using Type = std::remove_pointer_t<decltype (typeTag)>;
        // The unary plus converts the lambda to a function pointer, the type of the make field.
        // That works only while the lambda captures nothing; Type is a type name and needs no
        // capture.
        return +[] (juce::int64 v) -> std::unique_ptr<zek::Enumeration> { return std::make_unique<Type> (v); };
    };

    // "-Y (Bottom)" cannot be derived from "negativeY", so it must be a caption, while "Counter
    // Clockwise" is just "counterClockwise" split into capitalised words. The last row uses 19,
    // one past the last BlendingFactor element at 18: it is stored as the digits "19" and shown as
    // "Invalid value 19".
    const Case cases[] =
    {
        { 3,  make ((CubeFace*) nullptr),                         "negativeY",        "-Y (Bottom)" },
        { 0,  make ((CubeFace*) nullptr),                         "positiveX",        "+X (Right)" },
        { 5,  make ((CubeFace*) nullptr),                         "negativeZ",        "-Z (Front)" },
        { 4,  make ((VerticalSynchronizationInterval*) nullptr),  "quarter",          "Quarter (experimental)" },
        { 3,  make ((VerticalSynchronizationInterval*) nullptr),  "half",             "Half" },
        { 0,  make ((WindingOrder*) nullptr),                     "counterClockwise", "Counter Clockwise" },
        { 0,  make ((PixelCompression*) nullptr),                 "none",             "no compression" },
        { 1,  make ((PixelCompression*) nullptr),                 "s3tcDxt1",         "S3TC DXT1" },
        { 0,  make ((PixelType*) nullptr),                        "clamped8Bits",     "8bits Clamped" },
        { 3,  make ((PixelType*) nullptr),                        "hdr16Bits",        "HDR 16bits" },
        { 1,  make ((DepthPixelType*) nullptr),                   "clamped24Bits",    "24bits clamped" },
        { 3,  make ((DepthPixelType*) nullptr),                   "hdr32Bits",        "HDR 32bits" },
        { 19, make ((BlendingFactor*) nullptr),                   "19",               "Invalid value 19" },
    };

    for (auto& c : cases)
    {
        auto value = c.make (c.value);
        SCOPED_TRACE (value->getClassName());
        // The object is held as the base Enumeration here, so this confirms that it still reports
        // its own concrete class.
        EXPECT_EQ (value->getClass(), zek::findClass (value->getClassName()));
        EXPECT_EQ (value->toString(), c.stored) << c.value;
        EXPECT_EQ (value->getElementName(), c.shown) << c.value;
        // Validity is derived from the row: a value is expected to be invalid exactly when its
        // stored text is its own number. For 19 the texts "19" and "19" are equal, so isValid must
        // be false; for CubeFace 3, "negativeY" differs from "3", so it must be true.
        EXPECT_EQ (value->isValid(), juce::String (c.stored) != juce::String (c.value)) << c.value;
    }

    // Stored through State as the identifier, read back as the value.
    CubeFace face (CubeFace::negativeY);
    // The state holds neither the caption "-Y (Bottom)" nor the number 3, so captions can be
    // reworded without affecting saved data.
    EXPECT_EQ (zek::StateObjectExporter::objectToState (face, 0, false)->getString(), "negativeY");
}

TEST_F (GraphicsEnumerationTest, StateTextLoadsByIdentifierAndUnknownNamesAreReported)
{
    RenderTargetType target;
    juce::String reports;
    // Both loads below write to this one context, so the check for empty reports has to come
    // before the load that is meant to complain.
    zek::ToStringExecutionContext context (reports);

    EXPECT_TRUE (zek::loadObjectFromState (target, context, zek::makeState ("cubeMap"), false));
    EXPECT_EQ (target.getValue(), RenderTargetType::cubeMap);
    // The literal pins the number as well as the name; the line above would still pass if cubeMap
    // were renumbered.
    EXPECT_EQ (target.getValue(), 3);
    EXPECT_TRUE (reports.isEmpty()) << reports;

    // A caption is no identifier.
    DepthPixelType depth (DepthPixelType::hdr32Bits);
    zek::loadObjectFromState (depth, context, zek::makeState ("24bits clamped"), false);
    // The value held hdr32Bits, which is 3, before the load. An unknown name does not leave it
    // there but resets it to the first element.
    EXPECT_EQ (depth.getValue(), 0);
    EXPECT_TRUE (reports.contains ("Could not find enumeration element \"24bits clamped\"")) << reports;

    // A depth type made by its class holds clamped16Bits, the first element.
    auto created = createGraphicsObject ("DepthPixelType");
    // Fatal, because the static_cast on the next line is only valid once this cast has proved the
    // type.
    ASSERT_NE (dynamic_cast<DepthPixelType*> (created.get()), nullptr);
    EXPECT_EQ (static_cast<DepthPixelType&> (*created).getValue(), DepthPixelType::clamped16Bits);
}

//==============================================================================
TEST_F (GraphicsEnumerationTest, OpenGLValuesWithTheirFallbacks)
{
    struct Case
    {
        const char* what;
        // Every mapping under test is a static function from a 64-bit value to an unsigned 32-bit
        // one, so a single table can hold them all.
        juce::uint32 (*map) (juce::int64);
        juce::int64 value;
        juce::uint32 expected;
    };

    // Fallbacks differ by type. Wrap mode 9 or -1 gives the number of repeat, winding 5 that of
    // counterClockwise and equation 7 that of add, while unknown buffer types, index types and
    // usages give 0. A 0 is not a sign of failure everywhere: it is also the proper number of
    // points and of the factor zero.
    const Case cases[] =
    {
        { "wrap repeat",                TextureWrapMode::toOpenGL,          0,   0x2901 },
        { "wrap mirrored",              TextureWrapMode::toOpenGL,          1,   0x8370 },
        { "wrap border",                TextureWrapMode::toOpenGL,          2,   0x812D },
        { "wrap edge",                  TextureWrapMode::toOpenGL,          3,   0x812F },
        { "wrap unknown: repeat",       TextureWrapMode::toOpenGL,          9,   0x2901 },
        { "wrap negative: repeat",      TextureWrapMode::toOpenGL,          -1,  0x2901 },
        { "face +X",                    CubeFace::toOpenGL,                 0,   0x8515 },
        { "face -Y",                    CubeFace::toOpenGL,                 3,   0x8518 },
        { "face -Z",                    CubeFace::toOpenGL,                 5,   0x851A },
        { "multi-GPU single",           MultiGPUStrategy::toWglAttributeValue, 0, 0x20AB },
        { "multi-GPU display multicast", MultiGPUStrategy::toWglAttributeValue, 3, 0x20AE },
        { "buffer array",               BufferType::toOpenGL,               0,   0x8892 },
        { "buffer uniform",             BufferType::toOpenGL,               5,   0x8A11 },
        { "buffer sampler",             BufferType::toOpenGL,               6,   0x8C2A },
        { "buffer unknown",             BufferType::toOpenGL,               7,   0 },
        { "binding index",              BufferType::toOpenGLBindingQuery,   1,   0x8895 },
        { "binding upload",             BufferType::toOpenGLBindingQuery,   3,   0x88EF },
        { "binding sampler",            BufferType::toOpenGLBindingQuery,   6,   0x8C2A },
        { "binding unknown",            BufferType::toOpenGLBindingQuery,   -3,  0 },
        { "primitive lines adjacency",  PrimitiveType::toOpenGL,            4,   0xA },
        { "primitive triangles",        PrimitiveType::toOpenGL,            6,   0x4 },
        { "primitive strip adjacency",  PrimitiveType::toOpenGL,            10,  0xD },
        { "primitive unknown: points",  PrimitiveType::toOpenGL,            11,  0x0 },
        { "index uint8",                IndexBufferType::toOpenGL,          0,   0x1401 },
        { "index uint32",               IndexBufferType::toOpenGL,          2,   0x1405 },
        { "index unknown",              IndexBufferType::toOpenGL,          3,   0 },
        { "usage stream draw",          BufferUsage::toOpenGL,              0,   0x88E0 },
        { "usage static draw",          BufferUsage::toOpenGL,              3,   0x88E4 },
        { "usage dynamic copy",         BufferUsage::toOpenGL,              8,   0x88EA },
        { "usage unknown",              BufferUsage::toOpenGL,              9,   0 },
        { "cull none",                  CullingMode::toOpenGL,              0,   0 },
        { "cull back",                  CullingMode::toOpenGL,              1,   0x405 },
        { "cull front",                 CullingMode::toOpenGL,              2,   0x404 },
        { "winding ccw",                WindingOrder::toOpenGL,             0,   0x901 },
        { "winding cw",                 WindingOrder::toOpenGL,             1,   0x900 },
        { "winding 5: ccw",             WindingOrder::toOpenGL,             5,   0x901 },
        { "equation add",               BlendingEquation::toOpenGL,         0,   0x8006 },
        { "equation reverse subtract",  BlendingEquation::toOpenGL,         2,   0x800B },
        { "equation max",               BlendingEquation::toOpenGL,         4,   0x8008 },
        { "equation 7: add",            BlendingEquation::toOpenGL,         7,   0x8006 },
        { "factor zero",                BlendingFactor::toOpenGL,           0,   0x0 },
        { "factor one",                 BlendingFactor::toOpenGL,           1,   0x1 },
        { "factor destination color",   BlendingFactor::toOpenGL,           4,   0x306 },
        { "factor source alpha",        BlendingFactor::toOpenGL,           6,   0x302 },
        { "factor saturate",            BlendingFactor::toOpenGL,           14,  0x308 },
        { "factor source1 alpha",       BlendingFactor::toOpenGL,           17,  0x8589 },
        { "factor one minus source1 alpha", BlendingFactor::toOpenGL,       18,  0x88FB },
        { "factor 19: zero",            BlendingFactor::toOpenGL,           19,  0x0 },
    };

    for (auto& c : cases)
        EXPECT_EQ (c.map (c.value), c.expected) << c.what;

    // The member functions must agree with the static mappings, including for values past the last
    // element: 7 when BlendingEquation ends at 4, 5 when WindingOrder ends at 1, and 19 when
    // BlendingFactor ends at 18.
    EXPECT_EQ (BlendingEquation (7).getOpenGLValue(), 0x8006u);
    EXPECT_EQ (WindingOrder (5).getOpenGLValue(), 0x901u);
    EXPECT_EQ (BlendingFactor (19).getOpenGLValue(), 0u);
    // WGL attribute lists are made of names and values. This is the name; the multi-GPU rows above
    // hold values that go with it.
    EXPECT_EQ (MultiGPUStrategy::wglAttribute, 0x20AAu);

    // The table maps none to 0, which is no face to cull, so this question has to be asked
    // separately from the mapping.
    EXPECT_FALSE (CullingMode::enablesCulling (CullingMode::none));
    EXPECT_TRUE (CullingMode::enablesCulling (CullingMode::back));
    EXPECT_TRUE (CullingMode::enablesCulling (CullingMode::front));
}

// The interval depends on the value and on the renderer's name, the number of swaps per frame on
// the value alone.
TEST_F (GraphicsEnumerationTest, SwapIntervalsDependOnTheCard)
{
    struct Case
    {
        juce::int64 value;
        const char* renderer;
        int interval;
        int swapsPerFrame;
    };

    // A name containing "quadro" in upper, lower or mixed case gets intervals 2 and 4 for half and
    // quarter; the other cards get 1 for both. The swaps per frame stay 2 and 4 on either kind.
    // Adaptive is -1, the negative interval by which swap control asks for late swaps without
    // waiting. The value 9 lies past quarter, which is 4, and gives 1 and 1 even on a Quadro.
    const Case cases[] =
    {
        { VerticalSynchronizationInterval::active,   "GeForce RTX",          1,  1 },
        { VerticalSynchronizationInterval::adaptive, "GeForce RTX",          -1, 1 },
        { VerticalSynchronizationInterval::none,     "Quadro RTX 6000",      0,  1 },
        { VerticalSynchronizationInterval::half,     "Quadro RTX 6000/PCIe", 2,  2 },
        { VerticalSynchronizationInterval::half,     "NVIDIA QUADRO P4000",  2,  2 },
        { VerticalSynchronizationInterval::half,     "GeForce RTX",          1,  2 },
        { VerticalSynchronizationInterval::quarter,  "quadro",               4,  4 },
        { VerticalSynchronizationInterval::quarter,  "Radeon Pro",           1,  4 },
        { 9,                                         "Quadro",               1,  1 },
    };

    for (auto& c : cases)
    {
        EXPECT_EQ (VerticalSynchronizationInterval::getSwapInterval (c.value, c.renderer), c.interval) << c.value << " " << c.renderer;
        EXPECT_EQ (VerticalSynchronizationInterval::getSwapsPerFrame (c.value), c.swapsPerFrame) << c.value;
    }
}

} // namespace
} // namespace graphics::typetest
