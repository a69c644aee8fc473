/*
 * Checks the Edid class against a known 128-byte base block: decoding, edits, comparison, printing
 * and .bin files. Tests start from a helper's record or from a block patched by hand before it is
 * wrapped. After an edit they look at the getters, at raw bytes by offset, or at a second Edid
 * built from getData(), so that decoded state and stored bytes cannot drift apart. Edits answer
 * twice: the bool says whether the edit was made, and the string holds an error after false or
 * possibly a caution after true. The last test hands a saved file to the external edid-decode
 * program.
 */
#include "Pedid/Edid.h"

#include "PedidEdidTestBlock.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace pedid
{
namespace
{

// The block is a local that is gone when this returns, so the tests using the result rely on Edid
// keeping its own copy of the bytes.
Edid makeTestEdid()
{
    const auto block = testblock::makeTestEdidBlock();
    return Edid (block.data(), block.size());
}

/** The test block with its established timings cleared: the preferred timing is its only mode. */
Edid makeSingleModeEdid()
{
    auto block = testblock::makeTestEdidBlock();
    // The checksum byte is not adjusted: clearing 0x21 and 0x08 takes 41 off the sum, so the block
    // sums to 215 modulo 256 until an edit rewrites the checksum.
    block[35] = block[36] = block[37] = 0;
    return Edid (block.data(), block.size());
}

// The expected values follow from the bytes in makeTestEdidBlock(). Sizes in the preferred timing
// are split into a low byte and high bits kept elsewhere: the width is 0x80 plus the 7 of 0x71
// shifted up, 0x780 = 1920, and the blanking is 0x18 plus the 1 of the same byte, 0x118 = 280.
TEST (PedidEdid, DecodesTheBaseBlock)
{
    const auto edid = makeTestEdid();

    EXPECT_EQ (edid.getSize(), 128u);
    EXPECT_EQ (edid.getName(), "TESTDISPLAY");
    EXPECT_EQ (edid.getPreferredResolution(), (Resolution { 1920, 1080 }));
    EXPECT_EQ (edid.getBlanking(), (Edid::Span { 280, 45 }));
    EXPECT_EQ (edid.getSyncOffset(), (Edid::Span { 88, 4 }));
    EXPECT_EQ (edid.getSyncPulseWidth(), (Edid::Span { 44, 5 }));
    // Pixel clocks are counted in units of 10 kHz: bytes 0x02, 0x3a read low byte first give
    // 14850, or 148.5 MHz. Divided by the full raster of 2200 x 1125 that is the 60 Hz checked
    // next.
    EXPECT_EQ (edid.getPixelClock(), 14850);
    EXPECT_FLOAT_EQ (edid.getRefreshRate(), 60.0f);
    // The range-limits descriptor stores this in steps of 10 MHz: 0x11 = 17 becomes 17000 in the
    // 10 kHz units of getPixelClock().
    EXPECT_EQ (edid.getMaximumPixelClock(), 17000);
    EXPECT_EQ (edid.getEstablishedTimings(), Edid::timing800x600at60 | Edid::timing640x480at60 | Edid::timing1024x768at60);
    EXPECT_TRUE (edid.getStandardTimings().empty());
    EXPECT_TRUE (edid.hasValidChecksum());
    // computeChecksum() answers the value byte 127 ought to hold, not the sum of the block.
    EXPECT_EQ (edid.computeChecksum(), edid.getData()[127]);

    EXPECT_EQ (edid.getManufacturer(), "PAL");
    // The stored gamma is 100 times the value, less 100: (120 + 100) / 100 = 2.2.
    EXPECT_FLOAT_EQ (edid.getGamma(), 2.2f);
    // In millimetres, from the timing itself rather than the whole centimetres of bytes 21 and 22:
    // 0xfe and 0x1f with the two halves of 0x11 on top give 0x1fe = 510 and 0x11f = 287.
    EXPECT_EQ (edid.getImageSize (0), (Edid::Span { 510, 287 }));
    // The block has four descriptor slots, 0 to 3; an index past them answers an empty span.
    EXPECT_EQ (edid.getImageSize (4), (Edid::Span {}));
    EXPECT_EQ (edid.getStereoBits (0), 0);

    // Red x: byte 27 (0xa3) shifted by 2 with bits 7-6 of byte 25 (0xee: 3).
    const auto colours = edid.getColorCharacteristics();
    EXPECT_EQ (colours.redX, (0xa3 << 2) | 3);
    EXPECT_EQ (colours.whiteY, (0x54 << 2) | (0x91 & 3));
    // The coordinates are 10-bit fractions of 1024, so 0x200 = 512 is exactly one half, and the
    // lowest bit adds 1/1024.
    EXPECT_DOUBLE_EQ (Edid::ColorCharacteristics::toFraction (0x200), 0.5);
    EXPECT_DOUBLE_EQ (Edid::ColorCharacteristics::toFraction (0x201), 0.5 + 1.0 / 1024.0);
}

// The test block leaves the shared high-bits byte of the sync fields at zero, so a decoder that
// ignored it would still pass the base test. Here all four of its fields are non-zero, and
// horizontal offset and pulse width each gain 256 while the vertical ones gain 32.
TEST (PedidEdid, ReadsTheHighBitsOfThePreferredTiming)
{
    auto block = testblock::makeTestEdidBlock();
    block[54 + 8] = 44;      // horizontal sync offset low byte
    block[54 + 11] = 0x40 | 0x10 | 0x08 | 0x02; // offset bits 9-8 = 1, pulse bits = 1, vertical offset bits = 2, pulse bits = 2
    block[54 + 10] = 0x37;   // vertical sync offset 3, pulse 7
    block[54 + 17] = 0x61;   // stereo bits 6-5 = 3, bit 0 = 1

    const Edid edid (block.data(), block.size());
    EXPECT_EQ (edid.getSyncOffset(), (Edid::Span { 300, 3 + 16 * 2 }));
    EXPECT_EQ (edid.getSyncPulseWidth(), (Edid::Span { 44 + 256, 7 + 16 * 2 }));
    // The two upper bits move to bits 3-2 and bit 0 stays where it is: 3 x 4 + 1 = 13.
    EXPECT_EQ (edid.getStereoBits (0), 13);
}

TEST (PedidEdid, NamesMissingAndEmptyRecords)
{
    auto block = testblock::makeTestEdidBlock();
    block[90 + 3] = 0x10; // the name descriptor becomes a dummy one

    // The name is found by its descriptor's type byte, so the text still present in the slot no
    // longer counts. This placeholder differs from the one for a record without bytes.
    EXPECT_EQ (Edid (block.data(), block.size()).getName(), "<Unnamed EDID?>");
    EXPECT_EQ (Edid().getName(), "<No EDID>");
}

TEST (PedidEdid, AnEmptyRecordAnswersNothingAndRefusesEveryEdit)
{
    Edid edid;
    // Filled beforehand to show that getModes() empties the caller's list even when it answers
    // false.
    std::vector<DisplayMode> modes { { 1, 1, 1.0f } };

    EXPECT_TRUE (edid.isEmpty());
    EXPECT_EQ (edid.getPreferredResolution(), Resolution {});
    EXPECT_EQ (edid.getRefreshRate(), 0.0f);
    EXPECT_EQ (edid.getMaximumPixelClock(), 0);
    EXPECT_FALSE (edid.getModes (modes));
    EXPECT_TRUE (modes.empty());

    // One entry for each kind of edit, run in turn on the same empty record. A new editing method
    // belongs here too, since it must refuse an empty record with the same message and leave it
    // empty.
    const std::function<bool (Edid&, juce::String&)> edits[] = {
        [] (Edid& e, juce::String& error) { return e.addEstablishedTimings (Edid::timing640x480at60, error); },
        [] (Edid& e, juce::String& error) { return e.removeEstablishedTimings (1, error); },
        [] (Edid& e, juce::String& error) { return e.setEstablishedTimings (1, error); },
        [] (Edid& e, juce::String& error) { return e.clearEstablishedTimings (error); },
        [] (Edid& e, juce::String& error) { return e.addStandardTiming ({ 1920, aspect16x9, 60 }, error); },
        [] (Edid& e, juce::String& error) { return e.removeStandardTiming (0, error); },
        [] (Edid& e, juce::String& error) { return e.clearStandardTimings (error); },
        [] (Edid& e, juce::String& error) { return e.setPreferredResolution (1280, 720, error); },
        [] (Edid& e, juce::String& error) { return e.setName ("X", error); },
        [] (Edid& e, juce::String& error) { return e.setRefreshRate (50.0f, error); },
    };

    for (size_t i = 0; i < std::size (edits); ++i)
    {
        SCOPED_TRACE ("edit " + std::to_string (i));
        juce::String error;
        EXPECT_FALSE (edits[i] (edid, error));
        EXPECT_EQ (error, "The edid is empty. You can't edit this one.");
        EXPECT_TRUE (edid.isEmpty());
        EXPECT_EQ (edid.getEstablishedTimings(), 0);
        EXPECT_TRUE (edid.getStandardTimings().empty());
    }
}

// A standard timing takes two bytes: width / 8 - 31, then the aspect code in bits 7-6 with the
// rate less 60 below it. For 1280 at 16:10 and 75 Hz that is 160 - 31 = 129 and 0 + 15 = 15; for
// 1024 at 4:3 and 85 Hz, 97 and 64 + 25. Six bits for the rate limit it to 60 to 123 Hz, which is
// why other rates come back changed.
TEST (PedidEdid, WritesStandardTimingsAndReadsThemBack)
{
    struct Case
    {
        StandardTiming timing;
        uint8_t first, second;
        int readRate;
        uint64_t readHeight;
    };

    const Case cases[] = {
        { { 1920, aspect16x9, 60 }, 209, 192, 60, 1080 },
        { { 1920, aspect16x9, 50 }, 209, 192, 60, 1080 },   // below 60: written as 60
        { { 1920, aspect16x9, 150 }, 209, 255, 123, 1080 }, // above 123: written as 123
        { { 1280, aspect16x10, 75 }, 129, 15, 75, 800 },
        { { 1024, aspect4x3, 85 }, 97, 64 + 25, 85, 768 },
        { { 1280, aspect5x4, 60 }, 129, 128, 60, 1024 },
        { { 1032, aspect5x4, 60 }, 98, 128, 60, 825 },      // 825.6 lines: truncated
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.timing.width) + " code " + std::to_string (c.timing.aspectRatio)
                      + " at " + std::to_string (c.timing.refreshRate));
        auto edid = makeTestEdid();
        juce::String error;
        ASSERT_TRUE (edid.addStandardTiming (c.timing, error));
        EXPECT_EQ (edid.getData()[38], c.first);
        EXPECT_EQ (edid.getData()[39], c.second);
        EXPECT_EQ (edid.getData()[40], 1); // the unused entries stay 1, 1
        EXPECT_EQ (edid.getData()[41], 1);

        // Built from the written bytes alone, so the rate and height below are what another reader
        // of the block would see, not what was passed in.
        const Edid reread (edid.getData(), (size_t) edid.getSize());
        ASSERT_EQ (reread.getStandardTimings().size(), 1u);
        const auto& timing = reread.getStandardTimings()[0];
        EXPECT_EQ (timing.width, c.timing.width);
        EXPECT_EQ (timing.aspectRatio, c.timing.aspectRatio);
        EXPECT_EQ (timing.refreshRate, c.readRate);
        EXPECT_EQ (timing.getHeight(), c.readHeight);
        EXPECT_EQ (Edid::getIntegerHeight (timing.width, timing.aspectRatio), c.readHeight);
    }

    // An aspect code outside the four known ones gives a height of 0.
    EXPECT_EQ ((StandardTiming { 1920, 7, 60 }).getHeight(), 0u);
}

