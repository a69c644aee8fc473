#pragma once

#include "Zek/Container/DynamicVariable.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Container/ObjectSelection.h"

namespace zek
{

class DynamicVariableDeclarator;

//==============================================================================
/**
    The dynamic variables of an owner (shader parameters, element referencers). The owner says which
    ones it wants in declareDynamicVariables; updateDynamicVariables rebuilds the list from that while
    the variables that survive keep their values. A selection of the owned pointers among the values
    that hold elements is kept on demand.
*/
class DynamicVariableVector : public OwnedVector<DynamicVariable>
{
public:
    DynamicVariableVector();
    ~DynamicVariableVector() override;

    /** Declares the wanted dynamic variables, in order. */
    virtual void declareDynamicVariables (DynamicVariableDeclarator& declarator) = 0;

    /** Makes the elements exactly the declared dynamic variables (reused ones keep their values). */
    void updateDynamicVariables();
    /** The owned pointers to elements among the values, rebuilt when the vector changed since: a
        value that is such a pointer, else the "player" pointer of the dynamic variable or of its
        value (a playable transport's player). */
    Selection<ObjectOwnedPointer>& getSelection();
    /** The class of the elements the selection keeps pointers to; the layer that defines elements
        installs it with its library. The selection stays empty while none is installed. */
    static Hook<Class* ()> elementClass;
    /** The index of the first element whose getName is name, or -1. */
    int indexOfName (const juce::String& name) const;
    /** The index of the first element whose value declaration has that "identifier", else
        indexOfName of the identifier made friendly. */
    int indexOfIdentifier (const juce::String& identifier) const;

    //==============================================================================
    /** The class registered under the compiled type's name, else OwnedVector(DynamicVariable). */
    Class* computeClass() override;
    juce::String getClassName() const override;
    void onChanged() override                       { needsUpdate = true; }
    /** Brings States written with the value inside an owned pointer to the current form first. */
    bool load (ObjectImporter& importer) override;

private:
    Selection<ObjectOwnedPointer> selection;
    bool needsUpdate = true;

    void rebuildSelection();
};

/** The meta-class "DynamicVariableVector": abstract, base "OwnedVector(DynamicVariable)". */
class DynamicVariableVectorClass : public CppClassOf<DynamicVariableVector, DynamicVariableVectorClass>
{
public:
    DynamicVariableVectorClass() : CppClassOf ({ "OwnedVector(DynamicVariable)", true }) {}
};

} // namespace zek
