/*
 * Gives a selection of several functions its class and works out the single input class they agree
 * on.
 */
#include "PalvoSDK/Tool/Function/FunctionSelection.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

zek::Class* FunctionSelection::computeClass()
{
    if (auto* cls = FunctionSelectionClass::getInstance())
        return cls;

    return zek::getTemplateClass ("Selection", Function::getStaticClass());
}

zek::Class* FunctionSelection::getCommonInputClass() const
{
    zek::Class* common = nullptr;

    for (int i = 0; i < getNumSelected(); ++i)
    {
        auto* function = get (i);
        auto* input = function != nullptr ? function->getInputClass() : nullptr;

        // The first function only sets the value to compare with. A missing input class counts as
        // a value too, so null followed by a class gives null.
        if (i > 0 && input != common)
            return nullptr;

        common = input;
    }

    return common;
}

PALVO_DEFINE_STATIC_CLASS (FunctionSelection)

FunctionSelectionClass::FunctionSelectionClass() : CppClassOf ({ "Selection(Function)" }) {}

} // namespace palvo
