// What frame-buffer parameters do with their render targets: adding them, turning them into pixel
// formats and back, telling depth ones apart, and comparing them without their cube face.

#include "Graphics/Type/ColorRenderTargetParameters.h"
#include "Graphics/Type/DepthRenderTargetParameters.h"
#include "Graphics/Type/FrameBufferParameters.h"
#include "Graphics/Type/PixelFormat.h"
#include "Graphics/Type/Tests/GraphicsTypeTestSupport.h"

#include <gtest/gtest.h>

namespace graphics
{
namespace
{

using Component = zek::BufferComponentType;

// TEST_F takes its suite name from a fixture class, so this empty one gives the tests below a
// suite of their own over the shared GraphicsTypeTest, which gtest builds anew for each test.
class FrameBufferParametersTest : public typetest::GraphicsTypeTest {};

// One object passes through three states: no target, a depth target alone, then depth and colour
// together. The two queries part ways only in the last state.
TEST_F (FrameBufferParametersTest, DepthTargetsAreToldApart)
{
    FrameBufferParameters parameters;
    // With no targets both answers are no, so isDepthOnly needs a depth target to be there and not
    // merely the lack of a colour one.
    EXPECT_FALSE (parameters.hasDepthRenderTarget());
    EXPECT_FALSE (parameters.isDepthOnly());

    auto* depth = parameters.addDepthRenderTarget (RenderTargetType::buffer, DepthPixelType::clamped24Bits, true, CubeFace::positiveX);
    ASSERT_EQ (parameters.renderTargets.getNumElements(), 1);
    // The returned pointer is the list element itself, not a copy. The tests below depend on this
    // when they edit a target through the pointer they got back.
    EXPECT_EQ (parameters.renderTargets.getElement (0), depth);
    EXPECT_TRUE (parameters.hasDepthRenderTarget());
    EXPECT_TRUE (parameters.isDepthOnly());

    // The colour target ends the depth-only state, yet the depth target must still be found with
    // another kind beside it.
    parameters.addColorRenderTarget (RenderTargetType::pixel2dBuffer, PixelComponents::color, PixelType::clamped8Bits,
                                     true, true, CubeFace::positiveX);
    EXPECT_TRUE (parameters.hasDepthRenderTarget());
    EXPECT_FALSE (parameters.isDepthOnly());
}

// Sends each colour target through a round trip: target to pixel format, then format to a second
// target whose settings must match the first.
TEST_F (FrameBufferParametersTest, ColourTargetsGiveTheirFormatAndComeBackFromIt)
{
    // The first four members describe the target and the last three the format expected from it.
    // The components decide the colour space and the pixel type decides the component type. In
    // these rows the flags add 4 for bottomToTop and 1 for premultiplied, so both give 5,
    // bottomToTop alone 4, premultiplied alone 1 and neither 0.
    struct Case { juce::int64 components, type; bool premultiplied, bottomToTop; juce::int64 space; int flags; juce::int64 component; };
    const Case cases[] = {
        { PixelComponents::colorWithAlpha, PixelType::hdr16Bits, true, true, PixelColorSpace::rgba, 5, Component::float16 },
        { PixelComponents::color, PixelType::clamped8Bits, false, true, PixelColorSpace::rgb, 4, Component::int8 },
        { PixelComponents::grayscale, PixelType::clamped16Bits, true, false, PixelColorSpace::grayScale, 1, Component::int16 },
        { PixelComponents::grayscaleWithAlpha, PixelType::hdr32Bits, false, false, PixelColorSpace::grayScaleAndAlpha, 0, Component::float32 },
        { PixelComponents::colorWithAlpha, PixelType::clamped10Bits, false, false, PixelColorSpace::rgba, 0, Component::int2_10_10_10 },
    };

    for (const auto& c : cases)
    {
        // Names the row in a failure message, since every row runs the same lines.
        SCOPED_TRACE (PixelComponents (c.components).toString() + " " + PixelType (c.type).toString());
        FrameBufferParameters parameters;
        // Target type and face differ from those of the second target below, so that values
        // carried over from this one would show.
        auto* target = parameters.addColorRenderTarget (RenderTargetType::pixel2dBuffer, c.components, c.type,
                                                        c.premultiplied, c.bottomToTop, CubeFace::negativeY);
        const auto format = target->toPixelFormat();
        EXPECT_EQ (format->colorSpace.getValue(), c.space);
        EXPECT_EQ (format->flags.getValue(), c.flags);
        EXPECT_EQ (format->componentType.getValue(), c.component);
        EXPECT_EQ (format->subSampling.getValue(), PixelSubSampling::none);
        EXPECT_EQ (format->compression.getValue(), PixelCompression::none);

        // addRenderTarget picks the target class from the format and returns a general target,
        // hence the cast. A null result ends the whole test at the ASSERT, with the remaining rows
        // untried.
        auto* back = dynamic_cast<ColorRenderTargetParameters*> (parameters.addRenderTarget (RenderTargetType::buffer, *format,
                                                                                             CubeFace::positiveZ));
        ASSERT_NE (back, nullptr);
        EXPECT_EQ (back->components.getValue(), c.components);
        EXPECT_EQ (back->type.getValue(), c.type);
        EXPECT_EQ (back->premultipliedAlpha.getValue(), c.premultiplied);
        EXPECT_EQ (back->bottomToTop.getValue(), c.bottomToTop);
        // A pixel format holds neither target type nor face; both must come from the arguments of
        // the second call.
        EXPECT_EQ (back->targetType.getValue(), RenderTargetType::buffer);
        EXPECT_EQ (back->face.getValue(), CubeFace::positiveZ);
    }
}

// Covers formats that no target can express exactly, where the conversion has to settle for a
// close pixel type and cannot be undone.
TEST_F (FrameBufferParametersTest, FormatsWithoutAnExactTargetTakeTheNearestOne)
{
    // One column serves both kinds: type holds a DepthPixelType in the depth rows and a PixelType
    // in the others. The depth rows leave components at 0, which is not read.
    struct Case { juce::int64 space, component; bool depth; juce::int64 type, components; };
    // The fallback depends on the kind of target: float64 ends as clamped8Bits for colour but as
    // clamped24Bits for depth. Channel order is dropped too, as bgra gives the same colorWithAlpha
    // as rgba.
    const Case cases[] = {
        { PixelColorSpace::rgb, Component::uint8, false, PixelType::clamped8Bits, PixelComponents::color },
        { PixelColorSpace::bgra, Component::uint16, false, PixelType::clamped16Bits, PixelComponents::colorWithAlpha },
        { PixelColorSpace::rgba, Component::uint10_10_10_2, false, PixelType::clamped10Bits, PixelComponents::colorWithAlpha },
        { PixelColorSpace::grayScale, Component::float64, false, PixelType::clamped8Bits, PixelComponents::grayscale },
        { PixelColorSpace::depth, Component::float64, true, DepthPixelType::clamped24Bits, 0 },
        { PixelColorSpace::depth, Component::int16, true, DepthPixelType::clamped16Bits, 0 },
        { PixelColorSpace::depth, Component::int32, true, DepthPixelType::clamped32Bits, 0 },
        { PixelColorSpace::depth, Component::float32, true, DepthPixelType::hdr32Bits, 0 },
    };

    for (const auto& c : cases)
    {
        const PixelFormat format (c.space, PixelFormat::bottomUp, PixelSubSampling::none, c.component);
        SCOPED_TRACE (format.toString());
        FrameBufferParameters parameters;
        auto* target = parameters.addRenderTarget (RenderTargetType::pixel2dBuffer, format, CubeFace::positiveX);

        if (c.depth)
        {
            // The depth colour space alone selects this class; component types such as float32 and
            // int16 occur with it as well as with colour.
            auto* depth = dynamic_cast<DepthRenderTargetParameters*> (target);
            ASSERT_NE (depth, nullptr);
            EXPECT_EQ (depth->type.getValue(), c.type);
            // The format was built with bottomUp, which has to arrive as bottomToTop.
            EXPECT_TRUE (depth->bottomToTop.getValue());
            EXPECT_EQ (depth->toPixelFormat()->colorSpace.getValue(), PixelColorSpace::depth);
        }
        else
        {
            auto* colour = dynamic_cast<ColorRenderTargetParameters*> (target);
            ASSERT_NE (colour, nullptr);
            EXPECT_EQ (colour->type.getValue(), c.type);
            EXPECT_EQ (colour->components.getValue(), c.components);
        }
    }

    // A colour target of bytes always gives signed bytes back.
    FrameBufferParameters parameters;
    const PixelFormat bytes (PixelColorSpace::rgb, 0, PixelSubSampling::none, Component::uint8);
    // The sign is lost on the way in: uint8 becomes clamped8Bits, and that pixel type is written
    // out as int8. A format that went through a target therefore need not equal the one it came
    // from.
    EXPECT_EQ (parameters.addRenderTarget (RenderTargetType::buffer, bytes, 0)->toPixelFormat()->componentType.getValue(),
               Component::int8);
}

// Compares at two levels, the targets themselves and the parameters holding them, because the
// second result has to follow from the first.
TEST_F (FrameBufferParametersTest, TargetsDifferingInFaceOnlyAreEqual)
{
    FrameBufferParameters first, second;
    auto* a = first.addColorRenderTarget (RenderTargetType::cubeMap, PixelComponents::color, PixelType::clamped8Bits,
                                          true, true, CubeFace::positiveX);
    auto* b = second.addColorRenderTarget (RenderTargetType::cubeMap, PixelComponents::color, PixelType::clamped8Bits,
                                           true, true, CubeFace::negativeZ);
    EXPECT_TRUE (a->equals (*b));
    EXPECT_TRUE (first.equals (second));

    // A single differing variable, other than the face, must be enough to make both levels
    // unequal.
    b->mipmapLevel.setValue (1);
    EXPECT_FALSE (a->equals (*b));
    EXPECT_FALSE (first.equals (second));
    // Takes the mipmap difference away again, so that the next inequality can only come from
    // premultipliedAlpha.
    b->mipmapLevel.setValue (0);

    // An equals that stopped at the face instead of skipping it would still call these two equal.
    b->premultipliedAlpha.setValue (false);
    EXPECT_FALSE (a->equals (*b)) << "the variables after the face count";

    // Target type and face match those of the first target, which leaves the class to tell them
    // apart.
    DepthRenderTargetParameters depth (RenderTargetType::cubeMap, DepthPixelType::clamped24Bits, true, CubeFace::positiveX);
    EXPECT_FALSE (a->equals (depth)) << "another class";
}

// A change made to a variable of a target has to travel up through the target to the parameters
// that hold it.
TEST_F (FrameBufferParametersTest, EditingAnAddedTargetRaisesTheParametersCount)
{
    FrameBufferParameters parameters;
    auto* target = parameters.addColorRenderTarget (RenderTargetType::buffer, PixelComponents::color, PixelType::clamped8Bits,
                                                    true, true, CubeFace::positiveX);
    // Read after the target is added, so that whatever adding does to the count cannot satisfy the
    // check below.
    const auto before = parameters.getNumChanges();
    // The target was added with true, so this really changes the value.
    target->premultipliedAlpha.setValue (false);
    // Only growth is required; how many steps one edit adds is left open.
    EXPECT_GT (parameters.getNumChanges(), before);
}

} // namespace
} // namespace graphics
