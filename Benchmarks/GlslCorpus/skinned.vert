#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 uv;
layout(location = 3) in vec4 weights;
layout(location = 4) in ivec4 bones;

const int maxBones = 64;

uniform Camera {
    mat4 view;
    mat4 projection;
    vec3 eye;
} camera;

uniform mat4 boneMatrices[64];
uniform mat4 model;
uniform float morphAmount;
uniform int boneCount;

out vec3 worldNormal;
out vec3 worldPosition;
out vec2 texCoord;
flat out int dominantBone;

mat4 skinMatrix(vec4 w, ivec4 b)
{
    mat4 result = mat4(0.0);
    float total = 0.0;
    for (int i = 0; i < 4; ++i)
    {
        int index = clamp(b[i], 0, maxBones - 1);
        if (index >= boneCount)
            continue;
        result += boneMatrices[index] * w[i];
        total += w[i];
    }
    if (total < 0.0001)
        return mat4(1.0);
    return result * (1.0 / total);
}

int heaviest(vec4 w, ivec4 b)
{
    int best = 0;
    float weight = w.x;
    if (w.y > weight) { best = 1; weight = w.y; }
    if (w.z > weight) { best = 2; weight = w.z; }
    if (w.w > weight) { best = 3; weight = w.w; }
    return b[best];
}

vec3 wobble(vec3 p, float amount)
{
    float phase = dot(p, vec3(1.7, 2.3, 0.9));
    return p + normalize(p + vec3(0.001)) * sin(phase) * amount;
}

void main()
{
    mat4 skin = skinMatrix(weights, bones);
    vec4 local = skin * vec4(wobble(position, morphAmount), 1.0);
    vec4 world = model * local;
    mat3 normalMatrix = transpose(inverse(mat3(model * skin)));

    worldPosition = world.xyz / world.w;
    worldNormal = normalize(normalMatrix * normal);
    texCoord = vec2(uv.x, 1.0 - uv.y);
    dominantBone = heaviest(weights, bones);
    gl_Position = camera.projection * camera.view * world;
}
