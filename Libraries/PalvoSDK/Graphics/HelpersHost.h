#pragma once

#include "PalvoSDK/Graphics/HelperRecord.h"
#include "Zek/Core/View.h"

#include <vector>

namespace palvo
{

class Camera;

//==============================================================================
/**
    Something into which interactive helpers are recorded while a pass draws, and which can apply
    the matrices they were recorded under: every graphics renderer, and the textures that carry the
    helpers of what was drawn into them. Every operation does nothing here; renderers and textures
    give them their meaning. Rendering thread.
*/
class HelpersHost
{
public:
    //==============================================================================
    /**
        The recorded helpers, in the order they were drawn. It observes the element of every record:
        when an element is deleted or leaves its object space, its records go and the others keep
        their order. Not copyable (it is a view); appendFrom copies another vector's records.
    */
    class HelpersVector : public zek::View
    {
    public:
        HelpersVector() = default;
        ~HelpersVector() override = default;

        /** Appends a record and observes its element. */
        void add (const HelperRecord& record);
        /** Appends copies of every record of other, in order (nothing when other is this vector). */
        void appendFrom (const HelpersVector& other);
        /** Forgets every record and observes nothing. */
        void clear();

        bool empty() const noexcept                                 { return records.empty(); }
        size_t size() const noexcept                                { return records.size(); }
        const HelperRecord& operator[] (size_t index) const         { return records[index]; }
        HelperRecord& operator[] (size_t index)                     { return records[index]; }
        const HelperRecord& front() const                           { return records.front(); }
        const HelperRecord& back() const                            { return records.back(); }
        HelperRecord& back()                                        { return records.back(); }
        std::vector<HelperRecord>::const_iterator begin() const     { return records.begin(); }
        std::vector<HelperRecord>::const_iterator end() const       { return records.end(); }

        void objectDeleted (zek::Object& object) override;
        void objectDetached (zek::Object& object) override;

    private:
        std::vector<HelperRecord> records;

        void removeRecordsOf (zek::Object& object);
    };

    virtual ~HelpersHost() = default;

    /** Sets the projection and view matrices and the camera drawn through (may be null). */
    virtual void setCamera (const glm::mat4& /*projection*/, const glm::mat4& /*view*/, Camera* /*camera*/) {}
    /** Following draws go through projection and view. */
    virtual void enterCamera() {}
    /** Following draws no longer go through projection and view. */
    virtual void leaveCamera() {}
    /** Pushes (current model matrix) × matrix. */
    virtual void pushModelMatrix (const glm::mat4& /*matrix*/) {}
    /** Pops what the last pushModelMatrix pushed. */
    virtual void popModelMatrix() {}
    /** Pushes (current window matrix) × matrix. */
    virtual void pushWindowMatrix (const glm::mat4& /*matrix*/) {}
    /** Pops what the last pushWindowMatrix pushed. */
    virtual void popWindowMatrix() {}
    /** Re-enters a recorded state: pushWindowMatrix (window), setCamera (projection, view, no
        camera), the model matrix pushed as it is (no product), then enterCamera when the state was
        inside the camera. Balanced by leaveHelperState. */
    virtual void enterHelperState (const HelperState& /*state*/) {}
    /** Undoes enterHelperState: leaveCamera when inside, pops the model and the window matrix. The
        projection and view are not restored and the camera stays null. */
    virtual void leaveHelperState (const HelperState& /*state*/) {}
    /** Records element as a helper under the current state, when helpers are being recorded. */
    virtual void addHelper (Element& element) = 0;
    /** Appends other's records re-based on the current state, when helpers are being recorded; a
        null other appends nothing. */
    virtual void addHelpersOf (HelpersHost* other) = 0;
    /** Forgets every record (a renderer also sets its depth-offset count back to 0). */
    virtual void clearHelpers() = 0;
    /** The records. */
    virtual const HelpersVector& getHelpers() const = 0;
};

using HelpersVector = HelpersHost::HelpersVector;

} // namespace palvo
