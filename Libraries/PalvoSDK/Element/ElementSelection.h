#pragma once

#include "PalvoSDK/Element/Element.h"
#include "Zek/Container/ObjectSelection.h"

namespace palvo
{

//==============================================================================
/** A selection of elements; an item is labelled with its short path while fewer than two are held. */
class ElementSelection : public zek::Selection<Element>
{
public:
    juce::String getClassName() const override      { return "ElementSelection"; }
    zek::Class* computeClass() override;
    juce::String getItemLabel (int index) const;
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "ElementSelection" (base "Selection(Element)"). */
class ElementSelectionClass : public zek::CppClassOf<ElementSelection, ElementSelectionClass>
{ public: ElementSelectionClass(); };

} // namespace palvo
