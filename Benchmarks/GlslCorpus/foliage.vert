#version 330 core

/*
 * Instanced foliage: wind, per-instance tables and a long switch on the material kind.
 */

layout(location = 0) in vec4 attribute0; // packed attribute 0
layout(location = 1) in vec4 attribute1; // packed attribute 1
layout(location = 2) in vec4 attribute2; // packed attribute 2
layout(location = 3) in vec4 attribute3; // packed attribute 3
layout(location = 4) in vec4 attribute4; // packed attribute 4
layout(location = 5) in vec4 attribute5; // packed attribute 5
layout(location = 6) in vec4 attribute6; // packed attribute 6
layout(location = 7) in vec4 attribute7; // packed attribute 7

struct WindLayer
{
    vec3 direction;   // normalised
    float strength;   // metres per second
    float frequency;  // hertz
    float phase;
};

struct Material
{
    vec4 tint;
    float roughness;
    float metallic;
    int kind;
    float sway[4];
};

layout(std140) uniform Frame
{
    mat4 viewProjection;
    mat4 view;
    vec4 cameraPosition;
    vec4 timeAndDelta;
} frame;

uniform WindLayer windLayers[6];
uniform Material materials[16];
uniform mat4 instanceTransforms[32];
uniform int instanceCount;
uniform float lodDistances[5];

out VertexData
{
    vec3 worldPosition;
    vec3 worldNormal;
    vec2 texCoord;
    flat int materialKind;
    float fade;
} vertexOut;

// Wind displacement of one layer at a point and time.
vec3 windOffset(in WindLayer layer, in vec3 position, in float time)
{
    float wave = sin(dot(position, layer.direction) * layer.frequency + time + layer.phase);
    float gust = cos(time * 0.37 + position.x * 0.11) * 0.5 + 0.5;
    return layer.direction * layer.strength * wave * gust;
}

// Level of detail from the distance table: the first bound passed.
int levelOfDetail(float distance)
{
    int level = 0;
    do
    {
        if (distance < lodDistances[level])
            break;
        ++level;
    }
    while (level < 4);
    return level;
}

float swayFactor(const int kind, const float height)
{
    float factor;
    switch (kind)
    {
        case 0:
            // kind 0
            factor = height * 1.0 / 20.0 + sin(height);
            break;
        case 1:
            // kind 1
            factor = height * 2.0 / 20.0 + 0.0;
            break;
        case 2:
            // kind 2
            factor = height * 3.0 / 20.0 + 0.0;
            break;
        case 3:
            // kind 3
            factor = height * 4.0 / 20.0 + sin(height);
            break;
        case 4:
            // kind 4
            factor = height * 5.0 / 20.0 + 0.0;
            break;
        case 5:
            // kind 5
            factor = height * 6.0 / 20.0 + 0.0;
            break;
        case 6:
            // kind 6
            factor = height * 7.0 / 20.0 + sin(height);
            break;
        case 7:
            // kind 7
            factor = height * 8.0 / 20.0 + 0.0;
            break;
        case 8:
            // kind 8
            factor = height * 9.0 / 20.0 + 0.0;
            break;
        case 9:
            // kind 9
            factor = height * 10.0 / 20.0 + sin(height);
            break;
        case 10:
            // kind 10
            factor = height * 11.0 / 20.0 + 0.0;
            break;
        case 11:
            // kind 11
            factor = height * 12.0 / 20.0 + 0.0;
            break;
        case 12:
            // kind 12
            factor = height * 13.0 / 20.0 + sin(height);
            break;
        case 13:
            // kind 13
            factor = height * 14.0 / 20.0 + 0.0;
            break;
        case 14:
            // kind 14
            factor = height * 15.0 / 20.0 + 0.0;
            break;
        case 15:
            // kind 15
            factor = height * 16.0 / 20.0 + sin(height);
            break;
        case 16:
            // kind 16
            factor = height * 17.0 / 20.0 + 0.0;
            break;
        case 17:
            // kind 17
            factor = height * 18.0 / 20.0 + 0.0;
            break;
        case 18:
            // kind 18
            factor = height * 19.0 / 20.0 + sin(height);
            break;
        case 19:
            // kind 19
            factor = height * 20.0 / 20.0 + 0.0;
            break;
        default:
            factor = 0.0;
            break;
    }
    return factor;
}

void main()
{
    int instance = gl_InstanceID % max(instanceCount, 1);
    mat4 model = instanceTransforms[instance];
    vec3 position = attribute0.xyz;
    vec3 normal = normalize(attribute1.xyz * 2.0 - 1.0);
    int kind = int(attribute2.w) & 15;
    Material material = materials[kind];
    vec4 world = model * vec4(position, 1.0);
    float time = frame.timeAndDelta.x;
    vec3 offset = vec3(0.0);
    for (int i = 0; i < 6; i++)
        offset += windOffset(windLayers[i], world.xyz, time) * material.sway[i & 3];
    world.xyz += offset * swayFactor(kind, position.y);
    float distance = length(world.xyz - frame.cameraPosition.xyz);
    int level = levelOfDetail(distance);
    vertexOut.worldPosition = world.xyz;
    vertexOut.worldNormal = mat3(model) * normal;
    vertexOut.texCoord = attribute3.xy + attribute4.zw * float(level);
    vertexOut.materialKind = kind;
    vertexOut.fade = level >= 4 ? 0.0 : 1.0 - float(level) * 0.25;
    gl_Position = frame.viewProjection * world;
}
