#pragma once

#include "PalvoSDK/Project/Pipeline/Channel3d.h"
#include "Zek/Standard/HierarchicalSelection.h"

namespace palvo
{

//==============================================================================
/** A selection of 3D channels in the tree pipeline, its channels, their sub-channels: the
    pipeline is that of the target of the object helper the selection lies under, else the
    selection's own. Rendering and user-interface threads, one at a time. */
class Channel3dSelection : public zek::TypedHierarchicalSelection<Channel3d>
{
public:
    Channel3dSelection();
    ~Channel3dSelection() override;

    /** The pipeline of the selection (see the class), or null. */
    zek::Object* getRoot() override;
    /** A pipeline's channels, a 3D channel's sub-channels; the selection's default for anything else. */
    void getChildren (zek::Object& object, std::vector<zek::Object*>& children) override;
    /** 3D channels, of whatever class deriving from Channel3d. */
    bool isSelectableItem (zek::Object& object) override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "Channel3dSelection": base "HierarchicalSelection(Channel3d)". */
class Channel3dSelectionClass : public zek::CppClassOf<Channel3dSelection, Channel3dSelectionClass>
{ public: Channel3dSelectionClass(); };

} // namespace palvo
