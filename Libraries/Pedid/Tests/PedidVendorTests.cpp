/*
 * Runs each of the three vendor tests on one table of adapter and renderer texts, so a text is
 * checked for the vendors it must not match as well as for its own.
 */
#include "Pedid/Vendor.h"

#include <gtest/gtest.h>

namespace pedid
{
namespace
{

TEST (PedidVendor, TellsVendorsFromAdapterAndRendererTexts)
{
    struct Case
    {
        const char* text;
        bool amd, intel, nvidia;
    };

    // The "Corporation" rows also guard the capitals rule for "ATI": matched in any case, the
    // "ati" inside that word would make them AMD.
    const Case cases[] = {
        { "AMD Radeon RX 6700 XT", true, false, false },
        { "Advanced Micro Devices, Inc.", false, false, false }, // the name spelt out, no "amd" in a row
        { "ATI Technologies Inc.", true, false, false },
        { "Ati Radeon", false, false, false },
        { "radeon (amdgpu)", true, false, false },
        { "Intel(R) UHD Graphics 630", false, true, false },
        { "INTEL Corporation", false, true, false },
        { "NVIDIA Corporation", false, false, true },
        { "Quadro RTX 4000/PCIe/SSE2", false, false, true },
        { "GeForce GTX 1080", false, false, true },
        { "geforce", false, false, true },
        { "llvmpipe (LLVM 15.0.6, 256 bits)", false, false, false },
        { "", false, false, false },
    };

    for (const auto& c : cases)
    {
        // Names the text in a failure message, since the loop goes on after a failed expectation.
        SCOPED_TRACE (c.text);
        EXPECT_EQ (isVendorAMD (c.text), c.amd);
        EXPECT_EQ (isVendorIntel (c.text), c.intel);
        EXPECT_EQ (isVendorNvidia (c.text), c.nvidia);
    }
}

} // namespace
} // namespace pedid
