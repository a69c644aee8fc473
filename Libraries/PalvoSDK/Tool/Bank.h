#pragma once

#include "PalvoSDK/Element/Tool.h"

namespace palvo
{

//==============================================================================
/** The base of the tools that hold a list of entries of one kind: the parameter, link, animation and
    material banks. Abstract, left out of presets. A new bank is placed by createTool (ToolLookup.h)
    where belongsToDocumentRoot says. Message thread or rendering service, as every element. */
class Bank : public Tool
{
public:
    Bank();
    ~Bank() override;

    /** The list this bank holds (the parameters, links, animations or materials), owned by the bank. */
    virtual zek::ObjectOwnedVector& getEntries() = 0;
    /** Where a new bank of this class goes: true (here) on the document's root element, false on
        the nearest composition, group layer, 3D group, scene or document content element. */
    virtual bool belongsToDocumentRoot() const      { return true; }

    /** A stored "editionMode" of older documents is skipped: the load succeeds and reads nothing.
        Other names go to the element's loader. The derived banks call this for the names they do not
        handle themselves. */
    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "Bank" (base "Tool", abstract, `canHavePresets` false). */
class BankClass : public zek::CppClassOf<Bank, BankClass>
{ public: BankClass(); };

} // namespace palvo
