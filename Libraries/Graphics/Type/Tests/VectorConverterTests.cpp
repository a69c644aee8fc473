// The converters to vectors, found through the object model's converter list by source and target.

#include "VectorsTestSupport.h"

#include "Graphics/Type/IVector2d.h"
#include "Graphics/Type/Vector2d.h"
#include "Graphics/Type/Vector3d.h"
#include "Zek/Atomic/Angle.h"
#include "Zek/Core/ObjectConverter.h"
#include "Zek/Standard/Color.h"
#include "Zek/Standard/GammaCorrection.h"
#include "Zek/Standard/PixelSize.h"

#include <cmath>

namespace graphics::vectorstest
{
namespace
{

class GraphicsTypeVectorConverters : public GraphicsVectorsTest {};

TEST_F (GraphicsTypeVectorConverters, StandardValuesConvertIntoVectors)
{
    auto* converters = zek::ObjectConverters::getInstance();
    ASSERT_NE (converters, nullptr);

    // An angle gives the unit vector of its direction.
    zek::Angle angle (juce::MathConstants<double>::pi / 3.0);
    Vector2d direction;
    ASSERT_NE (converters->findConverter (angle, direction.getClass()), nullptr);
    EXPECT_TRUE (angle.convertTo (direction));
    EXPECT_DOUBLE_EQ (direction.x.getValue(), std::cos (juce::MathConstants<double>::pi / 3.0));
    EXPECT_DOUBLE_EQ (direction.y.getValue(), std::sin (juce::MathConstants<double>::pi / 3.0));

    zek::PixelSize size (1920, 1080);
    IVector2d extent;
    ASSERT_NE (converters->findConverter (size, extent.getClass()), nullptr);
    EXPECT_TRUE (size.convertTo (extent));
    EXPECT_EQ (extent.getVector(), glm::ivec2 (1920, 1080));

    // A colour is taken as it is (no gamma), into the plain 3D vector.
    zek::Color color (0.25, 0.5, 1.0);
    Vector3d rgb;
    ASSERT_NE (converters->findConverter (color, rgb.getClass()), nullptr);
    EXPECT_TRUE (color.convertTo (rgb));
    EXPECT_EQ (componentValues (rgb), (std::vector<double> { 0.25, 0.5, 1.0 }));

    zek::GammaCorrection gamma;
    gamma.uniform.setValue (false);
    gamma.red.setValue (1.8);
    gamma.blue.setValue (2.4);
    Vector3d gammas;
    ASSERT_NE (converters->findConverter (gamma, gammas.getClass()), nullptr);
    EXPECT_TRUE (gamma.convertTo (gammas));
    EXPECT_EQ (componentValues (gammas), (std::vector<double> { 1.8, 2.2, 2.4 }));

    // Nothing converts a pixel size into a 3D vector.
    EXPECT_EQ (converters->findConverter (size, gammas.getClass()), nullptr);
}

} // namespace
} // namespace graphics::vectorstest
