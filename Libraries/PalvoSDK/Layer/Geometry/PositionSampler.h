#pragma once

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/GeneratedLibraryUnit.h"

namespace palvo
{

//==============================================================================
/** What picks a point of a geometry for a seed, to emit particles from it ("PositionSampler.pglsl":
    `sampleVertex`). Abstract and without variables: the samplers come with other libraries. */
class PositionSampler : public AnnotatedElement
{
public:
    PositionSampler();
    ~PositionSampler() override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "PositionSampler": abstract, base "AnnotatedElement", the interface snippet. */
class PositionSamplerClass : public ShaderClassOf<PositionSampler, PositionSamplerClass>
{ public: PositionSamplerClass(); };

} // namespace palvo
