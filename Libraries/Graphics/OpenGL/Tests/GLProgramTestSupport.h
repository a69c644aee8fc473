#pragma once

#include "Graphics/OpenGL/GLProgram.h"
#include "Graphics/OpenGL/GLProgramCache.h"
#include "Graphics/OpenGL/GLShader.h"
#include "Graphics/OpenGL/Tests/GLBufferLayerTestSupport.h"

#include "Zek/Standard/MemoryBlockDescription.h"

#include <memory>
#include <vector>

namespace graphics::test
{

//==============================================================================
/**
    For the tests of shaders, programs and the program cache: the buffer layer's context with a
    declared shader interface (attributes position 0, normal 1, texCoord 2; outputs color 0, extra 1,
    depthOut 2), compiled shaders kept until the end, and a fresh folder for cache files.
*/
class GLProgramTest : public GLBufferLayerTest
{
protected:
    juce::File shadersFolder;
    std::vector<std::unique_ptr<GLShader>> shaders;

    void SetUp() override;
    void TearDown() override;

    /** A shader of stage compiled from source, kept by the test. */
    GLShader& compile (GLenum stage, const juce::String& source, const juce::String& shaderName = {});

    /** A vertex and fragment pair that reads position and texCoord and writes color and extra, with a
        vec4 uniform "tint"; hashes 1, 0, 2. */
    GLProgramDescription makeDescription();
};

/** The rows of a memory-report node as "name=value". */
juce::StringArray getPropertyRows (const zek::MemoryBlockDescription& node);

/** Vertex and fragment sources of makeDescription. */
extern const char* const plainVertexSource;
extern const char* const plainFragmentSource;

} // namespace graphics::test
