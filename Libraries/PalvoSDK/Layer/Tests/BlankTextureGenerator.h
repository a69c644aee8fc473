#pragma once

// A texture generator for tests that need one only as an element (a document's content, the
// owner of a transport or a file reference): it makes nothing and its canvas is not set.

#include "PalvoSDK/Layer/TextureGenerator.h"

namespace palvo::test
{

/** A texture generator that produces no texture and answers a canvas of nothing. */
class BlankTextureGenerator : public TextureGenerator
{
public:
    glm::vec2 getSize() const override                              { return {}; }
    glm::vec2 getResolution() const override                        { return {}; }
    bool produceTexture (TextureGenerationResult&) override         { return false; }
};

} // namespace palvo::test
