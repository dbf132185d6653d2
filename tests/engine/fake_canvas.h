#pragma once
// A canvas that records what is drawn, with monospace metrics: every code point is
// half the font size wide and a line is 1.2 font sizes high.
#include <string>
#include <vector>

#include "engine/text/utf8.h"
#include "engine/ui/canvas.h"

namespace engine {
class Texture {
public:
    std::string what;
    Vector2 size;
};
}  // namespace engine

struct FakeCanvas : engine::Canvas {
    struct Draw {
        const engine::Texture* texture;
        std::vector<engine::Vertex> vertices;
        int indices;
    };
    std::vector<Draw> draws;
    std::vector<std::string> rendered;     // texts passed to RenderText
    std::vector<engine::TexturePtr> keep;  // recorded draws point at these
    float scale = 1;                       // output pixels per unit (a window's size)
    float PixelScale() const override { return scale; }

    engine::TexturePtr Make(std::string what, engine::Vector2 size) {
        keep.push_back(std::make_shared<engine::Texture>(engine::Texture{std::move(what), size}));
        return keep.back();
    }

    engine::Vector2 MeasureText(engine::FontStyle, float size, const std::string& utf8) override {
        return {size * 0.5f * engine::CodePointCount(utf8), size * 1.2f};
    }
    float LineHeight(engine::FontStyle, float size) override { return size * 1.2f; }
    engine::TexturePtr LoadTexture(const std::string& path) override {
        if (path.find("missing") != std::string::npos) return nullptr;
        return Make(path, {64, 32});
    }
    engine::TexturePtr RoundedTexture(int radius) override {
        return Make("rounded", {radius * 2.0f + 2, radius * 2.0f + 2});
    }
    engine::Vector2 TextureSize(const engine::Texture& t) override { return t.size; }
    engine::TexturePtr RenderText(engine::FontStyle, float, engine::Color, const std::string& utf8) override {
        rendered.push_back(utf8);
        return Make(utf8, {10, 10});
    }
    void DrawTriangles(const engine::Texture* t, const engine::Vertex* v, int n, const int*, int ni) override {
        draws.push_back({t, std::vector<engine::Vertex>(v, v + n), ni});
    }
};
