#pragma once

#include "PalvoSDK/Layer/Geometry/GeometryLayerUser.h"
#include "PalvoSDK/Tool/Bank.h"
#include "Zek/Container/ObjectOwnedVector.h"

namespace palvo
{

//==============================================================================
/** The tool that holds the materials of a 3D scene, among the tools of a group of 3D layers: its
    `materials` are geometry layer users (renderers, groups and references of them), kept to be
    reused. Friendly name "Materials". */
class MaterialBank : public Bank
{
public:
    MaterialBank();

    zek::OwnedVector<GeometryLayerUser> materials;

    zek::ObjectOwnedVector& getEntries() override   { return materials; }

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "MaterialBank": base "Bank", friendlyName "Materials"; materials
    (OwnedVector(GeometryLayerUser), parametersSection). */
class MaterialBankClass : public zek::CppClassOf<MaterialBank, MaterialBankClass>
{ public: MaterialBankClass(); };

} // namespace palvo
