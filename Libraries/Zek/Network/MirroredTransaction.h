#pragma once

#include "Zek/Network/Transaction.h"

namespace zek
{

//==============================================================================
/**
    The transactions that replay, on a mirror, what happened to one object of the mirrored space:
    its creation, an update of its State, or its destruction. The three kinds are small and only
    make sense together, so they share this header. None declares a variable of its own: their
    variables are name and performTime.
*/
class MirroredTransaction : public Transaction
{
public:
    MirroredTransaction() = default;
};

/** Creates an object on the mirror. */
class CreateObjectMirroredTransaction : public MirroredTransaction
{
public:
    CreateObjectMirroredTransaction() = default;
};

/** Updates an object of the mirror from its new State. */
class UpdateObjectMirroredTransaction : public MirroredTransaction
{
public:
    UpdateObjectMirroredTransaction() = default;
};

/** Destroys an object of the mirror. */
class DestroyObjectMirroredTransaction : public MirroredTransaction
{
public:
    DestroyObjectMirroredTransaction() = default;
};

//==============================================================================
/** The meta-class "MirroredTransaction": abstract. */
class MirroredTransactionClass : public CppClassOf<MirroredTransaction, MirroredTransactionClass>
{
public:
    MirroredTransactionClass();
};

/** The meta-class "CreateObjectMirroredTransaction". */
class CreateObjectMirroredTransactionClass : public CppClassOf<CreateObjectMirroredTransaction, CreateObjectMirroredTransactionClass>
{
public:
    CreateObjectMirroredTransactionClass();
};

/** The meta-class "UpdateObjectMirroredTransaction". */
class UpdateObjectMirroredTransactionClass : public CppClassOf<UpdateObjectMirroredTransaction, UpdateObjectMirroredTransactionClass>
{
public:
    UpdateObjectMirroredTransactionClass();
};

/** The meta-class "DestroyObjectMirroredTransaction". */
class DestroyObjectMirroredTransactionClass : public CppClassOf<DestroyObjectMirroredTransaction, DestroyObjectMirroredTransactionClass>
{
public:
    DestroyObjectMirroredTransactionClass();
};

} // namespace zek
