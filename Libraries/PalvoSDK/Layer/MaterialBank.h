#pragma once

#include "PalvoSDK/Tool/Bank.h"
#include "Zek/Container/ObjectOwnedVector.h"

namespace palvo
{

//==============================================================================
/** The tool that holds the materials of a 3D scene (`materials`), among the tools of a group of 3D
    layers. Any element until the material module brings the materials' own class. */
class MaterialBank : public Bank
{
public:
    MaterialBank();

    zek::OwnedVector<Element> materials;

    zek::ObjectOwnedVector& getEntries() override   { return materials; }

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "MaterialBank": base "Bank"; materials (OwnedVector(Element)). */
class MaterialBankClass : public zek::CppClassOf<MaterialBank, MaterialBankClass>
{ public: MaterialBankClass(); };

} // namespace palvo