TEST (PedidEdid, KeepsAtMostEightStandardTimingsAndWarnsAboveThePreferredSize)
{
    auto edid = makeTestEdid();
    juce::String error;

    for (int i = 0; i < 8; ++i)
    {
        // Widths run from 1024 to 1472, all below the preferred 1920 x 1080, so no caution is
        // expected yet.
        ASSERT_TRUE (edid.addStandardTiming ({ (uint64_t) (1024 + 64 * i), aspect16x9, 60 }, error));
        EXPECT_TRUE (error.isEmpty());
    }

    EXPECT_FALSE (edid.addStandardTiming ({ 1280, aspect16x9, 60 }, error));
    EXPECT_EQ (error, "You can't add more standard timings. You're limited to 8.");
    EXPECT_EQ (edid.getStandardTimings().size(), 8u);

    // Out of range: nothing removed. Then the first goes and the others move up.
    error = {};
    // An index outside the list is answered with true although nothing is removed: callers cannot
    // tell from the result whether an entry went.
    EXPECT_TRUE (edid.removeStandardTiming (8, error));
    EXPECT_TRUE (edid.removeStandardTiming (-1, error));
    EXPECT_EQ (edid.getStandardTimings().size(), 8u);
    EXPECT_TRUE (edid.removeStandardTiming (0, error));
    ASSERT_EQ (edid.getStandardTimings().size(), 7u);
    EXPECT_EQ (edid.getStandardTimings()[0].width, 1088u);
    // Entries take two bytes from offset 38, so the eighth starts at 52. After the others moved up
    // it must be put back to 1, or a reader would see the last timing twice.
    EXPECT_EQ (edid.getData()[38 + 14], 1); // the eighth entry is unused again
    EXPECT_EQ (Edid (edid.getData(), 128).getStandardTimings().size(), 7u);

    EXPECT_TRUE (edid.addStandardTiming ({ 2560, aspect16x9, 60 }, error));
    // This is a caution, not a refusal: the edit answered true and the entry was added.
    EXPECT_TRUE (error.startsWith ("CAUTION: The resolution that you want add is bigger than the edid preferred resolution."));
    EXPECT_EQ (edid.getStandardTimings().size(), 8u);

    // Narrower than the preferred timing but taller: 1600 x 1200.
    ASSERT_TRUE (edid.removeStandardTiming (0, error));
    // Cleared because the string still held a caution with the same opening, which could satisfy
    // the check below without this call warning at all.
    error = {};
    EXPECT_TRUE (edid.addStandardTiming ({ 1600, aspect4x3, 60 }, error));
    EXPECT_TRUE (error.startsWith ("CAUTION: The resolution that you want add is bigger")) << error;

    EXPECT_TRUE (edid.clearStandardTimings (error));
    EXPECT_TRUE (edid.getStandardTimings().empty());
    EXPECT_TRUE (Edid (edid.getData(), 128).getStandardTimings().empty());
}

