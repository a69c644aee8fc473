/*
 * Holds materials as a tool, and gathers the active banks an element can reach by climbing its
 * parents.
 */
#include "PalvoSDK/Layer/MaterialBank.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

MaterialBank::MaterialBank()
{
    materials.setParent (this);
}

juce::Colour MaterialBank::getDisplayColour() const
{
    return juce::Colour (240, 100, 20);
}

// Parents that are no AnnotatedElement are passed over without ending the climb. The vector is not
// cleared, so entries already in it stay in front, and the pointers stay owned by the tools lists.
void collectMaterialBanks (Element& element, std::vector<MaterialBank*>& banks)
{
    for (auto* holder = &element; holder != nullptr; holder = holder->getParentElement())
        if (auto* annotated = dynamic_cast<AnnotatedElement*> (holder))
            for (int i = 0; i < annotated->tools.getNumElements(); ++i)
                if (auto* bank = dynamic_cast<MaterialBank*> (annotated->tools.getElement (i));
                    bank != nullptr && bank->activation.getValue() == zek::ActivationState::active)
                    banks.push_back (bank);
}

PALVO_DEFINE_STATIC_CLASS (MaterialBank)

MaterialBankClass::MaterialBankClass()
    : CppClassOf ({ "Bank", false, { { "friendlyName", "\"Materials\"" } },
                    { ZEK_VARIABLE (MaterialBank, materials, "OwnedVector(GeometryLayerUser)", false, { { "parametersSection", "true" } }) } })
{
}

} // namespace palvo
