/*
 * Holds the GLSL bodies as string constants, without a #version line, to be completed by
 * GlShader::Build. The defines passed there cut each body down to one variant, and both stages
 * must get the same set, because the #ifdefs decide which varyings the vertex shader writes and
 * the fragment shader reads. The resolve shader has no default for SAMPLES, so its defines must
 * supply it. The full-screen vertex shader needs no vertex data: ids 0, 1 and 2 give uv (0,0),
 * (2,0) and (0,2), a triangle whose visible part spans uv 0 to 1. The resolve shader turns that uv
 * back into a texel: in a picture 800 wide, pixel 10 has its centre at 10.5 / 800, which scales to
 * 10.5 and truncates to 10.
 */
#pragma once
// GLSL of the 3D passes, in the subset shared by GLSL 3.30 core and GLSL ES 3.00 (GlShader puts
// the version line in front). Attribute locations are fixed here and in GlMeshCache.
namespace engine::gl::shaders {

// Meshes: one vertex shader for every mesh pass; instances carry the model matrix, the tint
// (_Color) and parameters (x: _Fade).
//
// The software rasteriser this game is measured on shades every fragment that passes the depth
// test when it is drawn (a surface drawn before what later hides it is shaded all the same), runs
// both sides of every branch and pays for each value handed from the vertex to the fragment
// shader on every pixel: what is the same over a triangle is worked out per vertex, and the
// fragment shaders hold only what must be per pixel.
inline constexpr const char* kMeshVertex = R"(
// Mesh programs of surfaces lit by the sun and the ambient term alone, with no shadow lookup:
// all of their light goes into the colour per vertex, and the fragment shader hands it on.
#if defined(LIT) && !defined(WATER) && !defined(SHADOWED) && !defined(LOCAL_LIGHTS)
#define LIGHT_IN_COLOUR 1
#endif
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
layout(location = 8) in vec4 aTint;
layout(location = 9) in vec4 aParams;

uniform mat4 uViewProj;
uniform mat4 uLightViewProj;  // orthographic: the shadow map's depths are linear
uniform vec3 uSunDirection;   // toward the sun, unit
uniform vec3 uSunColor;       // colour * intensity
uniform float uTime;
uniform float uSeaLevel;  // the sea's mean surface, world y
#ifndef WATER
// 1 while what this draws under the sea leaves the shore band's foam for the sea to blend in
// (the opaque surfaces of a camera that asks for the scene's depth), else 0.
uniform float uShore;
#endif
#if defined(WATER) || defined(LIGHT_IN_COLOUR)
uniform vec3 uAmbient;
#endif
#ifdef WATER
uniform vec3 uCameraPosition;
uniform vec4 uDeepWater;  // rgb, a: how far the far side takes it
#endif

out vec4 vColor;  // vertex colour * tint (* light with LIGHT_IN_COLOUR); alpha * fade
#ifdef TEXTURED
out vec2 vUv;
#endif
#ifdef LOCAL_LIGHTS
out vec3 vWorld;
out vec3 vNormal;
#endif
#ifdef WATER
#ifdef LOCAL_LIGHTS
out vec3 vLight;  // ambient and sun on the sea (which takes no shadow)
#endif
#else
#ifdef SHADOWED
out vec3 vShadowCoord;  // shadow map uv and the depth to compare, bias taken off
#endif
#ifndef LIGHT_IN_COLOUR
out vec3 vLight;  // the sun's light on the surface here, before shadowing
#endif
// The shore band: x, how far under the sea's surface this point lies in bands (negative above
// it, and all through while the band is off); y, the foam's strength at the waterline here.
out vec2 vShore;
#endif
// The shadow and colour passes of one mesh compute the same positions bit for bit.
invariant gl_Position;

// Two slow crossing swells, a few centimetres high (0.07 at most together): the phases of the
// sea's surface over the point (x, z) at uTime.
vec2 SwellPhases(vec3 world) {
    return vec2(world.x * 0.55 + uTime * 1.3, world.z * 0.8 - uTime * 1.1);
}
float SwellHeight(vec2 phases) {
    return 0.04 * sin(phases.x) + 0.03 * sin(phases.y);
}

void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vColor = aColor * aTint;
    vColor.a *= aParams.x;
    vec2 swell = SwellPhases(world.xyz);
#ifdef WATER
    // The swells' slope tilts the normal. The sea's vertices are a few units apart and the
    // swells about ten units long, so the tilt and the deep tone (which changes over tens of
    // units) are worked out here, not per pixel: the sea covers most of the picture.
    world.y += SwellHeight(swell);
    vec3 normal = vec3(0.05 * cos(swell.x), 1.0, 0.04 * cos(swell.y));
    // Toward the far side the sea takes the deep tone.
    float deep = smoothstep(12.0, 60.0, length(world.xyz - uCameraPosition));
    vColor.rgb = mix(vColor.rgb, uDeepWater.rgb, deep * uDeepWater.a);
#else
    // The shore band's foam is full at the waterline and gone `band` world units down; it
    // ripples along the shore. The ripple is taken per vertex and interpolated: the islands'
    // sides have vertices about a unit apart, a ripple is nearly four long, and the fragment
    // shader runs on every opaque pixel.
    const float band = 0.6;
    float below = uSeaLevel + SwellHeight(swell) - world.y;
    float phase = (uTime * 2.0 + (world.x + world.z) * 1.7) * (1.0 / 6.2831853);
    // A smoothed triangle wave: within a percent of a sine, at a fraction of its cost.
    float wave = abs(fract(phase - 0.25) * 2.0 - 1.0);
    float ripple = 0.5 + 0.5 * wave * wave * (3.0 - 2.0 * wave);
    vShore = uShore > 0.5 ? vec2(below / band, 0.65 * ripple) : vec2(-1.0, 0.0);
    // Scale is uniform or axis-aligned on every model the game draws, so the normal matrix is
    // the model's rotation-scale part, renormalised.
    vec3 normal = mat3(model) * aNormal;
#endif
#ifdef TEXTURED
    vUv = aUv;
#endif
#ifdef LOCAL_LIGHTS
    vWorld = world.xyz;
    vNormal = normal;
#endif
    vec3 n = normalize(normal);
    float facing = dot(n, uSunDirection);
    // The sun per vertex: the tiles' and islands' faces are flat, so that is exact there, and
    // the few curved meshes (the runners) are small on screen. Soft wrap: light reaches a little
    // past the terminator, so the dark sides are not black.
    const float wrap = 0.35;
    vec3 sun = uSunColor * max((facing + wrap) / (1.0 + wrap), 0.0);
#ifdef WATER
#ifdef LOCAL_LIGHTS
    vLight = sun + uAmbient;
#else
    // Without point or spot lights all of the sea's light is worked out here: it goes into the
    // colour, and the fragment shader hands that on.
    vColor.rgb *= sun + uAmbient;
#endif
#elif defined(LIGHT_IN_COLOUR)
    vColor.rgb *= sun + uAmbient;
#else
    vLight = sun;
#endif
#ifndef WATER
#ifdef SHADOWED
    // The light's projection is orthographic, so its coordinates interpolate linearly and need
    // no divide per pixel. Surfaces turned away from the sun compare with more bias: their
    // depths change faster across a shadow map texel.
    vec3 light = (uLightViewProj * world).xyz * 0.5 + 0.5;
    float slope = 1.0 - clamp(facing, 0.0, 1.0);
    vShadowCoord = vec3(light.xy, light.z - (0.0015 + 0.004 * slope));
#endif
#endif
    gl_Position = uViewProj * world;
}
)";

