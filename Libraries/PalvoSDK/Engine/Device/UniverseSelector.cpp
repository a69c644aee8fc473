#include "PalvoSDK/Engine/Device/UniverseSelector.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

PALVO_DEFINE_STATIC_CLASS (UniverseSelector)

UniverseSelectorClass::UniverseSelectorClass()
    : CppClassOf ({ "PositiveInteger", false,
                    { { "maximum", "65535" },
                      { "allowedCharacters", "\"()+-*/0123456789[Network] \"" },
                      { "numAllowedCharacters", "17" } },
                    {} })
{
}

} // namespace palvo
