/*
 * Pins down constants, lookup results and shared objects that rendering code relies on, so that an
 * accidental change shows up as a failed test. The frame rate tests go through a table lookup and
 * the text built from a rate. The matrix tests push points through both texture matrices using one
 * small helper, which multiplies by hand. The last test looks at state shared by the whole
 * process, the set of live renderers and the frame lock, and starts a second thread to do so.
 */
#include "PalvoSDK/Engine/Frame/RenderingGlobals.h"
#include "PalvoSDK/Engine/Device/StandardVideoTimeBases.h"
#include "PalvoSDK/Graphics/DummyGraphicsRenderer.h"
#include "PalvoSDK/Graphics/FrameBufferRenderer.h"
#include "PalvoSDK/Graphics/GraphicsStandardResources.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <thread>

namespace palvo
{
namespace
{
//==============================================================================
struct FrameRateTextCase
{
    juce::int64 p, q;
    const char* expected;
};

TEST (FrameRateText, ShowsStandardRatesByTheirTextsAndOthersAsComputedRates)
{
    // The last rows mark the borders between the text forms: 1024/1 is shown in Hz but 1023/1 in
    // fps, and 2048/2 stays in fps although it also equals 1024. A zero denominator must give 0.00
    // fps.
    const FrameRateTextCase cases[] = {
        { 30000, 1001, "29.97 fps (NTSC)" },
        { 24000, 1001, "23.98 fps (Film NTSC)" },
        { 25, 1, "25 fps (PAL/SECAM)" },
        { 30, 1, "30 fps (ATSC)" },
        { 60, 1, "60 fps" },               // no long text: no parentheses
        { 48000, 1001, "47.95 fps" },
        { 120, 1, "120 fps" },
        { 48, 2, "24.00 fps" },            // not reduced: not taken from the table
        { 60000, 1000, "60.00 fps" },
        { 15, 1, "15.00 fps" },
        { 2048, 1, "2048 Hz" },
        { 1024, 1, "1024 Hz" },
        { 1023, 1, "1023.00 fps" },
        { 2048, 2, "1024.00 fps" },
        { 5, 0, "0.00 fps" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (frameRateText (c.p, c.q), juce::String (c.expected)) << c.p << "/" << c.q;
}

TEST (StandardVideoTimeBases, FindsAnEntryOnlyWhenBothTermsMatchExactly)
{
    const auto* film = findStandardVideoTimeBase (24, 1);
    // Fatal on purpose, because the next line dereferences the pointer.
    ASSERT_NE (film, nullptr);
    EXPECT_STREQ (film->longText, "Film");

    // 48/2 and 24000/1000 both equal 24, yet neither may find the 24/1 entry, since terms are
    // compared without reducing them.
    EXPECT_EQ (findStandardVideoTimeBase (48, 2), nullptr);
    EXPECT_EQ (findStandardVideoTimeBase (24000, 1000), nullptr);
    EXPECT_EQ (findStandardVideoTimeBase (0, 1), nullptr);

    // Every entry is found as itself (no two entries share a rate) and is a positive rate.
    for (const auto& entry : standardVideoTimeBases)
    {
        // Compares addresses, not contents: of two entries with the same terms, at least one would
        // get the other's address back and fail.
        EXPECT_EQ (findStandardVideoTimeBase (entry.numerator, entry.denominator), &entry);
        EXPECT_GT (entry.numerator, 0);
        EXPECT_GT (entry.denominator, 0);
    }

    // Rates rise through the table, from 23.98 to 120.
    for (size_t i = 1; i < standardVideoTimeBases.size(); ++i)
    {
        const auto& a = standardVideoTimeBases[i - 1];
        const auto& b = standardVideoTimeBases[i];
        // The casts keep the fractions: as integers, 30000/1001 would be cut to 29. The strict
        // comparison also rejects equal rates written in different terms, which the lookup above
        // cannot notice.
        EXPECT_LT ((double) a.numerator / (double) a.denominator, (double) b.numerator / (double) b.denominator) << i;
    }
}

//==============================================================================
TEST (FieldOfViewBounds, AreOneAnd179DegreesInRadians)
{
    const double pi = 3.14159265358979323846;
    EXPECT_DOUBLE_EQ (minimumFieldOfView, pi / 180.0);
    EXPECT_DOUBLE_EQ (maximumFieldOfView, 179.0 * pi / 180.0);
    // Written-out values check the constants independently of the formula; the second tolerance is
    // wider because its literal has only 14 decimals.
    EXPECT_NEAR (minimumFieldOfView, 0.017453292519943295, 1e-17);
    EXPECT_NEAR (maximumFieldOfView, 3.12413936106985, 1e-14);
}

/** m times the column (x, y, z, w). */
std::array<float, 4> transformPoint (const ColumnMajorMatrix4f& m, float x, float y, float z, float w)
{
    std::array<float, 4> out {};
    // Element (row, column) lies at index 4 * column + row, so row 1 reads elements 1, 5, 9 and
    // 13.
    for (int row = 0; row < 4; ++row)
        out[(size_t) row] = m[(size_t) row] * x + m[(size_t) (4 + row)] * y + m[(size_t) (8 + row)] * z + m[(size_t) (12 + row)] * w;
    return out;
}

TEST (TextureMatrices, MapNormalizedToTextureWithYReversedAndBack)
{
    struct Case { float x, y, u, v; };
    const Case cases[] = {
        { -1.0f, -1.0f, 0.0f, 1.0f },
        {  1.0f,  1.0f, 1.0f, 0.0f },
        {  0.0f,  0.0f, 0.5f, 0.5f },
        { -1.0f,  1.0f, 0.0f, 0.0f },
        {  0.5f, -0.5f, 0.75f, 0.75f },
    };

    for (const auto& c : cases)
    {
        // For (0.5, -0.5), u is 0.5 * 0.5 + 0.5 = 0.75 and v is -0.5 * -0.5 + 0.5 = 0.75; z and w
        // must pass through unchanged.
        const auto t = transformPoint (normalizedToTextureMatrix, c.x, c.y, 0.25f, 1.0f);
        EXPECT_FLOAT_EQ (t[0], c.u) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ (t[1], c.v) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ (t[2], 0.25f);
        EXPECT_FLOAT_EQ (t[3], 1.0f);

        // The way back undoes this: 2 * 0.75 - 1 = 0.5 for x and 1 - 2 * 0.75 = -0.5 for y.
        const auto n = transformPoint (textureToNormalizedMatrix, c.u, c.v, 0.25f, 1.0f);
        EXPECT_FLOAT_EQ (n[0], c.x) << c.u << "," << c.v;
        EXPECT_FLOAT_EQ (n[1], c.y) << c.u << "," << c.v;
        EXPECT_FLOAT_EQ (n[2], 0.25f);
        EXPECT_FLOAT_EQ (n[3], 1.0f);
    }

    // Directions (w = 0) are scaled, not moved.
    const auto d = transformPoint (normalizedToTextureMatrix, 1.0f, 1.0f, 0.0f, 0.0f);
    // With w = 0 the offset of 0.5 drops out; as a point, (1, 1) would give (1, 0) instead.
    EXPECT_FLOAT_EQ (d[0], 0.5f);
    EXPECT_FLOAT_EQ (d[1], -0.5f);
}

//==============================================================================
TEST (VertexAttributeNames, AreTheThirteenNamesTheShadersUse)
{
    const std::pair<const char*, const char*> names[] = {
        { ageAttributeName, "age" },         { bitangentAttributeName, "bitangent" },
        { colorAttributeName, "color" },     { lifeAttributeName, "life" },
        { maskAttributeName, "mask" },       { normalAttributeName, "normal" },
        { positionAttributeName, "position" }, { rotationAttributeName, "rotation" },
        { scaleAttributeName, "scale" },     { seedAttributeName, "seed" },
        { tangentAttributeName, "tangent" }, { texCoordAttributeName, "texCoord" },
        { velocityAttributeName, "velocity" },
    };

    // Holds strings rather than pointers, so equal texts at different addresses would count once
    // and make the size check fail.
    std::set<std::string> distinct;
    for (const auto& [global, text] : names)
    {
        EXPECT_STREQ (global, text);
        distinct.insert (global);
    }
    EXPECT_EQ (distinct.size(), std::size (names));
}

TEST (RenderingGlobals, FrameLockAndRendererSetAreReadyAndShared)
{
    // No renderer outlives its owner in the set. The one a process keeps is the map renderer of the
    // shared resources of renderers that draw nothing, listed when a test first asked for them
    // inside a rendering service.
    DummyGraphicsRenderer drawingNothing;
    const auto* sharedMapRenderer = drawingNothing.getStandardResources()->getBrdfIntegrationMap().renderer.get();

    // An empty set passes too.
    for (auto* renderer : getLiveFrameBufferRenderers())
        EXPECT_EQ (renderer, sharedMapRenderer);

    EXPECT_EQ (&getLiveFrameBufferRenderers(), &getLiveFrameBufferRenderers());

    auto& lock = getFrameLock();
    EXPECT_EQ (&lock, &getFrameLock());

    const juce::ScopedLock held (lock);
    // Starts as true so that the test fails unless the other thread really reports a refused lock.
    bool otherThreadEntered = true;
    // The attempt needs a second thread because the lock is re-entrant: this thread, already
    // holding it, would be let in again. If the attempt succeeds, the lock is released before the
    // thread ends. Joining before the check makes the result safe to read here.
    std::thread other ([&] { otherThreadEntered = getFrameLock().tryEnter(); if (otherThreadEntered) getFrameLock().exit(); });
    other.join();
    EXPECT_FALSE (otherThreadEntered);
}

} // namespace
} // namespace palvo
