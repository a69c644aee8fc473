#pragma once

#include "PalvoSDK/Tool/Function/Function.h"
#include "Zek/Container/ObjectSelection.h"

namespace palvo
{

//==============================================================================
/** A selection of functions (class "FunctionSelection", base "Selection(Function)"). */
class FunctionSelection : public zek::Selection<Function>
{
public:
    juce::String getClassName() const override      { return "FunctionSelection"; }
    zek::Class* computeClass() override;

    /** The input class every selected function shares; null when the selection is empty or two
        selected functions have different input classes. */
    zek::Class* getCommonInputClass() const;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "FunctionSelection" (base "Selection(Function)"). */
class FunctionSelectionClass : public zek::CppClassOf<FunctionSelection, FunctionSelectionClass>
{
public:
    FunctionSelectionClass();
};

} // namespace palvo
