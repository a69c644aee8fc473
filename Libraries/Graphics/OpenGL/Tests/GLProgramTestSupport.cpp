/*
 * Supplies the shader pair and the fixture that program tests build on. SetUp declares the
 * interface, runs the base set-up, then copies the driver's strings and picks a folder name
 * without making the folder. Descriptions hold plain pointers to shaders that compile has stored
 * in the fixture, so a description is valid until TearDown. TearDown releases the shaders first,
 * then runs the base clean-up and deletes the folder.
 */
#include "Graphics/OpenGL/Tests/GLProgramTestSupport.h"

#include "Zek/Standard/Property.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace graphics::test
{

const char* const plainVertexSource = R"(#version 330 core
in vec4 position;
in vec2 texCoord;
out vec2 uv;
void main() { uv = texCoord; gl_Position = position; }
)";

// Both outputs are written and tint scales color, so the linker has no ground to drop any of them
// as unused.
const char* const plainFragmentSource = R"(#version 330 core
in vec2 uv;
out vec4 color;
out vec4 extra;
uniform vec4 tint;
void main() { color = vec4 (uv, 0.0, 1.0) * tint; extra = vec4 (1.0); }
)";

juce::StringArray getPropertyRows (const zek::MemoryBlockDescription& node)
{
    juce::StringArray rows;
    // Elements that are not of the property type come back null and are left out.
    for (int i = 0; i < node.properties.getNumElements(); ++i)
        if (auto* property = node.properties.getTypedElement (i))
            rows.add (property->name.get() + "=" + property->value.get());
    return rows;
}

void GLProgramTest::SetUp()
{
    shaderInterface.vertexAttributes = { { "position", 0 }, { "normal", 1 }, { "texCoord", 2 } };
    shaderInterface.fragmentOutputs = { { "color", 0 }, { "extra", 1 }, { "depthOut", 2 } };
    GLBufferLayerTest::SetUp();

    // These need the function table, which is there only after the base SetUp.
    properties.vendorName.setValue (table().getVendor());
    properties.renderName.setValue (table().getRenderer());
    properties.renderVersion.setValue (table().getVersion());
    properties.shadingLanguageVersion.setValue (table().getShadingLanguageVersion());

    // Unique to this process and test: shards and other checkouts run the same tests at once.
    shadersFolder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                        .getChildFile ("programs_" + juce::String ((int) getpid()) + "_"
                                       + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));
}

void GLProgramTest::TearDown()
{
    // Releasing goes through the function table, so it has to come before the base TearDown.
    if (native != nullptr)
        for (auto& shader : shaders)
            shader->release (table());

    shaders.clear();
    GLBufferLayerTest::TearDown();
    shadersFolder.deleteRecursively();
}

GLShader& GLProgramTest::compile (GLenum stage, const juce::String& source, const juce::String& shaderName)
{
    auto shader = std::make_unique<GLShader>();
    shader->setSource (source);
    shader->name.setValue (shaderName);
    EXPECT_TRUE (shader->compile (table(), stage)) << shader->getCompileStatus().getMessage();
    shaders.push_back (std::move (shader));
    // The reference survives later calls: a growing vector moves the unique_ptrs, not the shaders
    // they own.
    return *shaders.back();
}

GLProgramDescription GLProgramTest::makeDescription()
{
    GLProgramDescription description;
    // Fixed hashes, not computed from the sources, let a test work out a key or change one at
    // will.
    description.vertexHash = 1;
    description.fragmentHash = 2;
    description.usedAttributes = { "position", "texCoord" };
    description.usedOutputs = { "color", "extra" };
    description.shaders = { &compile (GL_VERTEX_SHADER, plainVertexSource, "plain vertex"),
                            &compile (GL_FRAGMENT_SHADER, plainFragmentSource, "plain fragment") };
    return description;
}

} // namespace graphics::test
