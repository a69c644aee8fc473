#include "PalvoSDK/Engine/Device/ADSREnvelope.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

ADSREnvelope::ADSREnvelope()
    : attack (0.1), decay (0.2), sustainLevel (0.8), release (0.3)
{
    for (auto* variable : std::initializer_list<zek::Object*> { &attack, &decay, &sustainLevel, &release })
        variable->setParent (this);
}

PALVO_DEFINE_STATIC_CLASS (ADSREnvelope)

ADSREnvelopeClass::ADSREnvelopeClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (ADSREnvelope, attack, "Seconds", false, { { "default", "0.05" } }),
                      ZEK_VARIABLE (ADSREnvelope, decay, "Seconds", false, { { "default", "0.2" } }),
                      ZEK_VARIABLE (ADSREnvelope, sustainLevel, "PositiveReal", false, { { "default", "0.6" }, { "maximum", "1.0" } }),
                      ZEK_VARIABLE (ADSREnvelope, release, "Seconds", false, { { "default", "0.3" } }) } })
{
}

} // namespace palvo