TEST (PedidEdid, EveryEditLeavesTheBlockSummingToZero)
{
    auto edid = makeTestEdid();

    // The lambdas share one record by reference and run in this order, so each edit works on the
    // result of those before it. Removing standard timing 0, for instance, takes out the one the
    // previous step added.
    const std::pair<const char*, std::function<bool (juce::String&)>> edits[] = {
        { "add established", [&] (juce::String& e) { return edid.addEstablishedTimings (Edid::timing1152x870at75 | Edid::timing720x400at70, e); } },
        { "remove established", [&] (juce::String& e) { return edid.removeEstablishedTimings (Edid::timing640x480at60, e); } },
        { "set established", [&] (juce::String& e) { return edid.setEstablishedTimings (Edid::timing1280x1024at75, e); } },
        { "add standard", [&] (juce::String& e) { return edid.addStandardTiming ({ 1600, aspect16x9, 60 }, e); } },
        { "remove standard", [&] (juce::String& e) { return edid.removeStandardTiming (0, e); } },
        { "preferred resolution", [&] (juce::String& e) { return edid.setPreferredResolution (2560, 1440, e); } },
        { "name", [&] (juce::String& e) { return edid.setName ("Stage Left", e); } },
        { "refresh rate", [&] (juce::String& e) { return edid.setRefreshRate (50.0f, e); } },
        { "clear established", [&] (juce::String& e) { return edid.clearEstablishedTimings (e); } },
        { "clear standard", [&] (juce::String& e) { return edid.clearStandardTimings (e); } },
    };

    for (const auto& [name, edit] : edits)
    {
        SCOPED_TRACE (name);
        juce::String error;
        ASSERT_TRUE (edit (error));
        // Summed independently of the class, so a mistake shared by hasValidChecksum() and the
        // code that writes the checksum would still show.
        EXPECT_EQ (testblock::sumOfBlock (edid.getData()), 0u);
        EXPECT_TRUE (edid.hasValidChecksum());
    }

    // The bits went where they belong: 1152x870 is byte 37's top bit.
    EXPECT_EQ (Edid (edid.getData(), 128).getEstablishedTimings(), 0);
}

