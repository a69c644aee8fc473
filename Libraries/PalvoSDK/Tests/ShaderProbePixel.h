#pragma once

// For the GPU tests of shader snippets: the one pixel that a probe fragment shader writes.

#include "PalvoSDK/Tests/SurfacelessGraphicsContext.h"
#include "Graphics/Context/FragmentShader.h"
#include "Graphics/Context/VertexShader.h"
#include "Graphics/OpenGL/GLFunctionTable.h"
#include "Graphics/OpenGL/GLGraphicsContext.h"
#include "Graphics/OpenGL/Tests/FullFrameTriangle.h"
#include "Graphics/OpenGL/Tests/ReportCollector.h"

#include <glm/vec4.hpp>
#include <gtest/gtest.h>

#include <optional>

namespace palvo::test
{

/** What probe writes into a 1 × 1 float target of gpu, drawn by the full-frame stage with globals
    (none: the defaults); a failure for each error reported, and nothing, with a failure, when it
    cannot be drawn. */
inline std::optional<glm::vec4> drawProbePixel (ShaderTestGraphicsContext& gpu, graphics::VertexShader& fullFrame,
                                                graphics::FragmentShader& probe, zek::Object* globals = nullptr)
{
    graphics::test::ReportCollector reports;
    auto& gl = gpu.native->getFunctionTable().gl();
    const auto read = graphics::test::drawFullFrameFirstPixel (gl, 1, 1, [&]
    {
        // The probe's target was bound with plain GL calls, which the context's state cache does not
        // see: it must not believe a sampled texture is still bound where the target now is.
        gpu.native->getFunctionTable().resetCache();
        return gpu.context->useProgram (&fullFrame, nullptr, &probe, nullptr, globals);
    });

    EXPECT_TRUE (reports.errors.isEmpty()) << reports.errors.joinIntoString ("\n");

    if (! read.has_value())
    {
        ADD_FAILURE() << "the probe could not be drawn";
        return std::nullopt;
    }

    return glm::vec4 ((*read)[0], (*read)[1], (*read)[2], (*read)[3]);
}

} // namespace palvo::test
