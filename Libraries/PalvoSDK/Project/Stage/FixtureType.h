#pragma once

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Project/Pipeline/ContentArea.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Atomic/Trigger.h"
#include "Zek/Container/ObjectSelection.h"

namespace palvo
{

//==============================================================================
/**
    The kind of a lighting fixture, supplied by extensions that register its subclasses: the number
    of DMX channels a fixture of the type occupies (`dmxFootprint`, set by the type's own code and
    read-only in the editors), and the content areas it samples, which the pipeline renders when
    fixture data is sent over DMX. Its three triggers (untriggered when new) are the concrete type's
    to use. Abstract. Rendering thread, except editing.
*/
class FixtureType : public Element
{
public:
    FixtureType();
    ~FixtureType() override;

    zek::PositiveInteger dmxFootprint;

    zek::Trigger firstTrigger, secondTrigger, thirdTrigger;

    /** Adds every content area whose image the type samples. */
    virtual void collectContentAreas (zek::Selection<ContentArea>& areas) = 0;

    /** The first area collectContentAreas gives, or null. */
    ContentArea* getFirstContentArea();
    /** Whether collectContentAreas gives area. */
    bool usesContentArea (ContentArea& area);

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "FixtureType": abstract, base "Element"; dmxFootprint (PositiveInteger, read-only). */
class FixtureTypeClass : public zek::CppClassOf<FixtureType, FixtureTypeClass>
{ public: FixtureTypeClass(); };

} // namespace palvo
