#pragma once

#include "Zek/Pointer/ObjectSpace.h"

namespace palvo
{

class Element;

/**
    A private object space named "data" whose root is an element tree kept outside the documents
    (previews, screenshots, referencers' copies, bakers' proxies). Identifiers it does not hold are
    looked for in its fallback space, so that weak pointers into the data tree resolve. Its owner is
    its parent. The root is attached to the engine but never registered for the engine's per-frame
    pass: its owner updates it with the frame information of its choice. Used on the rendering
    service's thread only.
*/
class LocalElementObjectSpace : public zek::ObjectSpace
{
public:
    LocalElementObjectSpace() : zek::ObjectSpace ("data") {}
    /** Clears the space, without detaching the root from the engine. */
    ~LocalElementObjectSpace() override;

    juce::String getName() const override           { return getSpaceName(); }

    /** Whether to start the root element active or leave it off until its owner switches it on. */
    enum class Activation { active, inactive };

    /** Makes root the root of the space. The fallback space becomes dataSpace when given, else the
        space named "data" found from the owner (never this one) when there is one; with neither, the
        earlier fallback stays. An element root has its activation set as asked, then is attached to
        the engine found for the space (without registration; none: it attaches itself on its first
        update). */
    void setRootElement (zek::Object* root, zek::ObjectSpace* dataSpace, Activation activation = Activation::active);
    /** Detaches an element root from the engine, then releases the root and forgets the fallback
        space. On an empty space only the latter. */
    void clearLocalSpace();

    /** The root when it is an element, else null. */
    Element* getRootElement() const noexcept;
    bool hasRootElement() const noexcept            { return getRoot() != nullptr; }

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "LocalElementObjectSpace" (base "ObjectSpace", nothing of its own). */
class LocalElementObjectSpaceClass : public zek::CppClassOf<LocalElementObjectSpace, LocalElementObjectSpaceClass>
{ public: LocalElementObjectSpaceClass(); };

} // namespace palvo
