#include "Zek/Network/MirroredTransaction.h"

namespace zek
{

MirroredTransactionClass::MirroredTransactionClass()
    : CppClassOf ({ "Transaction", true })
{
}

CreateObjectMirroredTransactionClass::CreateObjectMirroredTransactionClass()
    : CppClassOf ({ "MirroredTransaction", false })
{
}

UpdateObjectMirroredTransactionClass::UpdateObjectMirroredTransactionClass()
    : CppClassOf ({ "MirroredTransaction", false })
{
}

DestroyObjectMirroredTransactionClass::DestroyObjectMirroredTransactionClass()
    : CppClassOf ({ "MirroredTransaction", false })
{
}

} // namespace zek
