#pragma once
// Mesa's software rasteriser (and some mobile drivers) compile a program for each combination
// of render state, target format and sampled texture kind at the first draw that uses it, which
// makes the game's first frame wait on dozens of compilations. WarmUp draws one small frame
// through the renderer with one of each kind of draw a race's first picture holds (the sun's
// shadow map, lit, unlit and water meshes, a flag, the sea blending in the shore's foam, a world
// label, a plain and a sprite UI image and text, text alone), then makes the picture's targets at
// their real size, so that those compilations, the targets and the glyph atlas are done before
// the game needs them. The picture is never swapped to the screen.
//
// The driver's programs depend on the kind of each texture a draw samples (each side a power of
// two or not), not on the sizes of the picture or the draws: the small frame's picture has sides
// of the same kinds as the real one, and its stand-in textures are of the kinds of the first
// frame's (the flags, the UI's sprites).
//
// It touches only the renderer, its context and the text layout (which only drawing uses), so it
// may run on another thread that holds the context while the main thread builds the scene.
namespace engine::gl {

class GlRenderBackend;

// The stand-in flag's size in texels: as the shipped flags are, its width is not a power of two
// and its height is.
inline constexpr int kWarmUpFlagWidth = 48, kWarmUpFlagHeight = 32;

// The context of `renderer` must be current. `width` x `height` is the picture the game's
// frames will have (the window's drawable), so its targets are made once.
void WarmUp(GlRenderBackend& renderer, int width, int height);

// The side of the small frame for a picture side of `side` pixels: at most 72, and a power of two
// exactly when `side` is one.
int WarmUpSide(int side);

}  // namespace engine::gl
