#pragma once

#include "PalvoSDK/Element/ElementBaker.h"

namespace palvo
{

//==============================================================================
/** The element baker a composition owns: all its behaviour is the element baker's (bake file,
    `useProxy`, the local space whose root plays the baked file). Abstract: the kinds that encode
    video make the task and the proxy. */
class CompoBaker : public ElementBaker
{
public:
    CompoBaker();
    ~CompoBaker() override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "CompoBaker": abstract, base "ElementBaker". */
class CompoBakerClass : public zek::CppClassOf<CompoBaker, CompoBakerClass>
{ public: CompoBakerClass(); };

} // namespace palvo
