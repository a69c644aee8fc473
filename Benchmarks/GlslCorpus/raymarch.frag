#version 330 core
// A ray-marched scene: signed distance shapes, noise, materials and lighting.

in vec2 fragCoord01;
out vec4 fragColor;

uniform vec2 resolution;
uniform float time;
uniform vec3 cameraPosition;
uniform mat3 cameraRotation;
uniform int maxSteps;
uniform float epsilon;
uniform sampler2D palette;

struct Hit
{
    float distance;
    int material;
    vec3 position;
};

struct Ray
{
    vec3 origin;
    vec3 direction;
};

const float pi = 3.14159265;
const int shapeCount = 12;

float sdSphere(vec3 p, float r)
{
    return length(p) - r;
}

float sdBox(vec3 p, vec3 b)
{
    vec3 q = abs(p) - b;
    return length(max(q, 0.0)) + min(max(q.x, max(q.y, q.z)), 0.0);
}

float sdTorus(vec3 p, vec2 t)
{
    vec2 q = vec2(length(p.xz) - t.x, p.y);
    return length(q) - t.y;
}

float sdCapsule(vec3 p, vec3 a, vec3 b, float r)
{
    vec3 pa = p - a, ba = b - a;
    float h = clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
    return length(pa - ba * h) - r;
}

float sdCylinder(vec3 p, float h, float r)
{
    vec2 d = abs(vec2(length(p.xz), p.y)) - vec2(r, h);
    return min(max(d.x, d.y), 0.0) + length(max(d, 0.0));
}

float sdPlane(vec3 p, vec3 n, float h)
{
    return dot(p, n) + h;
}

float sdOctahedron(vec3 p, float s)
{
    p = abs(p);
    return (p.x + p.y + p.z - s) * 0.57735027;
}

float sdEllipsoid(vec3 p, vec3 r)
{
    float k0 = length(p / r);
    float k1 = length(p / (r * r));
    return k0 * (k0 - 1.0) / k1;
}

float opUnion(float a, float b) { return min(a, b); }
float opSubtract(float a, float b) { return max(-a, b); }
float opIntersect(float a, float b) { return max(a, b); }
float opSmoothUnion(float a, float b, float k)
{
    float h = clamp(0.5 + 0.5 * (b - a) / k, 0.0, 1.0);
    return mix(b, a, h) - k * h * (1.0 - h);
}

vec3 opRepeat(vec3 p, vec3 c)
{
    return mod(p + 0.5 * c, c) - 0.5 * c;
}

mat2 rotate2(float a)
{
    float c = cos(a), s = sin(a);
    return mat2(c, -s, s, c);
}

