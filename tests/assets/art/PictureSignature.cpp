#include "PictureSignature.h"

#include <cmath>

#include <stb_image.h>

namespace art {

Rgba LoadRgba(const std::string& path, std::string* error) {
    Rgba out;
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (pixels == nullptr) {
        if (error != nullptr) *error = stbi_failure_reason();
        return out;
    }
    out.width = w;
    out.height = h;
    out.data.assign(pixels, pixels + size_t(w) * size_t(h) * 4);
    stbi_image_free(pixels);
    return out;
}

Signature MakeSignature(const Rgba& picture) {
    Signature s;
    const int cell = picture.width / Signature::GRID;
    const float perCell = float(cell * cell);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const uint8_t* p = &picture.data[(size_t(y) * picture.width + x) * 4];
            const int index = (y / cell) * Signature::GRID + (x / cell);
            const float alpha = p[3] / 255.0f;
            for (int c = 0; c < 3; ++c) s.colour[index][c] += p[c] / 255.0f * alpha / perCell;
            s.coverage[index] += alpha / perCell;
        }
    }
    return s;
}

float ColourDistance(const Signature& a, const Signature& b) {
    float sum = 0;
    for (size_t i = 0; i < a.colour.size(); ++i)
        for (int c = 0; c < 3; ++c) sum += std::fabs(a.colour[i][c] - b.colour[i][c]);
    return sum / float(a.colour.size() * 3);
}

float SilhouetteDistance(const Signature& a, const Signature& b) {
    float sum = 0;
    for (size_t i = 0; i < a.coverage.size(); ++i) sum += std::fabs(a.coverage[i] - b.coverage[i]);
    return sum / float(a.coverage.size());
}

bool ReadDistinct(const Signature& a, const Signature& b) {
    const float colour = ColourDistance(a, b);
    const float silhouette = SilhouetteDistance(a, b);
    return colour >= MIN_COLOUR_DISTANCE && silhouette >= MIN_SILHOUETTE_DISTANCE &&
           colour + silhouette >= MIN_COMBINED_DISTANCE;
}

}  // namespace art
