#pragma once

#include "Graphics/Type/Vector3d.h"
#include "PalvoSDK/Type/MediaEnumerations.h"
#include "Zek/Atomic/Angle.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>

namespace palvo
{

class EulerAnglesClass;

/** Element values of EulerAnglesOrder: the first named axis applies first. */
namespace eulerAnglesOrders
{
    enum : int { xyz = 0, xzy = 1, yxz = 2, yzx = 3, zxy = 4, zyx = 5 };
}

//==============================================================================
/**
    An orientation: rotations about x, y and z (radians) applied in the axis order, with the
    rotation vector axisAngle (unit axis times angle) that the user may edit instead. Changing the
    angles recomputes axisAngle; changing axisAngle recomputes the angles; changing the order keeps
    the rotation and expresses it in the new order. Rotations are single precision.
*/
class EulerAngles : public zek::Object
{
public:
    EulerAngles (double x = 0.0, double y = 0.0, double z = 0.0, int order = eulerAnglesOrders::xyz);
    ~EulerAngles() override;

    zek::Angle x, y, z;
    EulerAnglesOrder order;
    graphics::Vector3d axisAngle;

    /** The rotation: the product of the axis rotations in the order (identity for an unknown order). */
    glm::mat4 toMatrix() const;
    /** Angles whose toMatrix in order newOrder is the rotation of matrix; the order becomes newOrder
        (an unknown order keeps the angles). */
    void setFromMatrix (const glm::mat4& matrix, int newOrder);
    void setFromMatrix (const glm::mat4& matrix)        { setFromMatrix (matrix, (int) order.getValue()); }
    void setFromQuaternion (const glm::quat& rotation);
    /** x, y, z := the vector's components, then axisAngle follows. */
    void setAngles (const glm::vec3& angles);
    /** axisAngle := the axis of toMatrix times its angle. */
    void updateAxisAngle();
    /** The unit vectors of the order's axes; an unknown order leaves them. */
    static void getOrderAxes (int order, glm::vec3& first, glm::vec3& second, glm::vec3& third);

    /** The order in which the current angles are expressed. */
    int getPreviousOrder() const noexcept               { return previousOrder; }

    static EulerAnglesClass* getStaticClass() noexcept;

    int getNumComponents() const override               { return 3; }
    zek::Object* getComponent (int index) override;
    bool areChangesAtomic() const override              { return true; }
    bool copyTo (zek::Object& target) const override;
    /** A 3D vector takes (x, y, z). */
    bool assignTo (zek::Object& target) const override;
    bool canAssignFrom (const zek::Object& source) const override;
    /** A 3D vector gives the three angles; anything else is ignored. */
    bool assignFrom (const zek::Object& source) override;
    bool isConvertibleTo (zek::Object& target) override;
    /** As the object model loads, then axisAngle follows the loaded angles. */
    bool load (zek::ObjectImporter& importer) override;
    /** axisAngle follows the angles and is never saved. */
    void exportVariable (zek::ObjectExporter& exporter, int index) const override;
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

private:
    int previousOrder = eulerAnglesOrders::xyz;
};

/** "EulerAngles": learnable; x, y, z (Angle), order (EulerAnglesOrder), axisAngle (Vector3d(Real), advanced). */
class EulerAnglesClass : public zek::CppClassOf<EulerAngles, EulerAnglesClass>
{
public:
    EulerAnglesClass();
};

} // namespace palvo
