#pragma once

#include "PalvoSDK/Layer/Geometry/GeometryLayerUser.h"
#include "PalvoSDK/Tool/Bank.h"
#include "Zek/Container/ObjectOwnedVector.h"

#include <vector>

namespace palvo
{

//==============================================================================
/** The tool that holds the materials of a 3D scene, among the tools of a group of 3D layers: its
    `materials` are geometry layer users (renderers, groups and references of them), kept to be
    reused. Friendly name "Materials", display colour (240, 100, 20). */
class MaterialBank : public Bank
{
public:
    MaterialBank();

    zek::OwnedVector<GeometryLayerUser> materials;

    zek::ObjectOwnedVector& getEntries() override   { return materials; }
    juce::Colour getDisplayColour() const override;

    static zek::Class* getStaticClass() noexcept;
};

/** Appends to banks every active material bank among the tools of element and of each annotated
    element above it: the nearest element's first, in tool order within one element. */
void collectMaterialBanks (Element& element, std::vector<MaterialBank*>& banks);

/** The meta-class "MaterialBank": base "Bank", friendlyName "Materials"; materials
    (OwnedVector(GeometryLayerUser), parametersSection). */
class MaterialBankClass : public zek::CppClassOf<MaterialBank, MaterialBankClass>
{ public: MaterialBankClass(); };

} // namespace palvo