TEST (PedidEdid, EstablishedTimingBitsLandInTheirBytes)
{
    auto edid = makeTestEdid();
    juce::String error;
    ASSERT_TRUE (edid.setEstablishedTimings (Edid::timing1152x870at75 | Edid::timing1280x1024at75 | Edid::timing720x400at70, error));
    // Setting replaces the whole selection: the block's 0x21 here is gone and only the bit of
    // 720x400 is left. Adding and removing, further down, change just the bits they are given.
    EXPECT_EQ (edid.getData()[35], 0x80);
    EXPECT_EQ (edid.getData()[36], 0x01);
    EXPECT_EQ (edid.getData()[37], 0x80);
    EXPECT_EQ (Edid (edid.getData(), 128).getEstablishedTimings(), edid.getEstablishedTimings());

    ASSERT_TRUE (edid.removeEstablishedTimings (Edid::timing1280x1024at75, error));
    EXPECT_EQ (edid.getData()[36], 0x00);
    ASSERT_TRUE (edid.addEstablishedTimings (Edid::timing800x600at72, error));
    EXPECT_EQ (edid.getData()[36], 0x80);
}

// The rate is not stored; it follows from clock / (total width x total height). With the raster
// kept at 2200 x 1125, 50 Hz needs 123.75 MHz, written as 12375.
TEST (PedidEdid, SetsTheRefreshRateThroughThePixelClock)
{
    auto edid = makeTestEdid();
    juce::String error;

    ASSERT_TRUE (edid.setRefreshRate (50.0f, error));
    EXPECT_EQ (edid.getPixelClock(), 12375);
    EXPECT_FLOAT_EQ (edid.getRefreshRate(), 50.0f);
    EXPECT_EQ (edid.getPreferredResolution(), (Resolution { 1920, 1080 }));
    EXPECT_TRUE (error.isEmpty());

    // 2200 x 1125 lines at 300 Hz need 742.5 MHz: more than the 16-bit clock holds.
    EXPECT_FALSE (edid.setRefreshRate (300.0f, error));
    EXPECT_EQ (error, "The refresh rate is out of range.");
    // 300 Hz would need a value of 74250 against a limit of 65535. The refusal comes before
    // anything is written, so the 50 Hz clock is still there.
    EXPECT_EQ (edid.getPixelClock(), 12375);
}

