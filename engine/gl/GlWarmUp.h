#pragma once
// Mesa's software rasteriser (and some mobile drivers) compile a program for each combination
// of render state and target format at the first draw that uses it, which makes the game's
// first frame wait on dozens of compilations. WarmUp draws one small frame through the renderer
// with one of each kind of draw a race's first picture holds (the sun's shadow map, lit, unlit
// and water meshes, the sea blending in the shore's foam, a world label, a plain and a sprite UI
// image and text, text alone) at the real picture size, then presents it to the window's back
// buffer, so that those compilations, the picture's targets and the glyph atlas are done before the
// game needs them. The picture is never swapped to the screen.
//
// It touches only the renderer, its context and the text layout (which only drawing uses), so it
// may run on another thread that holds the context while the main thread builds the scene.
namespace engine::gl {

class GlRenderBackend;

// The context of `renderer` must be current. `width` x `height` is the picture the game's
// frames will have (the window's drawable), so its targets are made once.
void WarmUp(GlRenderBackend& renderer, int width, int height);

}  // namespace engine::gl
