#pragma once

#include "PalvoSDK/Element/ElementPreset.h"
#include "PalvoSDK/Type/Canvas.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Network/SuccessStatus.h"

namespace palvo
{

class Tool;

//==============================================================================
/**
    A node of an engine document. Its ten shared variables: `loading` and `activation`
    (ActivationState, advanced), `label`, `colorLabel`, `solo`, `editable` (ActivationState),
    `preset` (its preset selector), and the read-only `status`, `frameProfileTime` and
    `frameProfileRendered`. Abstract. Loading, activation and the frame cycle are the element's
    own work; this form holds its variables. Used on the rendering service's thread only.
*/
class Element : public zek::Object,
                public ElementMarker
{
public:
    Element();

    zek::ActivationState loading;
    zek::ActivationState activation;
    zek::StringObject label;
    zek::Color colorLabel;
    zek::Boolean solo;
    zek::ActivationState editable;
    ElementPresetSelector preset;
    zek::SuccessStatus status;
    zek::PositiveReal frameProfileTime;
    zek::Boolean frameProfileRendered;

    static zek::Class* getStaticClass() noexcept;
};

/** An element that carries tools (`tools`, left out of presets). Abstract. */
class AnnotatedElement : public Element
{
public:
    AnnotatedElement();

    zek::OwnedVector<Tool> tools;

    static zek::Class* getStaticClass() noexcept;
};

/** A selection of elements. */
class ElementSelection : public zek::Selection<Element>
{
public:
    juce::String getClassName() const override      { return "ElementSelection"; }
    zek::Class* computeClass() override;
    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/** The meta-class "Element". */
class ElementClass : public zek::CppClassOf<Element, ElementClass>
{ public: ElementClass(); };
/** The meta-class "AnnotatedElement". */
class AnnotatedElementClass : public zek::CppClassOf<AnnotatedElement, AnnotatedElementClass>
{ public: AnnotatedElementClass(); };
/** The meta-class "ElementSelection". */
class ElementSelectionClass : public zek::CppClassOf<ElementSelection, ElementSelectionClass>
{ public: ElementSelectionClass(); };

} // namespace palvo
