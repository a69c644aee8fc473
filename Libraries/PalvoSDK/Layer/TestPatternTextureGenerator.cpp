/*
 * Connects the three optional colours of the test pattern to their generator and registers them
 * with the class system under their names.
 */
#include "PalvoSDK/Layer/TestPatternTextureGenerator.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

TestPatternTextureGenerator::TestPatternTextureGenerator()
{
    // Each option gets the generator as its parent; a further option needs an entry in this list
    // as well as in the class description below.
    for (auto* variable : std::initializer_list<zek::Object*> { &resolutionText, &horizontalBar, &verticalBar })
        variable->setParent (this);
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (TestPatternTextureGenerator)

TestPatternTextureGeneratorClass::TestPatternTextureGeneratorClass()
    : CppClassOf ({ "TextureGenerator", false, {},
                    { ZEK_VARIABLE (TestPatternTextureGenerator, resolutionText, "Option(ColorWithAlpha)", false),
                      ZEK_VARIABLE (TestPatternTextureGenerator, horizontalBar, "Option(ColorWithAlpha)", false),
                      ZEK_VARIABLE (TestPatternTextureGenerator, verticalBar, "Option(ColorWithAlpha)", false) } })
{
}

} // namespace palvo