TEST (PedidEdid, ListsItsModesInOrderWithThePreferredOneOnce)
{
    auto edid = makeTestEdid();
    juce::String error;
    ASSERT_TRUE (edid.addStandardTiming ({ 1920, aspect16x9, 60 }, error)); // the same as the preferred timing
    ASSERT_TRUE (edid.addStandardTiming ({ 1280, aspect16x10, 75 }, error));
    ASSERT_TRUE (edid.addEstablishedTimings (Edid::timing1024x768at75, error));

    std::vector<DisplayMode> modes;
    ASSERT_TRUE (edid.getModes (modes));

    // Ordered by width, then by rate where the size is equal. The 1920 x 1080 at 60 Hz appears
    // once although both the preferred and a standard timing describe it.
    const std::vector<DisplayMode> expected {
        { 640, 480, 60.0f }, { 800, 600, 60.0f }, { 1024, 768, 60.0f }, { 1024, 768, 75.0f },
        { 1280, 800, 75.0f }, { 1920, 1080, 60.0f },
    };
    EXPECT_EQ (modes, expected);

    // The list still holds six modes here; getModes() replaces them rather than appending.
    ASSERT_TRUE (makeSingleModeEdid().getModes (modes));
    EXPECT_EQ (modes, (std::vector<DisplayMode> { { 1920, 1080, 60.0f } }));
}

