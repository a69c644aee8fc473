#pragma once

#include "PalvoSDK/Layer/TextureGenerator.h"
#include "Zek/Container/ObjectOption.h"
#include "Zek/Standard/ColorWithAlpha.h"

namespace palvo
{

//==============================================================================
/**
    The texture generator of a video output's test pattern. Its parts are options, each off until
    switched on, whose value is the colour it is drawn in: `resolutionText` (the output's resolution
    written across the picture), `horizontalBar` and `verticalBar` (bars that sweep the picture).
    As far as it is built here it declares its parts, draws nothing of its own and its canvas is not
    set.
*/
class TestPatternTextureGenerator : public TextureGenerator
{
public:
    TestPatternTextureGenerator();

    zek::Option<zek::ColorWithAlpha> resolutionText;
    zek::Option<zek::ColorWithAlpha> horizontalBar;
    zek::Option<zek::ColorWithAlpha> verticalBar;

    glm::vec2 getSize() const override                              { return {}; }
    glm::vec2 getResolution() const override                        { return {}; }
    bool produceTexture (TextureGenerationResult&) override         { return false; }

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/** The meta-class "TestPatternTextureGenerator": base "TextureGenerator", the three options. */
class TestPatternTextureGeneratorClass : public zek::CppClassOf<TestPatternTextureGenerator, TestPatternTextureGeneratorClass>
{ public: TestPatternTextureGeneratorClass(); };

} // namespace palvo
