// Small builders for canvas content shared by the menu and level page scenes: rectangles, labels,
// pictures and buttons placed by anchor in canvas units.
#pragma once

#include <functional>
#include <string>

#include "platform/math/vector.h"

namespace cubi {

class Object;
class World;
class Label;
class Canvas;

namespace scene_ui {

// A canvas scaled with the screen height, so controls keep their size from 4:3 to 21:9.
Object* AddCanvas(World& w, const std::string& name, Object* parent = nullptr, int sortingOrder = 0);
Object* AddRect(World& w, const std::string& name, Object* parent, Vector2 anchor, Vector2 size,
                Vector2 offset = {0, 0}, Vector2 pivot = {0.5f, 0.5f});
Object* AddImage(World& w, const std::string& name, Object* parent, const std::string& sprite, Vector2 anchor,
                 Vector2 size, Vector2 offset = {0, 0}, Vector2 pivot = {0.5f, 0.5f});
Label* AddLabel(World& w, const std::string& name, Object* parent, Vector2 anchor, Vector2 size,
                Vector2 offset, int fontSize, Color color, const std::string& text = {});
// A picture button "<picture>_normal/_pressed/_disabled" whose click sends method to target.
Object* AddButton(World& w, const std::string& name, Object* parent, const std::string& picture,
                  Vector2 anchor, Vector2 size, Vector2 offset, Object* target, const std::string& method);

}  // namespace scene_ui
}  // namespace cubi
