#include "platform/settings.h"

#include "platform/scene.h"

namespace Kelo::Platform {

namespace {

std::vector<std::string_view> SplitPath(std::string_view path) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (start <= path.size()) {
    const size_t slash = path.find('/', start);
    const size_t end = slash == std::string_view::npos ? path.size() : slash;
    if (end > start) parts.push_back(path.substr(start, end - start));
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return parts;
}

float Number(const nlohmann::json& v, const std::string& place) {
  if (!v.is_number()) throw SceneError(place + ": expected a number");
  return v.get<float>();
}

}  // namespace

GameObject* ResolveReference(const GameObject& from, std::string_view path) {
  if (!(path.starts_with("./") || path.starts_with("../") || path == "." || path == ".."))
    return from.scene().Find(path);
  // Walk relative to `from`; ".." from a root steps to the scene level, where the next name
  // is a root.
  const GameObject* current = &from;
  bool sceneLevel = false;
  for (std::string_view part : SplitPath(path)) {
    if (part == ".") continue;
    if (part == "..") {
      if (sceneLevel) return nullptr;
      current = current->parent();
      sceneLevel = current == nullptr;
      continue;
    }
    current = sceneLevel ? from.scene().Find(part) : current->Find(part);
    sceneLevel = false;
    if (!current) return nullptr;
  }
  return sceneLevel ? nullptr : const_cast<GameObject*>(current);
}

Vec2 ParseVec2(const nlohmann::json& value, const std::string& place) {
  if (!value.is_array() || value.size() < 2 || value.size() > 3)
    throw SceneError(place + ": expected [x, y]");
  return {Number(value[0], place), Number(value[1], place)};
}

Vec3 ParseVec3(const nlohmann::json& value, const std::string& place) {
  if (!value.is_array() || value.size() < 2 || value.size() > 3)
    throw SceneError(place + ": expected [x, y] or [x, y, z]");
  return {Number(value[0], place), Number(value[1], place),
          value.size() == 3 ? Number(value[2], place) : 0.0f};
}

Color ParseColor(const nlohmann::json& value, const std::string& place) {
  if (value.is_string()) {
    if (auto c = Color::FromHex(value.get<std::string>())) return *c;
    throw SceneError(place + ": expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
  }
  if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
    return {Number(value[0], place), Number(value[1], place), Number(value[2], place),
            value.size() == 4 ? Number(value[3], place) : 1.0f};
  }
  throw SceneError(place + ": expected a colour");
}

Settings::Settings(const nlohmann::json& values, std::string place, GameObject& owner,
                   std::vector<std::function<void()>>& deferred)
    : values_(&values), place_(std::move(place)), owner_(&owner), deferred_(&deferred) {}

bool Settings::Has(std::string_view key) const {
  return Find(key) != nullptr;
}

const nlohmann::json* Settings::Find(std::string_view key) const {
  if (!values_->is_object()) return nullptr;
  auto it = values_->find(key);
  return it == values_->end() ? nullptr : &*it;
}

std::string Settings::Place(std::string_view key) const {
  return place_ + "." + std::string(key);
}

void Settings::Fail(std::string_view key, std::string_view message) const {
  throw SceneError(Place(key) + ": " + std::string(message));
}

float Settings::Float(std::string_view key, float fallback) const {
  const auto* v = Find(key);
  if (!v) return fallback;
  if (!v->is_number()) Fail(key, "expected a number");
  return v->get<float>();
}

double Settings::Double(std::string_view key, double fallback) const {
  const auto* v = Find(key);
  if (!v) return fallback;
  if (!v->is_number()) Fail(key, "expected a number");
  return v->get<double>();
}

int Settings::Int(std::string_view key, int fallback) const {
  const auto* v = Find(key);
  if (!v) return fallback;
  if (!v->is_number_integer()) Fail(key, "expected an integer");
  return v->get<int>();
}

bool Settings::Bool(std::string_view key, bool fallback) const {
  const auto* v = Find(key);
  if (!v) return fallback;
  if (!v->is_boolean()) Fail(key, "expected true or false");
  return v->get<bool>();
}

std::string Settings::String(std::string_view key, std::string fallback) const {
  const auto* v = Find(key);
  if (!v || v->is_null()) return fallback;
  if (!v->is_string()) Fail(key, "expected a string");
  return v->get<std::string>();
}

Vec2 Settings::GetVec2(std::string_view key, Vec2 fallback) const {
  const auto* v = Find(key);
  return v ? ParseVec2(*v, Place(key)) : fallback;
}

Vec3 Settings::GetVec3(std::string_view key, Vec3 fallback) const {
  const auto* v = Find(key);
  return v ? ParseVec3(*v, Place(key)) : fallback;
}

Color Settings::GetColor(std::string_view key, Color fallback) const {
  const auto* v = Find(key);
  return v ? ParseColor(*v, Place(key)) : fallback;
}

std::vector<std::string> Settings::Strings(std::string_view key) const {
  std::vector<std::string> out;
  const auto* v = Find(key);
  if (!v || v->is_null()) return out;
  if (!v->is_array()) Fail(key, "expected a list of strings");
  for (const auto& entry : *v) {
    if (!entry.is_string()) Fail(key, "expected a list of strings");
    out.push_back(entry.get<std::string>());
  }
  return out;
}

std::vector<float> Settings::Floats(std::string_view key) const {
  std::vector<float> out;
  const auto* v = Find(key);
  if (!v || v->is_null()) return out;
  if (!v->is_array()) Fail(key, "expected a list of numbers");
  for (const auto& entry : *v) out.push_back(Number(entry, Place(key)));
  return out;
}

}  // namespace Kelo::Platform
