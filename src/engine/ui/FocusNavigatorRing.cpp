// The focus ring of FocusNavigator: the rounded outline, with a light halo, drawn around the
// focused element while the focus shows.
#include <algorithm>
#include <cmath>

#include "engine/ui/CanvasSnapshot.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/RectTransform.h"

// Both buffers are emptied before any early return, so a false result leaves no ring from an
// earlier call in them. The outline follows the element's rectangle as the snapshot placed it, so
// a focused element absent from the snapshot, or nearly transparent in it, gets none.
bool FocusNavigator::BuildRing(const CanvasSnapshot& snapshot, std::vector<Vertex>& vertices,
                               std::vector<uint32_t>& indices) const {
    vertices.clear();
    indices.clear();
    RectTransform* focused = _visible ? _focused.Get() : nullptr;
    if (!focused) {
        return false;
    }
    const CanvasSnapshot::Node* node = nullptr;
    for (const CanvasSnapshot::Node& n : snapshot.Nodes()) {
        if (n.rect == focused) {
            node = &n;
        }
    }
    if (!node || node->alpha < 0.05f) {
        return false;
    }
    const UiRect r = node->screen;
    const float gap = RING_GAP * _ringScale;
    const float width = std::max(2.0f, RING_WIDTH * _ringScale);
    // The lower bounds here and on the width keep thin lines visible at small scales.
    const float halo = std::max(1.5f, 1.5f * _ringScale);
    // Round corners, as the game's buttons and tiles have.
    const float corner = std::min(std::min(r.width, r.height) * 0.5f, 24 * _ringScale);
    constexpr int ARC = 6;
    // Appends one closed band of 28 point pairs, seven per corner. Adding inner and outer to the
    // corner radius keeps both edges concentric with the corner.
    auto loop = [&](float inner, float outer, Color color) {
        // Indices count from here, so the second band starts at vertex 56.
        const auto base = static_cast<uint32_t>(vertices.size());
        const Vec2 centres[4] = {{r.x + r.width - corner, r.y + r.height - corner},
                                 {r.x + corner, r.y + r.height - corner},
                                 {r.x + corner, r.y + corner},
                                 {r.x + r.width - corner, r.y + corner}};
        uint32_t count = 0;
        for (int c = 0; c < 4; ++c) {
            for (int i = 0; i <= ARC; ++i) {
                // Quarter c sweeps from c to c + 1 right angles, which is why the centres run
                // counter-clockwise from the upper right.
                const float a = (static_cast<float>(c) + static_cast<float>(i) / ARC) * 1.5707964f;
                const Vec2 d{std::cos(a), std::sin(a)};
                vertices.push_back({centres[c] + d * (corner + inner), {0, 0}, color});
                vertices.push_back({centres[c] + d * (corner + outer), {0, 0}, color});
                count += 1;
            }
        }
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t a = base + 2 * i;
            // The modulo joins pair 27 to pair 0; quads between neighbouring corners form the
            // straight sides.
            const uint32_t b = base + 2 * ((i + 1) % count);
            indices.insert(indices.end(), {a, a + 1, b + 1, a, b + 1, b});
        }
    };
    // The halo goes in first, so the ring's later triangles cover its middle and leave a rim on
    // either side.
    loop(gap - halo, gap + width + halo, Color{1, 1, 1, 0.9f});
    loop(gap, gap + width, _ringColor);
    return true;
}
