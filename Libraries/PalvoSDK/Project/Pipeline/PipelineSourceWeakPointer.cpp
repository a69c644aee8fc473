#include "PalvoSDK/Project/Pipeline/PipelineSourceWeakPointer.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

zek::Class* PipelineSourceWeakPointer::computeClass()
{
    if (auto* cls = PipelineSourceWeakPointerClass::getInstance())
        return cls;

    return zek::WeakPointer<Element>::computeClass();
}

PALVO_DEFINE_STATIC_CLASS (PipelineSourceWeakPointer)

PipelineSourceWeakPointerClass::PipelineSourceWeakPointerClass()
    : CppClassOf ({ "WeakPointer(Element)", false, { { "textWhenEmpty", "\"< Not connected >\"" } } })
{
}

} // namespace palvo