// The LIGHT_IN_COLOUR test must stay the same as in kMeshVertex, or the two stages disagree about
// vLight and the program does not link. A local light falls off with the square of what is left of
// its range: at distance 5 with range 10, fall is 0.5 and a surface facing it gets 0.25 of its
// colour. The wrap of 0.35 matches the sun's in the vertex shader. Foam works the same on lit and
// unlit surfaces: at vShore.x 0.5 the curve gives 0.5, and with vShore.y at 0.65 the alpha left
// for the sea is 0.325. A vShore.x of -1 passes the colour through.
inline constexpr const char* kMeshFragment = R"(
// Mesh programs of surfaces lit by the sun and the ambient term alone, with no shadow lookup:
// all of their light goes into the colour per vertex, and the fragment shader hands it on.
#if defined(LIT) && !defined(WATER) && !defined(SHADOWED) && !defined(LOCAL_LIGHTS)
#define LIGHT_IN_COLOUR 1
#endif
in vec4 vColor;
#ifdef TEXTURED
in vec2 vUv;
#endif
#ifdef LOCAL_LIGHTS
in vec3 vWorld;
in vec3 vNormal;
#endif
#ifdef WATER
#ifdef LOCAL_LIGHTS
in vec3 vLight;
#endif
#else
#ifdef SHADOWED
in vec3 vShadowCoord;
#endif
#ifndef LIGHT_IN_COLOUR
in vec3 vLight;
#endif
in vec2 vShore;
#endif

