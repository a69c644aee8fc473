#pragma once

#include "PalvoSDK/Tool/Animation/Animation.h"
#include "PalvoSDK/Tool/Bank.h"

namespace palvo
{

//==============================================================================
/**
    The tool that holds an element's animations (cues, footage cues, timelines) in `animations`,
    owned and in list order; they load, activate and unload with the element that holds the bank.

    A new animation bank goes on the nearest composition, group layer, 3D group, scene or document
    content element (belongsToDocumentRoot is false). Adding, removing or moving an animation
    unfreezes every frozen timeline in the list, outside the undo history.

    Older documents kept an element's standalone player in its animation bank; loading such a list
    moves the player into the playable transport (variable "transport") of the annotated element
    that holds the bank, warning into the current execution context when there is no such transport
    ("Could not find the target of a standalone player (<owner> doesn't need one), it will be
    removed") or when a player was already moved ("Multiple standalone players for <owner> used the
    first one loaded"); the other entries load in their order.
*/
class AnimationBank : public Bank
{
public:
    AnimationBank();
    ~AnimationBank() override;

    zek::OwnedVector<Animation> animations;

    /** `animations`. */
    zek::ObjectOwnedVector& getEntries() override   { return animations; }
    /** False: a new animation bank belongs to the content it animates, not to the document root. */
    bool belongsToDocumentRoot() const override     { return false; }

    /** "animations" of older documents: the standalone players move out (see above); other names as
        the bank. */
    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;
    /** A change of the list itself unfreezes its frozen timelines; then the bank's handling. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** Salmon, as every animation: red 255, green 154, blue 124. */
    juce::Colour getDisplayColour() const override;
    /** The intensity variable of the nearest element above the bank, or null. */
    zek::Object* getIntensityVariable() const override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "AnimationBank": base "Bank", `friendlyName` "Animations"; animations
    (OwnedVector(Animation), `parametersSection`). */
class AnimationBankClass : public zek::CppClassOf<AnimationBank, AnimationBankClass>
{ public: AnimationBankClass(); };

} // namespace palvo
