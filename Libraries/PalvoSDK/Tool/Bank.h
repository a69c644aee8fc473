#pragma once

#include "PalvoSDK/Element/Tool.h"

namespace palvo
{

//==============================================================================
/** The base of the tools that hold a list of entries (animations, links, parameters). Abstract,
    left out of presets; each bank answers `getEntries` with its list. */
class Bank : public Tool
{
public:
    Bank();
    ~Bank() override;

    /** The list this bank holds. */
    virtual zek::ObjectOwnedVector& getEntries() = 0;
    /** Whether the entries take part in the bank's behaviour: true here. */
    virtual bool hasEntries() const                 { return true; }

    /** Stored variables go to the element's loader. */
    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "Bank" (base "Tool", abstract, `canHavePresets` false). */
class BankClass : public zek::CppClassOf<Bank, BankClass>
{ public: BankClass(); };

} // namespace palvo