layout(location = 0) out vec4 fragColor;

uniform sampler2D uMainTex;
uniform vec3 uAmbient;
uniform sampler2DShadow uShadowMap;
uniform int uLightCount;
uniform vec4 uLightPosition[8];   // xyz, w: 0 point, 1 spot
uniform vec4 uLightColor[8];      // rgb * intensity, w: range
uniform vec4 uLightDirection[8];  // xyz: where the spot shines, w: cos of the outer half angle
uniform float uLightInner[8];     // cos of the inner half angle
#ifndef WATER
uniform vec3 uFoamColor;  // lit as the sea is
#endif

#ifdef SHADOWED
// The light's share at this point: 1 lit, 0 in shadow. The sampler compares and filters
// linearly, so the one tap is a 2 x 2 blend of compares: the edge softens over a texel, about two
// pixels where the runners are. The map's outermost texels are never drawn into, and the
// sampler clamps to them, so what lies outside the map is lit without a test here. Only the
// programs for surfaces a caster's shadow may reach have it (GlRenderBackend): the rest are
// lit all over and skip the lookup, the dearest part of a software rasteriser's pixel.
float Shadow() {
    return texture(uShadowMap, vShadowCoord);
}
#endif

#ifndef WATER
// The lighter band where the sea meets an island or a tile. The sea is drawn after the opaque
// surfaces and blends by the alpha they leave (GlRenderBackend): a point under the surface leaves
// the foam's colour and, as alpha, how much of it shows through the water; one at or above it
// leaves its own colour, opaque. Foam shows where little water lies over the surface: fully at
// the waterline, gone a band's depth down (vShore).
vec4 ShoreFoam(vec4 colour) {
    float t = clamp(1.0 - vShore.x, 0.0, 1.0);
    return vShore.x > 0.0 ? vec4(uFoamColor, t * t * (3.0 - 2.0 * t) * vShore.y) : colour;
}
#endif

