#pragma once

#include "Zek/Core/Class.h"

namespace palvo
{

//==============================================================================
/** The identity of a locator, as the concrete locator kinds define it: a locator's identifier names
    it. Abstract, no variables; the kinds come from the detection extensions. */
class LocatorIdentifier : public zek::Object
{
public:
    LocatorIdentifier();
    ~LocatorIdentifier() override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "LocatorIdentifier": abstract, base "Object". */
class LocatorIdentifierClass : public zek::CppClassOf<LocatorIdentifier, LocatorIdentifierClass>
{ public: LocatorIdentifierClass(); };

} // namespace palvo
