#pragma once

#include "PalvoSDK/Element/Element.h"

namespace palvo
{

//==============================================================================
/** The kind of a lighting fixture of the stage. Abstract: the fixture extensions bring the kinds. */
class FixtureType : public Element
{
public:
    FixtureType();
    ~FixtureType() override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "FixtureType": abstract, base "Element". */
class FixtureTypeClass : public zek::CppClassOf<FixtureType, FixtureTypeClass>
{ public: FixtureTypeClass(); };

} // namespace palvo
