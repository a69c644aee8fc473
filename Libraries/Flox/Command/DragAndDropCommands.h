#pragma once

#include "Flox/Command/DragAndDropCommand.h"
#include "Flox/Core/DropHandler.h"
#include "Zek/Core/Library.h"

#include <functional>
#include <memory>
#include <vector>

namespace flox
{

/** Releases the reference its holder has on an object. */
struct ReleaseObjectReference
{
    void operator() (zek::Object* object) const     { object->releaseReference(); }
};

/** Drag-and-drop commands made for one drop, owned by the caller. */
using DragAndDropCommandList = std::vector<std::unique_ptr<DragAndDropCommand, ReleaseObjectReference>>;

//==============================================================================
/**
    The registry of drag-and-drop commands: one instance of every concrete class that inherits from
    "DragAndDropCommand", in the order the classes were declared. One process-wide registry, made
    under a lock on first use; the command library hands it to the class registry (which then owns
    it) and installs it as the core's drop handler, whose requests it answers with the toolkit's
    current modifier flags.

    Message thread only, but for getInstance.
*/
class DragAndDropCommands : public zek::AutoDeclaredSingletons, public DropHandler
{
public:
    DragAndDropCommands();
    ~DragAndDropCommands() override;

    /** The registry, made on first use; null only for a request made while it is being made. */
    static DragAndDropCommands* getInstance();
    static DragAndDropCommands* getInstanceWithoutCreating() noexcept;
    /** Hands the registry made by getInstance to a new owner; null when another owner has it. */
    static std::unique_ptr<DragAndDropCommands> takeOwnership();

    /** True as soon as one registered command applies. */
    bool canDrop (zek::ObjectSelection& selection, int modifierFlags, zek::Object* target,
                  zek::Object* precedingObject, Widget* targetWidget);
    /** A new command of each applicable registered class, initialized with the drop, less those
        whose class another one's "overrides" names. */
    DragAndDropCommandList createApplicableCommands (zek::ObjectSelection& selection, int modifierFlags, zek::Object* target,
                                                     zek::Object* precedingObject, Widget* targetWidget);

    bool canDrop (const DropRequest& request) override;
    /** performDrop with the request's values; true when some command applied. */
    bool performDrop (const DropRequest& request) override;

    /** Shows the popup of several applicable commands and answers the picked item's identifier (0:
        none). Tests replace it; by default the menu is shown modally at the mouse. */
    static inline std::function<int (juce::PopupMenu& menu)> showChoiceMenu;
};

/**
    Performs a drop: the applicable commands of the registry, less the secret ones unless Ctrl and Alt
    are both in the flags; one runs at once, several are offered in a popup (secret ones in orange)
    and the picked one runs. Then the drop widget, when it is still there, takes the keyboard focus.
    True when some command was offered.
*/
bool performDrop (DragAndDropCommands& registry, zek::ObjectSelection& selection, int modifierFlags, zek::Object* target,
                  zek::Object* precedingObject, Widget* targetWidget);

} // namespace flox
