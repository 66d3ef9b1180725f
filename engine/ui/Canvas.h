#pragma once
// The top of a UI tree drawn over the cameras' picture (screen-space overlay). A top-level canvas
// covers the screen: its rectangle is the screen divided by the scale factor (from a
// CanvasScaler on the same object, else `scaleFactor`), so children are laid out in reference
// pixels and world x, y under it are screen pixels. Canvases with a higher sortingOrder are
// drawn over, and hit before, lower ones.
#include <vector>

#include "engine/Component.h"

namespace engine {

class Graphic;
struct CanvasFrame;

class Canvas : public Component {
public:
    int sortingOrder = 0;
    float scaleFactor = 1.0f;  // used without a CanvasScaler; > 0

    // Not nested inside another canvas.
    bool isRootCanvas() const;
    // The scale in use (the scaler's for the current screen, else scaleFactor).
    float currentScaleFactor() const;
    // Fits the canvas to the screen and writes every rectangle below it into its transform.
    void Layout();
    // The active graphics below this canvas, back to front (hierarchy order).
    std::vector<Graphic*> GraphicsInDrawOrder() const;
    // Lays the canvas out and appends its graphics to `frame` (emptied by the caller); the render
    // step calls it for every enabled root canvas.
    void BuildFrame(CanvasFrame& frame);

    void Awake() override { Layout(); }
    void OnEnable() override;
    void OnDisable() override;

    template <class B>
    static void Reflect(B& t) {
        t.Field("sortingOrder", &Canvas::sortingOrder);
        t.Field("scaleFactor", &Canvas::scaleFactor);
    }

private:
    bool registered_ = false;  // joined the render lists as a root canvas
};

}  // namespace engine