TEST (PedidEdid, SetsThePreferredResolutionKeepingItsRate)
{
    struct Case
    {
        const char* name;
        bool singleMode;
        uint64_t width, height;
        bool warns;
    };

    // The caution depends on what the new size is compared with. Where other modes exist it is the
    // largest of them, 1024 x 768 here, so that size passes without a caution although it is below
    // the old 1920 x 1080. Where there are none, the old preferred size is the measure. Falling
    // short in width alone is enough: 1000 x 2000 warns.
    const Case cases[] = {
        { "only mode, smaller", true, 1280, 720, true },
        { "only mode, equal", true, 1920, 1080, false },
        { "only mode, larger", true, 2560, 1440, false },
        { "below the largest other mode", false, 800, 600, true },
        { "as large as the largest other mode", false, 1024, 768, false },
        { "narrower, taller", false, 1000, 2000, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto edid = c.singleMode ? makeSingleModeEdid() : makeTestEdid();
        juce::String error;
        ASSERT_TRUE (edid.setPreferredResolution (c.width, c.height, error));
        EXPECT_EQ (error.startsWith ("CAUTION: The resolution that you want set is not the biggest of the Edid."), c.warns) << error;
        EXPECT_EQ (edid.getPreferredResolution(), (Resolution { c.width, c.height }));
        EXPECT_EQ (edid.getBlanking(), (Edid::Span { 280, 45 }));
        // Not exact, because the clock is stored in whole steps of 10 kHz: 2560 x 1440 would need
        // 25304.4 and gets 25304, slightly under 60 Hz.
        EXPECT_NEAR (edid.getRefreshRate(), 60.0f, 0.01f);
        EXPECT_TRUE (edid.hasValidChecksum());
    }

    // 2560 x 1440 at 60 Hz: (2560 + 280) x (1440 + 45) x 60 / 10000.
    auto edid = makeTestEdid();
    juce::String error;
    ASSERT_TRUE (edid.setPreferredResolution (2560, 1440, error));
    EXPECT_EQ (edid.getPixelClock(), 25304);
    // Byte 4 of the timing holds the width's high bits in its upper half and the blanking's in its
    // lower half. Writing 2560 = 0xa00 must change only the upper half; the lower 1 is the 256
    // within the blanking of 280.
    EXPECT_EQ (edid.getData()[54 + 4] & 15, 1); // the blanking's high bits kept

    // Sizes the block cannot hold, or whose clock overflows, change nothing.
    for (const auto& size : { Resolution { 4096, 1080 }, Resolution { 1920, 5000 }, Resolution { 4000, 4000 } })
    {
        error = {};
        // Active sizes have 12 bits, so 4096 and 5000 do not fit. 4000 x 4000 does, but 4280 x
        // 4045 x 60 / 10000 is about 103875, beyond the 16-bit clock.
        EXPECT_FALSE (edid.setPreferredResolution (size.width, size.height, error));
        EXPECT_EQ (error, "The resolution is out of range.");
        EXPECT_EQ (edid.getPreferredResolution(), (Resolution { 2560, 1440 }));
    }
}

// The text field is always filled to 13 bytes with line feeds, so nothing of a longer old name
// remains behind a shorter new one. A name of exactly 13 characters has no terminator, and reading
// must stop at the end of the field.
TEST (PedidEdid, WritesItsName)
{
    struct Case
    {
        const char* name;
        const char* bytes; // the 13 bytes of the descriptor's text
    };

    const Case cases[] = {
        { "ABCDEFGHIJKLM", "ABCDEFGHIJKLM" },
        { "Stage", "Stage\n\n\n\n\n\n\n\n" },
        { "", "\n\n\n\n\n\n\n\n\n\n\n\n\n" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto edid = makeTestEdid();
        juce::String error;
        ASSERT_TRUE (edid.setName (c.name, error));
        EXPECT_EQ (std::string (reinterpret_cast<const char*> (edid.getData() + 90 + 5), 13), std::string (c.bytes, 13));
        // An empty name reads back as empty, not as the placeholder for a missing name, because
        // the name descriptor is still there.
        EXPECT_EQ (edid.getName(), c.name);
    }

    auto edid = makeTestEdid();
    juce::String error;
    EXPECT_FALSE (edid.setName ("ABCDEFGHIJKLMN", error));
    EXPECT_EQ (error, "The edid is too long");
    EXPECT_EQ (edid.getName(), "TESTDISPLAY");
}

TEST (PedidEdid, GivesANamelessBlockANameDescriptorWhereOneIsFree)
{
    auto block = testblock::makeTestEdidBlock();
    block[90 + 3] = 0x10; // no name: slots 2 and 3 are dummies

    Edid edid (block.data(), block.size());
    juce::String error;
    ASSERT_TRUE (edid.setName ("Booth", error));
    EXPECT_EQ (edid.getName(), "Booth");
    EXPECT_EQ (edid.getData()[90 + 3], 0xfc);
    EXPECT_EQ (edid.getData()[108 + 3], 0x10); // only the first free slot is taken
    EXPECT_EQ (edid.getMaximumPixelClock(), 17000); // the range limits stay

    // Every slot in use and none a name: no room.
    block[90 + 3] = 0xfd;
    block[108 + 3] = 0xfe;
    // Slot 0 holds the preferred timing and slot 1 the range limits, so with these two types no
    // slot is left to convert.
    Edid full (block.data(), block.size());
    const Edid before (full);
    EXPECT_FALSE (full.setName ("Booth", error));
    EXPECT_EQ (error, "The edid has no room for a name.");
    // A refused edit must leave the bytes as they were, the checksum included.
    EXPECT_EQ (full, before);
}

TEST (PedidEdid, CopiesDeeplyAndComparesItsBytes)
{
    const auto original = makeTestEdid();
    auto copy = original;
    juce::String error;
    ASSERT_TRUE (copy.setName ("Other", error));

    EXPECT_EQ (original.getName(), "TESTDISPLAY");
    EXPECT_NE (copy, original);
    EXPECT_EQ (makeTestEdid(), original);
    EXPECT_EQ (Edid(), Edid());
    EXPECT_NE (Edid(), original);

    // The same bytes in a shorter record are another record.
    EXPECT_NE (Edid (original.getData(), 127), original);

    auto moved = std::move (copy);
    EXPECT_EQ (moved.getName(), "Other");
    EXPECT_TRUE (copy.isEmpty()); // NOLINT: a moved-from record is empty
}

// Checks both ends of the size range. Of 300 bytes the first 256 are kept, and byte 255 shows that
// the second block is really copied. From 20 bytes the size stays 20, yet offsets beyond it can be
// read and give zero, so getters need not meet stray data.
TEST (PedidEdid, KeepsAtMostTwoBlocks)
{
    std::vector<uint8_t> bytes (300, 7);
    const auto block = testblock::makeTestEdidBlock();
    std::copy (block.begin(), block.end(), bytes.begin());

    const Edid edid (bytes.data(), bytes.size());
    EXPECT_EQ (edid.getSize(), 256u);
    EXPECT_EQ (edid.getData()[255], 7);

    const Edid shortRecord (block.data(), 20);
    EXPECT_EQ (shortRecord.getSize(), 20u);
    EXPECT_EQ (shortRecord.getData()[54], 0); // past the size: zero
}

TEST (PedidEdid, AShortRecordGrowsToABlockWhenEdited)
{
    const auto block = testblock::makeTestEdidBlock();
    Edid edid (block.data(), 100);
    juce::String error;
    // Setting no timings at all still counts as an edit: it extends the record from 100 to 128
    // bytes and writes a checksum, which a shorter record has no place for.
    ASSERT_TRUE (edid.setEstablishedTimings (0, error));
    EXPECT_EQ (edid.getSize(), 128u);
    EXPECT_TRUE (edid.hasValidChecksum());
}

TEST (PedidEdid, DumpsItsPartsInHexadecimal)
{
    const auto dump = makeTestEdid().getDump();
    juce::StringArray lines;
    // Trimming takes the blank after the last byte of the checksum line as well, while the other
    // lines keep theirs. That is why the expected strings end in a space and the last line is only
    // compared by its start.
    lines.addLines (dump.trimEnd());

    ASSERT_EQ (lines.size(), 13);
    EXPECT_EQ (lines[0], "\theader:  00 ff ff ff ff ff ff 00 ");
    EXPECT_EQ (lines[5], "\testablished timings:  21 08 00 ");
    EXPECT_EQ (lines[7], "\tdetailed timing 0:  02 3a 80 18 71 38 2d 40 58 2c 45 00 fe 1f 11 00 00 1e ");
    EXPECT_EQ (lines[11], "\textensions:  00 ");
    EXPECT_TRUE (lines[12].startsWith ("\tchecksum:  "));

    juce::StringArray emptyLines;
    emptyLines.addLines (Edid().getDump().trimEnd());
    // The layout does not depend on the content: an empty record still prints all 13 labels,
    // without bytes after them.
    ASSERT_EQ (emptyLines.size(), 13);
    EXPECT_EQ (emptyLines[6], "\tstandard timing identification:  ");
}

TEST (PedidEdid, PrintsItsReport)
{
    auto edid = makeTestEdid();
    juce::String error;
    ASSERT_TRUE (edid.addStandardTiming ({ 1280, aspect16x10, 75 }, error));
    ASSERT_TRUE (edid.addEstablishedTimings (Edid::timing1152x870at75, error));

    std::ostringstream stream;
    edid.print (stream);

    // Compared character by character, so spelling, indentation and trailing blanks are part of
    // the format. Established timings come in the printer's own order, not by size as in
    // getModes(), and a standard timing is printed with its computed height: 1280 at 16:10 as 800.
    const std::string expectedStart =
        "Edid\n--------------------------\n"
        "  Name: TESTDISPLAY\n"
        "  Size: 128\n"
        "  Active Res X: 1920\n"
        "  Active Res Y: 1080\n"
        "  Blanck X: 280\n"
        "  Blanck Y: 45\n"
        "  Synchro Offset X: 88\n"
        "  Synchro Offset Y: 4\n"
        "  Synchro Pulse Width X: 44\n"
        "  Synchro Pulse Width Y: 5\n"
        "  Refresh Rate: 60\n"
        "  Pixel Clock: 14850\n"
        "  Max Pixel Clock: 17000\n"
        "  Establish Timings: \n"
        "    TIMING_1024_X_768_60HZ\n"
        "    TIMING_800_X_600_60HZ\n"
        "    TIMING_640_X_480_60HZ\n"
        "    TIMING_1152_X_870_75HZ\n"
        "  Standard Timings: \n"
        "    TIMING_1280_X_800_75HZ\n"
        "  Data: \n";

    EXPECT_EQ (stream.str(), expectedStart + edid.getDump().toStdString());
}

//==============================================================================
/** A folder of its own for the files a test writes, removed afterwards. */
class PedidEdidFileTest : public ::testing::Test
{
protected:
    // This only picks an unused name; SetUp() makes the folder. Each test has its own fixture
    // object and therefore its own folder.
    juce::File folder = juce::File::createTempFile ("PedidEdidFiles");

    // A fatal failure here keeps the test body from running without a folder.
    void SetUp() override { ASSERT_TRUE (folder.createDirectory()); }
    void TearDown() override { folder.deleteRecursively(); }

    juce::File writeBytes (const juce::String& name, const void* bytes, size_t count)
    {
        auto file = folder.getChildFile (name);
        // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
        EXPECT_TRUE (file.replaceWithData (bytes, count));
        return file;
    }
};

TEST_F (PedidEdidFileTest, SavesAndLoadsBinFiles)
{
    auto edid = makeTestEdid();
    juce::String error;
    // Changed before saving so that the file differs from the plain test block, and the clock read
    // back must come from the file.
    ASSERT_TRUE (edid.setRefreshRate (50.0f, error));

    const auto file = folder.getChildFile ("display.bin");
    ASSERT_TRUE (edid.saveToFile (file, error)) << error;
    EXPECT_EQ (file.getSize(), 128);

    Edid loaded;
    ASSERT_TRUE (loaded.loadFromFile (file, error)) << error;
    EXPECT_EQ (loaded, edid);
    EXPECT_EQ (loaded.getPixelClock(), 12375);
    EXPECT_EQ (loaded.getEstablishedTimings(), edid.getEstablishedTimings());

    // A file with an extension block and more: two blocks kept, the timings read anew.
    std::vector<uint8_t> bytes (400, 0);
    auto other = testblock::makeTestEdidBlock();
    // Gives the file one standard timing, 1920 wide at 16:9 and 60 Hz. The checksum is left as it
    // was, and byte 126 still announces no extension: loading refuses neither and keeps the second
    // block all the same.
    other[38] = 209;
    other[39] = 192;
    std::copy (other.begin(), other.end(), bytes.begin());
    bytes[200] = 0x5a;
    ASSERT_TRUE (loaded.loadFromFile (writeBytes ("long.bin", bytes.data(), bytes.size()), error));
    EXPECT_EQ (loaded.getSize(), 256u);
    EXPECT_EQ (loaded.getData()[200], 0x5a);
    ASSERT_EQ (loaded.getStandardTimings().size(), 1u);
    EXPECT_EQ (loaded.getStandardTimings()[0].getHeight(), 1080u);
}

TEST_F (PedidEdidFileTest, RefusesFilesThatAreNotEdids)
{
    const auto block = testblock::makeTestEdidBlock();
    const std::vector<uint8_t> hundred (block.begin(), block.begin() + 100);
    const auto emptyFile = folder.getChildFile ("empty.bin");
    ASSERT_TRUE (emptyFile.create());

    struct Case
    {
        const char* name;
        juce::File file;
        const char* message;
    };

    // These are only paths, so "sub.bin" can be listed before it is created as a folder below. The
    // extension is compared with case, and a file needs at least the 128 bytes of a base block.
    const Case cases[] = {
        { "100 bytes", writeBytes ("short.bin", hundred.data(), hundred.size()), "Invalid file." },
        { "empty file", emptyFile, "Invalid file." },
        { "other extension", writeBytes ("display.dat", block.data(), block.size()), "The file that you try to use is not a .bin file." },
        { "capital extension", writeBytes ("display.BIN", block.data(), block.size()), "The file that you try to use is not a .bin file." },
        { "missing file", folder.getChildFile ("missing.bin"), "Unable to open file." },
        { "a folder", folder.getChildFile ("sub.bin"), "Unable to open file." },
    };

    ASSERT_TRUE (folder.getChildFile ("sub.bin").createDirectory());

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Starts without established timings, while the block in the refused files has three.
        // Timings taken over from a file before it was refused would show in the last check,
        // beside the comparison of the bytes.
        auto edid = makeSingleModeEdid();
        const auto before = edid;
        juce::String error;
        EXPECT_FALSE (edid.loadFromFile (c.file, error));
        EXPECT_EQ (error, c.message);
        EXPECT_EQ (edid, before);
        EXPECT_EQ (edid.getEstablishedTimings(), 0);
    }

    juce::String error;
    EXPECT_FALSE (Edid().saveToFile (folder.getChildFile ("none.bin"), error));
    EXPECT_EQ (error, "The edid is empty. There is nothing to write.");
    // The refusal must come before the file is opened for writing, or an empty file would be left
    // behind.
    EXPECT_FALSE (folder.getChildFile ("none.bin").exists());
    EXPECT_FALSE (makeTestEdid().saveToFile (folder.getChildFile ("display.txt"), error));
    EXPECT_EQ (error, "The file that you try to use is not a .bin file.");
}

/** Runs Debian's edid-decode on a file and answers its output; fails the test when it cannot run. */
juce::String runEdidDecode (const juce::File& file)
{
    juce::ChildProcess process;

    if (! process.start (juce::StringArray { "edid-decode", file.getFullPathName() }, juce::ChildProcess::wantStdOut))
    {
        ADD_FAILURE() << "edid-decode did not start: scripts/setup installs it";
        return {};
    }

    // Read before waiting: a child that fills the pipe blocks until somebody reads it, so waiting
    // first could use up the whole timeout.
    auto output = process.readAllProcessOutput();
    process.waitForProcessToFinish (30000);

    // A program that cannot be found still starts (the fork does), and then says nothing.
    if (output.isEmpty())
        ADD_FAILURE() << "edid-decode gave no output: is it installed? scripts/setup installs it";

    return output;
}

// A check by a decoder that shares no code with Edid: an error made the same way in writing and
// reading would pass the other round trips but not this one.
TEST_F (PedidEdidFileTest, EdidDecodeReadsTheFilesItWrites)
{
    auto edid = makeTestEdid();
    juce::String error;
    ASSERT_TRUE (edid.setRefreshRate (50.0f, error));
    ASSERT_TRUE (edid.setName ("Stage Left", error));
    ASSERT_TRUE (edid.addStandardTiming ({ 1280, aspect16x9, 60 }, error));

    const auto file = folder.getChildFile ("written.bin");
    ASSERT_TRUE (edid.saveToFile (file, error)) << error;

    const auto output = runEdidDecode (file);
    EXPECT_TRUE (output.contains ("DTD 1:  1920x1080   50.000000 Hz")) << output;
    EXPECT_TRUE (output.contains ("Display Product Name: 'Stage Left'")) << output;
    EXPECT_TRUE (output.contains ("1280x720    60.000000 Hz")) << output;
    EXPECT_FALSE (output.containsIgnoreCase ("Invalid checksum")) << output;
    // Needed beside the check above, which would also pass on output that says nothing about a
    // checksum.
    EXPECT_TRUE (output.contains ("Checksum: 0x")) << output;
}

} // namespace
} // namespace pedid