float hash1(float n) { return fract(sin(n) * 43758.5453); }
float hash2(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float hash3(vec3 p) { return fract(sin(dot(p, vec3(127.1, 311.7, 74.7))) * 43758.5453); }

float valueNoise(vec3 x)
{
    vec3 i = floor(x);
    vec3 f = fract(x);
    f = f * f * (3.0 - 2.0 * f);
    float n000 = hash3(i);
    float n100 = hash3(i + vec3(1.0, 0.0, 0.0));
    float n010 = hash3(i + vec3(0.0, 1.0, 0.0));
    float n110 = hash3(i + vec3(1.0, 1.0, 0.0));
    float n001 = hash3(i + vec3(0.0, 0.0, 1.0));
    float n101 = hash3(i + vec3(1.0, 0.0, 1.0));
    float n011 = hash3(i + vec3(0.0, 1.0, 1.0));
    float n111 = hash3(i + vec3(1.0, 1.0, 1.0));
    return mix(mix(mix(n000, n100, f.x), mix(n010, n110, f.x), f.y),
               mix(mix(n001, n101, f.x), mix(n011, n111, f.x), f.y), f.z);
}

float fbm(vec3 p, int octaves)
{
    float sum = 0.0;
    float amplitude = 0.5;
    for (int i = 0; i < 8; ++i)
    {
        if (i >= octaves)
            break;
        sum += amplitude * valueNoise(p);
        p = p * 2.03 + vec3(1.7, 9.2, 3.1);
        amplitude *= 0.5;
    }
    return sum;
}

float shape0(vec3 p)
{
    vec3 q = p - vec3(-1.41, -2.79, 1.21);
    q.xz = rotate2(time * 0.20) * q.xz;
    q.y += 0.1 * sin(time + 0.0);
    return sdSphere(q, 0.78);
}

float shape1(vec3 p)
{
    vec3 q = p - vec3(-2.21, 1.02, 3.58);
    q.xz = rotate2(time * 0.91) * q.xz;
    q.xy = rotate2(time * 0.46 + 1.0) * q.xy;
    return sdBox(q, vec3(0.98, 0.24, 0.89));
}

float shape2(vec3 p)
{
    vec3 q = p - vec3(1.11, -1.02, 0.38);
    q.xz = rotate2(time * 0.19) * q.xz;
    q.y += 0.1 * sin(time + 2.0);
    return sdTorus(q, vec2(0.72, 0.22));
}

float shape3(vec3 p)
{
    vec3 q = p - vec3(0.60, 0.20, 3.00);
    q.xz = rotate2(time * 1.12) * q.xz;
    q.xy = rotate2(time * 0.56 + 3.0) * q.xy;
    return sdCapsule(q, vec3(0.0, -0.5, 0.0), vec3(0.0, 0.5, 0.0), 0.25);
}

float shape4(vec3 p)
{
    vec3 q = p - vec3(3.00, -1.49, 1.56);
    q.xz = rotate2(time * 0.93) * q.xz;
    q.y += 0.1 * sin(time + 4.0);
    return sdCylinder(q, 0.79, 0.46);
}

float shape5(vec3 p)
{
    vec3 q = p - vec3(-1.72, -0.91, 1.35);
    q.xz = rotate2(time * 0.13) * q.xz;
    q.xy = rotate2(time * 0.07 + 5.0) * q.xy;
    return sdPlane(q, vec3(0.0, 1.0, 0.0), 0.62);
}

float shape6(vec3 p)
{
    vec3 q = p - vec3(0.40, 3.07, 2.55);
    q.xz = rotate2(time * 1.31) * q.xz;
    q.y += 0.1 * sin(time + 6.0);
    return sdOctahedron(q, 0.75);
}

float shape7(vec3 p)
{
    vec3 q = p - vec3(-1.90, -3.97, -0.65);
    q.xz = rotate2(time * 0.62) * q.xz;
    q.xy = rotate2(time * 0.31 + 7.0) * q.xy;
    return sdSphere(q, 0.81);
}

float shape8(vec3 p)
{
    vec3 q = p - vec3(-0.86, -0.81, -3.17);
    q.xz = rotate2(time * 0.99) * q.xz;
    q.y += 0.1 * sin(time + 8.0);
    return sdBox(q, vec3(0.25, 0.37, 0.33));
}

float shape9(vec3 p)
{
    vec3 q = p - vec3(2.99, 0.91, -2.81);
    q.xz = rotate2(time * 0.45) * q.xz;
    q.xy = rotate2(time * 0.23 + 9.0) * q.xy;
    return sdTorus(q, vec2(1.20, 0.19));
}

float shape10(vec3 p)
{
    vec3 q = p - vec3(2.63, -2.71, -3.82);
    q.xz = rotate2(time * 1.43) * q.xz;
    q.y += 0.1 * sin(time + 10.0);
    return sdCapsule(q, vec3(0.0, -0.5, 0.0), vec3(0.0, 0.5, 0.0), 0.36);
}

float shape11(vec3 p)
{
    vec3 q = p - vec3(2.18, 0.26, 2.23);
    q.xz = rotate2(time * 0.56) * q.xz;
    q.xy = rotate2(time * 0.28 + 11.0) * q.xy;
    return sdCylinder(q, 0.46, 0.41);
}

Hit scene(vec3 p)
{
    Hit hit;
    hit.distance = 1e9;
    hit.material = -1;
    hit.position = p;
    float d;
    d = shape0(p);
    if (d < hit.distance) { hit.distance = d; hit.material = 0; }
    d = shape1(p);
    if (d < hit.distance) { hit.distance = d; hit.material = 1; }
    d = opSmoothUnion(shape2(p), hit.distance, 0.3);
    if (d < hit.distance) { hit.distance = d; hit.material = 2; }
    d = shape3(p);
    if (d < hit.distance) { hit.distance = d; hit.material = 3; }
    d = shape4(p);
    if (d < hit.distance) { hit.distance = d; hit.material = 4; }
    d = opSmoothUnion(shape5(p), hit.distance, 0.3);
    if (d < hit.distance) { hit.distance = d; hit.material = 0; }
    d = shape6(p);
    if (d < hit.distance) { hit.distance = d; hit.material = 1; }
    d = shape7(p);
    if (d < hit.distance) { hit.distance = d; hit.material = 2; }
    d = opSmoothUnion(shape8(p), hit.distance, 0.3);
    if (d < hit.distance) { hit.distance = d; hit.material = 3; }
    d = shape9(p);
    if (d < hit.distance) { hit.distance = d; hit.material = 4; }
    d = shape10(p);
    if (d < hit.distance) { hit.distance = d; hit.material = 0; }
    d = opSmoothUnion(shape11(p), hit.distance, 0.3);
    if (d < hit.distance) { hit.distance = d; hit.material = 1; }
    float ground = sdPlane(p, vec3(0.0, 1.0, 0.0), 2.0) + 0.2 * fbm(p * 0.5, 4);
    if (ground < hit.distance) { hit.distance = ground; hit.material = 5; }
    return hit;
}

vec3 normalAt(vec3 p)
{
    vec2 e = vec2(epsilon, 0.0);
    return normalize(vec3(scene(p + e.xyy).distance - scene(p - e.xyy).distance,
                          scene(p + e.yxy).distance - scene(p - e.yxy).distance,
                          scene(p + e.yyx).distance - scene(p - e.yyx).distance));
}

Hit march(Ray ray)
{
    float t = 0.0;
    Hit hit;
    hit.material = -1;
    for (int i = 0; i < 256; ++i)
    {
        if (i >= maxSteps)
            break;
        hit = scene(ray.origin + ray.direction * t);
        if (abs(hit.distance) < epsilon * t)
            return hit;
        t += hit.distance * 0.9;
        if (t > 100.0)
            break;
    }
    hit.material = -1;
    return hit;
}

float softShadow(vec3 origin, vec3 direction, float k)
{
    float result = 1.0;
    float t = 0.05;
    for (int i = 0; i < 48 && t < 20.0; i++)
    {
        float h = scene(origin + direction * t).distance;
        if (h < 0.001)
            return 0.0;
        result = min(result, k * h / t);
        t += clamp(h, 0.02, 0.5);
    }
    return clamp(result, 0.0, 1.0);
}

float ambientOcclusion(vec3 p, vec3 n)
{
    float occlusion = 0.0;
    float scale = 1.0;
    for (int i = 1; i <= 5; ++i)
    {
        float h = 0.03 * float(i);
        float d = scene(p + n * h).distance;
        occlusion += (h - d) * scale;
        scale *= 0.7;
    }
    return clamp(1.0 - 3.0 * occlusion, 0.0, 1.0);
}

vec3 materialColor(int material, vec3 p)
{
    vec3 color;
    switch (material)
    {
        case 0:
            color = vec3(0.12, 0.34, 0.32) * (0.8 + 0.2 * fbm(p * 1.0, 3));
            break;
        case 1:
            color = vec3(0.69, 0.91, 0.48) * (0.8 + 0.2 * fbm(p * 2.0, 3));
            break;
        case 2:
            color = vec3(0.90, 0.94, 0.91) * (0.8 + 0.2 * fbm(p * 3.0, 3));
            break;
        case 3:
            color = vec3(0.41, 0.29, 0.29) * (0.8 + 0.2 * fbm(p * 4.0, 3));
            break;
        case 4:
            color = vec3(0.27, 0.27, 0.63) * (0.8 + 0.2 * fbm(p * 5.0, 3));
            break;
        case 5:
        {
            float checker = mod(floor(p.x) + floor(p.z), 2.0);
            color = mix(vec3(0.2), vec3(0.8), checker);
            break;
        }
        default:
            color = texture(palette, vec2(fract(p.x * 0.1), 0.5)).rgb;
    }
    return color;
}

// Colour spaces and grading used by the material palette.
vec3 rgbToHsv(vec3 c)
{
    vec4 k = vec4(0.0, -1.0 / 3.0, 2.0 / 3.0, -1.0);
    vec4 p = c.g < c.b ? vec4(c.bg, k.wz) : vec4(c.gb, k.xy);
    vec4 q = c.r < p.x ? vec4(p.xyw, c.r) : vec4(c.r, p.yzx);
    float d = q.x - min(q.w, q.y);
    float e = 1.0e-10;
    return vec3(abs(q.z + (q.w - q.y) / (6.0 * d + e)), d / (q.x + e), q.x);
}

vec3 hsvToRgb(vec3 c)
{
    vec4 k = vec4(1.0, 2.0 / 3.0, 1.0 / 3.0, 3.0);
    vec3 p = abs(fract(c.xxx + k.xyz) * 6.0 - k.www);
    return c.z * mix(k.xxx, clamp(p - k.xxx, 0.0, 1.0), c.y);
}

vec3 srgbToLinear(vec3 c)
{
    vec3 low = c / 12.92;
    vec3 high = pow((c + 0.055) / 1.055, vec3(2.4));
    return mix(low, high, step(vec3(0.04045), c));
}

vec3 linearToSrgb(vec3 c)
{
    vec3 low = c * 12.92;
    vec3 high = 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055;
    return mix(low, high, step(vec3(0.0031308), c));
}

float luminance(vec3 c)
{
    return dot(c, vec3(0.2126, 0.7152, 0.0722));
}

vec3 saturate3(vec3 c, float amount)
{
    float l = luminance(c);
    return mix(vec3(l), c, amount);
}

vec3 hueShift(vec3 c, float shift)
{
    vec3 hsv = rgbToHsv(c);
    hsv.x = fract(hsv.x + shift);
    return hsvToRgb(hsv);
}

vec3 temperature(float kelvin)
{
    float t = kelvin / 100.0;
    vec3 color;
    if (t <= 66.0)
    {
        color.r = 1.0;
        color.g = clamp(0.39008157 * log(t) - 0.63184144, 0.0, 1.0);
    }
    else
    {
        color.r = clamp(1.29293618 * pow(t - 60.0, -0.1332047), 0.0, 1.0);
        color.g = clamp(1.12989086 * pow(t - 60.0, -0.0755148), 0.0, 1.0);
    }
    if (t >= 66.0)
        color.b = 1.0;
    else if (t <= 19.0)
        color.b = 0.0;
    else
        color.b = clamp(0.54320679 * log(t - 10.0) - 1.19625408, 0.0, 1.0);
    return color;
}

vec3 grade(vec3 c, vec3 shadows, vec3 midtones, vec3 highlights)
{
    float l = luminance(c);
    float shadowWeight = 1.0 - smoothstep(0.0, 0.4, l);
    float highlightWeight = smoothstep(0.5, 1.0, l);
    float midWeight = 1.0 - shadowWeight - highlightWeight;
    return c * (shadows * shadowWeight + midtones * midWeight + highlights * highlightWeight);
}

vec3 posterize(vec3 c, int levels)
{
    float n = float(max(levels, 2) - 1);
    return floor(c * n + 0.5) / n;
}

vec3 dither(vec3 c, vec2 pixel)
{
    int x = int(mod(pixel.x, 4.0));
    int y = int(mod(pixel.y, 4.0));
    int index = x + y * 4;
    float threshold = 0.0;
    switch (index)
    {
        case 0: threshold = 0.0; break;
        case 1: threshold = 8.0; break;
        case 2: threshold = 2.0; break;
        case 3: threshold = 10.0; break;
        case 4: threshold = 12.0; break;
        case 5: threshold = 4.0; break;
        case 6: threshold = 14.0; break;
        case 7: threshold = 6.0; break;
        case 8: threshold = 3.0; break;
        case 9: threshold = 11.0; break;
        case 10: threshold = 1.0; break;
        case 11: threshold = 9.0; break;
        case 12: threshold = 15.0; break;
        case 13: threshold = 7.0; break;
        case 14: threshold = 13.0; break;
        default: threshold = 5.0;
    }
    return c + (threshold / 16.0 - 0.5) / 255.0;
}

vec3 sky(vec3 direction)
{
    float horizon = pow(1.0 - max(direction.y, 0.0), 3.0);
    vec3 top = vec3(0.25, 0.45, 0.85);
    vec3 bottom = vec3(0.85, 0.8, 0.7);
    vec3 sunDirection = normalize(vec3(0.6, 0.4, -0.7));
    float sun = pow(max(dot(direction, sunDirection), 0.0), 256.0);
    return mix(top, bottom, horizon) + vec3(1.0, 0.9, 0.6) * sun;
}

vec3 lightScene(Hit hit, Ray ray)
{
    if (hit.material < 0)
        return sky(ray.direction);
    vec3 n = normalAt(hit.position);
    vec3 l = normalize(vec3(0.6, 0.4, -0.7));
    vec3 h = normalize(l - ray.direction);
    float diffuse = max(dot(n, l), 0.0) * softShadow(hit.position + n * 0.01, l, 12.0);
    float specular = pow(max(dot(n, h), 0.0), 48.0) * diffuse;
    float occlusion = ambientOcclusion(hit.position, n);
    vec3 albedo = materialColor(hit.material, hit.position);
    vec3 color = albedo * (0.15 * occlusion + 0.85 * diffuse) + vec3(specular);
    float fog = 1.0 - exp(-0.002 * dot(hit.position - ray.origin, hit.position - ray.origin));
    return mix(color, sky(ray.direction), fog);
}

Ray cameraRay(vec2 uv)
{
    Ray ray;
    ray.origin = cameraPosition;
    ray.direction = cameraRotation * normalize(vec3(uv * vec2(resolution.x / resolution.y, 1.0), -1.5));
    return ray;
}

void main()
{
    vec3 total = vec3(0.0);
    int samples = 0;
    for (int sx = 0; sx < 2; ++sx)
    {
        for (int sy = 0; sy < 2; ++sy)
        {
            vec2 jitter = (vec2(float(sx), float(sy)) - 0.5) / resolution;
            Ray ray = cameraRay(fragCoord01 * 2.0 - 1.0 + jitter);
            Hit hit = march(ray);
            total += lightScene(hit, ray);
            samples++;
        }
    }
    vec3 color = total / float(samples);
    color = grade(saturate3(color, 1.1), vec3(0.95, 1.0, 1.08), vec3(1.0), vec3(1.04, 1.0, 0.96));
    color = dither(linearToSrgb(color), gl_FragCoord.xy);
    fragColor = vec4(color, 1.0);
}
