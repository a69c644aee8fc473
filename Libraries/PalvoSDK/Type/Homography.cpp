#include "PalvoSDK/Type/Homography.h"

#include <Eigen/Dense>

namespace palvo
{

glm::mat3 computeHomographyFromQuad (const glm::vec2& a, const glm::vec2& b, const glm::vec2& c, const glm::vec2& d)
{
    const glm::vec2 source[] = { { 0.0f, 0.0f }, { 1.0f, 0.0f }, { 1.0f, 1.0f }, { 0.0f, 1.0f } };
    const glm::vec2 target[] = { a, b, c, d };

    // Unknowns h11 h12 h13 h21 h22 h23 h31 h32, with h33 = 1.
    Eigen::Matrix<double, 8, 8> equations = Eigen::Matrix<double, 8, 8>::Zero();
    Eigen::Matrix<double, 8, 1> values;

    for (int i = 0; i < 4; ++i)
    {
        const double u = source[i].x, v = source[i].y;
        const double x = target[i].x, y = target[i].y;

        equations.row (2 * i)     << u, v, 1.0, 0.0, 0.0, 0.0, -x * u, -x * v;
        equations.row (2 * i + 1) << 0.0, 0.0, 0.0, u, v, 1.0, -y * u, -y * v;
        values (2 * i) = x;
        values (2 * i + 1) = y;
    }

    const Eigen::Matrix<double, 8, 1> h = equations.jacobiSvd (Eigen::ComputeFullU | Eigen::ComputeFullV).solve (values);

    // glm is column-major: m[column][row].
    glm::mat3 result (1.0f);
    result[0][0] = (float) h (0);  result[1][0] = (float) h (1);  result[2][0] = (float) h (2);
    result[0][1] = (float) h (3);  result[1][1] = (float) h (4);  result[2][1] = (float) h (5);
    result[0][2] = (float) h (6);  result[1][2] = (float) h (7);  result[2][2] = 1.0f;
    return result;
}

glm::mat4 matrix3dToMatrix4d (const glm::mat3& matrix)
{
    static constexpr int place[] = { 0, 1, 3 };
    glm::mat4 result (1.0f);

    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            result[place[column]][place[row]] = matrix[column][row];

    result[2][2] = 1.0f;
    return result;
}

} // namespace palvo
