// The colour shaders' snippets drawn on Mesa's llvmpipe (EGL surfaceless): a probe builds the
// attributes of a fragment with a vertex colour and asks a colour shader for its colour, written
// into a float target and read back.

#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "PalvoSDK/Graphics/ColorAttributesFragmentColorShader.h"
#include "PalvoSDK/Graphics/Tests/ColorShaderProbeFixture.h"
#include "PalvoSDK/Graphics/Texture/UniformTexture.h"
#include "PalvoSDK/Graphics/TextureFragmentColorShader.h"
#include "PalvoSDK/Graphics/UniformColorizer.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"

#include <glm/glm.hpp>

#include <array>
#include <optional>

namespace palvo
{
namespace
{

//==============================================================================
/** The probe's fixture, asking a colour shader for the colour of a fragment of a vertex colour. */
class PalvoSDKColorShaderGpuTest : public test::ColorShaderProbeTest
{
protected:
    /** The colour shader's answer for a fragment of vertex colour colour. */
    std::optional<glm::vec4> draw (FragmentColorShader& shader, glm::vec4 colour)
    {
        const auto pixels = drawWithProbe (shader, 2, 2, colour);

        if (! pixels.has_value())
            return std::nullopt;

        const auto& first = pixels->front();
        return glm::vec4 (first[0], first[1], first[2], first[3]);
    }

    static void expectColour (const std::optional<glm::vec4>& drawn, glm::vec4 expected)
    {
        ASSERT_TRUE (drawn.has_value());
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR ((*drawn)[i], expected[i], 1.0e-6f) << "component " << i;
    }
};

//==============================================================================
TEST_F (PalvoSDKColorShaderGpuTest, AUniformColorizerGivesItsColourAndTheColourAttributesShaderTheVertexColour)
{
    const glm::vec4 vertexColour (0.1f, 0.3f, 0.5f, 0.7f);

    UniformColorizer uniform;
    uniform.color.setRGBA (0.2, 0.4, 0.6, 0.8);
    expectColour (draw (uniform, vertexColour), { 0.2f, 0.4f, 0.6f, 0.8f });

    // Straight alpha, whatever the vertex colour: a transparent colour keeps its components.
    uniform.color.setRGBA (1.0, 0.5, 0.25, 0.0);
    expectColour (draw (uniform, vertexColour), { 1.0f, 0.5f, 0.25f, 0.0f });

    ColorAttributesFragmentColorShader vertexColours;
    expectColour (draw (vertexColours, vertexColour), vertexColour);
    expectColour (draw (vertexColours, { 0.9f, 0.0f, 0.4f, 1.0f }), { 0.9f, 0.0f, 0.4f, 1.0f });
}

TEST_F (PalvoSDKColorShaderGpuTest, ATextureColourShaderGivesItsTexturesColourWithItsOpacityOnAlpha)
{
    UniformTexture texture (0.2, 0.4, 0.6, 0.8);
    TextureFragmentColorShader shader;
    shader.texture.set (&texture, false);

    // The texture's colour whatever the vertex colour; the opacity scales alpha only.
    shader.opacity.setValue (1.0);
    expectColour (draw (shader, { 0.9f, 0.9f, 0.9f, 0.1f }), { 0.2f, 0.4f, 0.6f, 0.8f });
    shader.opacity.setValue (0.5);
    expectColour (draw (shader, { 0.9f, 0.9f, 0.9f, 0.1f }), { 0.2f, 0.4f, 0.6f, 0.4f });
}

} // namespace
} // namespace palvo