void main() {
#ifdef TEXTURED
    vec4 base = vColor * texture(uMainTex, vUv);
#else
    vec4 base = vColor;
#endif
#ifdef LIT
#ifdef WATER
    // What stands on the sea casts its shadow on the tiles and islands it stands on; the sea
    // itself takes none. It lies under every pixel.
#ifdef LOCAL_LIGHTS
    vec3 light = vLight;
#endif
#elif defined(SHADOWED)
    vec3 light = uAmbient + vLight * Shadow();
#elif !defined(LIGHT_IN_COLOUR)
    vec3 light = uAmbient + vLight;
#endif
#ifdef LOCAL_LIGHTS
    vec3 n = normalize(vNormal);
    const float wrap = 0.35;
    // Only the programs for frames with point or spot lights have the loop: a software
    // rasteriser pays for all eight iterations on every pixel however few lights there are.
    for (int i = 0; i < 8; ++i) {
        if (i >= uLightCount) break;
        vec3 toLight = uLightPosition[i].xyz - vWorld;
        float d = length(toLight);
        vec3 l = toLight / max(d, 1e-4);
        float fall = clamp(1.0 - d / uLightColor[i].w, 0.0, 1.0);
        float strength = fall * fall * max((dot(n, l) + wrap) / (1.0 + wrap), 0.0);
        if (uLightPosition[i].w > 0.5) {
            float c = dot(-l, uLightDirection[i].xyz);
            strength *= smoothstep(uLightDirection[i].w, uLightInner[i], c);
        }
        light += uLightColor[i].rgb * strength;
    }
#endif
#if (!defined(WATER) && !defined(LIGHT_IN_COLOUR)) || defined(LOCAL_LIGHTS)
    base.rgb *= light;
#endif
#endif
#ifdef WATER
    fragColor = base;
#else
    fragColor = ShoreFoam(base);
#endif
}
)";

// Depth only (the shadow map).
inline constexpr const char* kDepthFragment = R"(
void main() {}
)";

// Particles: a unit quad per particle turned to face the camera.
inline constexpr const char* kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;  // -1 .. 1
layout(location = 1) in vec4 aCenterSize;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vec3 p = aCenterSize.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * 0.5 * aCenterSize.w;
    vCorner = aCorner;
    vColor = aColor;
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

// The corners run from -1 to 1 and the vertex shader halves them, so the size in aCenterSize.w is
// the quad's full width and r is 1 at the middle of each edge. The blob has its full alpha out to
// r 0.55, half of it at 0.775 and none from 1 on, so the quad's corners, where r reaches about
// 1.41, stay clear and no square outline shows. The colour leaves without being multiplied by
// alpha, unlike the overlay's, so the blend function must apply the source alpha itself.
inline constexpr const char* kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
    // A soft round blob.
    float r = length(vCorner);
    float a = vColor.a * (1.0 - smoothstep(0.55, 1.0, r));
    fragColor = vec4(vColor.rgb, a);
}
)";

