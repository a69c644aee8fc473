#include "PalvoSDK/Tool/Bank.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

Bank::Bank() = default;
Bank::~Bank() = default;

bool Bank::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    // Older documents stored how the bank was edited; nothing reads it any more.
    if (name == "editionMode")
        return true;

    return Tool::loadVariable (importer, name);
}

PALVO_DEFINE_STATIC_CLASS (Bank)

BankClass::BankClass() : CppClassOf ({ "Tool", true, { { "canHavePresets", "false" } }, {} }) {}

} // namespace palvo
