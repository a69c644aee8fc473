#include "Zek/Network/History.h"

namespace zek
{

History::History()
{
    messageProcessor.setParent (this);
    transactions.setParent (this);
    position.setParent (this);
}

HistoryClass::HistoryClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (History, messageProcessor, "WeakPointer(MessageProcessor)", false),
                      ZEK_VARIABLE (History, transactions, "OwnedVector(Transaction)", false),
                      ZEK_VARIABLE (History, position, "PositiveInteger", false) } })
{
}

} // namespace zek