// The overlay (GlOverlay): the UI, world labels and debug lines. Sprites are premultiplied; the
// atlas holds coverage; a dot fades out over the outer fifth of its radius (uv -1..1 across it).
// RIM: the program of text rims, which reads each glyph's box and rim width too.
inline constexpr const char* kOverlayVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aMode;
#ifdef RIM
layout(location = 4) in vec4 aGlyphBox;
layout(location = 5) in vec2 aRimStep;
#endif
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
#ifdef RIM
out vec4 vGlyphBox;
out vec2 vRimStep;
#else
out float vMode;
#endif
void main() {
    vUv = aUv;
    vColor = aColor;
#ifdef RIM
    vGlyphBox = aGlyphBox;
    vRimStep = aRimStep;
#else
    vMode = aMode;
#endif
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// RIM is tested before GLYPHS_ONLY and wins if both are defined. The variants share one blend
// state because each puts out premultiplied colour: a glyph or dot scales all four channels of
// vColor by its coverage, and a rim multiplies its plain colour by the alpha it has worked out.
// That alpha builds up as layers: with an opaque rim colour and two taps of coverage 0.5, clear is
// 0.5 * 0.5 = 0.25 and the alpha 0.75. The factor 0.7071 keeps the diagonal taps as far out as the
// straight ones. vMode is an interpolated float, so it is compared halfway between the whole
// numbers: 0 sprite, 1 glyph, 2 dot.
inline constexpr const char* kOverlayFragment = R"(
in vec2 vUv;
in vec4 vColor;
#ifdef RIM
in vec4 vGlyphBox;
in vec2 vRimStep;
#else
in float vMode;
uniform sampler2D uSprite;
#endif
uniform sampler2D uAtlas;
layout(location = 0) out vec4 fragColor;
#ifdef RIM
// The glyph's coverage at `uv`, held inside its box: past the box's edge the sample reads the
// atlas's empty border around the glyph, never a neighbouring glyph.
float Coverage(vec2 uv) {
    return texture(uAtlas, clamp(uv, vGlyphBox.xy, vGlyphBox.zw)).r;
}
#endif
void main() {
#if defined(RIM)
    // A rim round a glyph (vColor: the rim's colour, not premultiplied; a, its opacity where the
    // glyph covers fully): the glyph's coverage a rim's width away in eight directions, each
    // direction a layer of the rim's colour. Layers of one colour blended over one another leave
    // that colour at 1 - (1 - a1)(1 - a2)...: one quad here for the eight a layer at a time.
    const float diagonal = 0.7071;
    vec2 s = vRimStep, d = vRimStep * diagonal;
    float clear = (1.0 - vColor.a * Coverage(vUv + vec2(s.x, 0.0))) *
                  (1.0 - vColor.a * Coverage(vUv - vec2(s.x, 0.0))) *
                  (1.0 - vColor.a * Coverage(vUv + vec2(0.0, s.y))) *
                  (1.0 - vColor.a * Coverage(vUv - vec2(0.0, s.y))) *
                  (1.0 - vColor.a * Coverage(vUv + d)) *
                  (1.0 - vColor.a * Coverage(vUv - d)) *
                  (1.0 - vColor.a * Coverage(vUv + vec2(d.x, -d.y))) *
                  (1.0 - vColor.a * Coverage(vUv + vec2(-d.x, d.y)));
    float a = 1.0 - clear;
    fragColor = vec4(vColor.rgb * a, a);
#elif defined(GLYPHS_ONLY)
    // Text alone (world labels, most captions): a software rasteriser would pay for the other
    // branches on every pixel.
    fragColor = vColor * texture(uAtlas, vUv).r;
#else
    if (vMode < 0.5) {
        fragColor = texture(uSprite, vUv) * vColor;
    } else if (vMode < 1.5) {
        fragColor = vColor * texture(uAtlas, vUv).r;
    } else {
        float d = length(vUv);
        fragColor = vColor * (1.0 - smoothstep(0.8, 1.0, d));
    }
#endif
}
)";

// The finished picture onto the window: one triangle over the whole viewport.
inline constexpr const char* kBlitVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Alpha is written as 1 whatever the picture holds, because the passes before it leave other
// values there: the opaque surfaces store the foam's strength in alpha for the sea to blend by.
// Handing that on could let a window system that composes by alpha show the desktop through the
// shore. The uv from kBlitVertex covers the picture once over the viewport, so a viewport of
// another size scales the picture to fit, by the filter set on its texture.
inline constexpr const char* kBlitFragment = R"(
in vec2 vUv;
layout(location = 0) out vec4 fragColor;
uniform sampler2D uPicture;
void main() {
    fragColor = vec4(texture(uPicture, vUv).rgb, 1.0);
}
)";

// The multisampled picture resolved into the single-sampled one: each pixel the mean of its
// SAMPLES samples. Desktop GLSL only (GLSL ES 3.00 has no multisampled sampler). It reads vUv as
// the present pass does, so that the rasteriser sets up their triangles alike.
inline constexpr const char* kResolveFragment = R"(
in vec2 vUv;
layout(location = 0) out vec4 fragColor;
uniform sampler2DMS uPicture;
void main() {
    ivec2 texel = ivec2(vUv * vec2(textureSize(uPicture)));
    vec4 sum = vec4(0.0);
    for (int i = 0; i < SAMPLES; ++i) sum += texelFetch(uPicture, texel, i);
    fragColor = sum * (1.0 / float(SAMPLES));
}
)";

}  // namespace engine::gl::shaders
