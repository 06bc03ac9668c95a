/*
 * Turns JSON definitions into game objects inside a Scene, both for whole scene documents and for
 * single objects or prefabs created at run time. Build does the work recursively: it expands
 * prefab nodes, creates each object inactive, loads its components and descends into the children.
 * Bindings that components put off gather in deferred_ and run through ResolveDeferred once the
 * tree is complete. Only after that is the top object's active flag applied, so hooks meet a
 * finished, bound tree. Bad input is reported as a SceneError naming the place in the document.
 */
#include "platform/scene_builder.h"

#include <fstream>
#include <sstream>

#include "platform/component_registry.h"
#include "platform/engine.h"
#include "platform/lifecycle.h"
#include "platform/settings.h"
#include "reflect/json_depth.h"

namespace Kelo::Platform {

namespace {

// Absent keys leave the transform's current values alone. A single number is shorthand: rotation
// 90 becomes (0, 0, 90), and scale 2 becomes (2, 2, 2).
void ReadPlacement(const nlohmann::json& node, const std::string& place, Transform& t) {
  if (!node.is_object()) throw SceneError(place + ": expected an object");
  if (auto it = node.find("position"); it != node.end())
    t.position = ParseVec3(*it, place + ".position");
  if (auto it = node.find("rotation"); it != node.end()) {
    if (it->is_number())
      t.rotation = {0, 0, it->get<float>()};
    else
      t.rotation = ParseVec3(*it, place + ".rotation");
  }
  if (auto it = node.find("scale"); it != node.end()) {
    if (it->is_number()) {
      const float s = it->get<float>();
      t.scale = {s, s, s};
    } else {
      const Vec3 s = ParseVec3(*it, place + ".scale");
      // A scale list without three entries gets z = 1 whatever ParseVec3 put there, so [2, 3]
      // gives (2, 3, 1).
      t.scale = {s.x, s.y, it->size() == 3 ? s.z : 1.0f};
    }
  }
}

// Keys that are absent keep RectLayout's defaults. Build reads the same node again with
// ReadPlacement, so a "rect" may also hold position, rotation and scale.
RectLayout ReadRect(const nlohmann::json& node, const std::string& place) {
  RectLayout r;
  if (auto it = node.find("anchorMin"); it != node.end())
    r.anchorMin = ParseVec2(*it, place + ".anchorMin");
  if (auto it = node.find("anchorMax"); it != node.end())
    r.anchorMax = ParseVec2(*it, place + ".anchorMax");
  if (auto it = node.find("pivot"); it != node.end()) r.pivot = ParseVec2(*it, place + ".pivot");
  if (auto it = node.find("size"); it != node.end()) r.size = ParseVec2(*it, place + ".size");
  return r;
}

}  // namespace

std::shared_ptr<const nlohmann::json> ReadJsonFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw SceneError(path + ": cannot be read");
  std::stringstream text;
  text << in.rdbuf();
  const std::string content = text.str();
  // Nesting depth is checked on the raw text, before the parser builds anything from it.
  if (auto problem = ZeltUtility::JsonDepthProblem(content); !problem.empty())
    throw SceneError(path + ": " + problem);
  try {
    return std::make_shared<const nlohmann::json>(nlohmann::json::parse(content));
  } catch (const nlohmann::json::exception& e) {
    // A syntax error (with its line and column), or out_of_range for a number too large
    // for a double (with the number's text).
    std::string what = e.what();
    // The library's bracketed tag is cut off through "] ", so the user sees only the path and the
    // message after it; a message without a tag is kept whole.
    const auto tag = what.find("] ");  // "[json.exception.parse_error.101] ..."
    throw SceneError(path + ": " + (tag == std::string::npos ? what : what.substr(tag + 2)));
  }
}

SceneBuilder::SceneBuilder(Scene& scene, std::string source)
    : scene_(scene), source_(std::move(source)) {}

void SceneBuilder::BuildScene(std::shared_ptr<const nlohmann::json> document) {
  persistent_.clear();
  // On a value that is not an object, find returns end(), so the lookup can come before the
  // is_object check.
  const auto objects = document->find("objects");
  if (!document->is_object() || objects == document->end() || !objects->is_array())
    throw SceneError(source_ + ": expected {\"objects\": [...]}");
  // Each root's flag is remembered here and applied in the last loop, so no root becomes active
  // while later ones are still unbuilt.
  std::vector<std::pair<GameObject*, bool>> roots;
  for (size_t i = 0; i < objects->size(); ++i) {
    const auto& node = (*objects)[i];
    GameObject& root =
        Build(document, node, nullptr, source_ + ": objects[" + std::to_string(i) + "]");
    // A prefab's own flags hold unless its placement gives them.
    roots.emplace_back(&root, root.definition()->value("active", true));
    if (root.definition()->value("persistent", false)) persistent_.push_back(&root);
  }
  // A component may refer to an object further down the document, so binding waits until all roots
  // exist.
  ResolveDeferred();
  for (auto [root, active] : roots) root->SetActive(active);
}

GameObject& SceneBuilder::BuildObject(std::shared_ptr<const nlohmann::json> definition,
                                      GameObject* parent) {
  // Build stores the first object it creates in top_. When it throws it returns no reference, and
  // top_ is then the only handle on the partial subtree.
  top_ = nullptr;
  GameObject* object = nullptr;
  try {
    object = &Build(definition, *definition, parent, source_);
    ResolveDeferred();
  } catch (...) {
    // The pending bindings belong to the objects about to be destroyed, so they must not survive
    // into a later ResolveDeferred.
    deferred_.clear();
    // Nothing in the half-built subtree has run a hook: it is inactive until bound.
    if (top_) Lifecycle::DestroyNow(*top_);
    throw;
  }
  GameObject& result = *object;
  // This stands outside the try: the object is complete by now, and an exception from activation
  // does not tear it down.
  result.SetActive(result.definition()->value("active", true));
  return result;
}

// Lays a placement node over a copy of the prefab. Components and children are appended to the
// prefab's lists, and other keys replace its values: a prefab with components [A], placed with [B]
// and a new name, yields [A, B] under the new name.
std::shared_ptr<const nlohmann::json> SceneBuilder::ExpandPrefab(const nlohmann::json& node,
                                                                 const std::string& where) {
  const auto& name = node["prefab"];
  if (!name.is_string()) throw SceneError(where + ".prefab: expected a prefab name");
  // Counts the expansions still in progress, so a prefab that contains itself ends in an error,
  // not endless recursion.
  if (prefabDepth_ >= kMaxPrefabDepth)
    throw SceneError(where + ".prefab: prefabs nested deeper than " +
                     std::to_string(kMaxPrefabDepth) + " (does \"" + name.get<std::string>() +
                     "\" include itself?)");
  std::shared_ptr<const nlohmann::json> prefab;
  try {
    prefab = scene_.engine().scenes().LoadPrefab(name.get<std::string>());
  } catch (const SceneError& e) {
    throw SceneError(where + ".prefab: " + e.what());
  }
  if (!prefab->is_object()) throw SceneError(where + ".prefab: the prefab is not an object");
  // The loaded prefab is const and shared, so the merge works on its own copy.
  auto merged = std::make_shared<nlohmann::json>(*prefab);
  for (const auto& [key, value] : node.items()) {
    // Only the placement's own key is skipped. If the prefab is itself based on another, its
    // "prefab" key stays in the result and Build expands that one next.
    if (key == "prefab") continue;
    // When the prefab has no such list, the placement's value is simply assigned, and Build checks
    // its type later.
    if ((key == "components" || key == "children") && merged->contains(key)) {
      if (!value.is_array() || !(*merged)[key].is_array())
        throw SceneError(where + "." + key + ": expected a list");
      for (const auto& entry : value) (*merged)[key].push_back(entry);
    } else {
      (*merged)[key] = value;
    }
  }
  // The placement's kind of layout wins over the prefab's. Without this the merged node could hold
  // both keys, which Build rejects.
  if (node.contains("rect")) merged->erase("transform");
  if (node.contains("transform")) merged->erase("rect");
  return merged;
}

// `node` must lie inside `document`, because the object's definition points at the node while
// sharing ownership of the document.
GameObject& SceneBuilder::Build(const std::shared_ptr<const nlohmann::json>& document,
                                const nlohmann::json& node, GameObject* parent,
                                const std::string& where) {
  if (!node.is_object()) throw SceneError(where + ": expected an object definition");
  if (node.contains("prefab")) {
    const auto expanded = ExpandPrefab(node, where);
    ++prefabDepth_;
    // The depth stays raised until the prefab's whole subtree is built and drops on return or
    // exception alike, so prefabs side by side do not add up.
    struct Leave {
      int& depth;
      ~Leave() { --depth; }
    } leave{prefabDepth_};
    return Build(expanded, *expanded, parent, where);
  }
  const auto name = node.find("name");
  if (name == node.end() || !name->is_string()) throw SceneError(where + ": \"name\" is required");
  const bool isRect = node.contains("rect");
  if (isRect && node.contains("transform"))
    throw SceneError(where + ": give either \"rect\" or \"transform\", not both");

  GameObject& object = scene_.CreateObject(name->get<std::string>(), parent, isRect);
  // Children find top_ already set, so it keeps pointing at the outermost object.
  if (!top_) top_ = &object;
  // Built inactive so that no hook runs before the subtree is complete and bound; the top
  // object's caller restores the flag, children keep theirs.
  object.activeSelf_ = false;
  object.activeInHierarchy_ = false;
  // The aliasing constructor points at this node but keeps the whole document alive, so an
  // expanded prefab outlives the local pointer above and any object can be instantiated from its
  // definition later.
  object.definition_ = std::shared_ptr<const nlohmann::json>(document, &node);
  const std::string place = source_ + ": " + object.Path();

  // Checked here because the later value("active", true) calls would throw the JSON library's own
  // type error, not a SceneError, on a wrong type.
  for (const char* flag : {"active", "persistent"})
    if (auto value = node.find(flag); value != node.end() && !value->is_boolean())
      throw SceneError(place + "." + flag + ": expected true or false");
  if (isRect) {
    const auto& rect = node["rect"];
    if (!rect.is_object()) throw SceneError(place + ".rect: expected an object");
    object.rect_ = ReadRect(rect, place + ".rect");
    ReadPlacement(rect, place + ".rect", object.transform);
  } else if (auto t = node.find("transform"); t != node.end()) {
    ReadPlacement(*t, place + ".transform", object.transform);
  }

  if (auto list = node.find("components"); list != node.end()) {
    if (!list->is_array()) throw SceneError(place + ".components: expected a list");
    for (size_t i = 0; i < list->size(); ++i) {
      const auto& entry = (*list)[i];
      const std::string cplace = place + " components[" + std::to_string(i) + "]";
      if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
        throw SceneError(cplace + ": expected {\"type\": \"...\", ...}");
      const std::string type = entry["type"].get<std::string>();
      std::unique_ptr<Component> component = scene_.engine().registry().Create(type);
      if (!component) throw SceneError(cplace + ": unknown component type \"" + type + "\"");
      if (auto enabled = entry.find("enabled"); enabled != entry.end()) {
        if (!enabled->is_boolean()) throw SceneError(cplace + ".enabled: expected true or false");
        // Set before AddComponent, so the component joins its object with the right flag.
        component->enabled_ = enabled->get<bool>();
      }
      Component& added = object.AddComponent(std::move(component));
      // Passing deferred_ lets Load put off bindings to objects that may not be built yet.
      Settings settings(entry, cplace + " (" + type + ")", object, deferred_);
      added.Load(settings);
    }
  }

  if (auto children = node.find("children"); children != node.end()) {
    if (!children->is_array()) throw SceneError(place + ".children: expected a list");
    for (size_t i = 0; i < children->size(); ++i) {
      const auto& childNode = (*children)[i];
      GameObject& child =
          Build(document, childNode, &object, place + " children[" + std::to_string(i) + "]");
      // The field is written directly because the ancestors are still inactive; activating the top
      // object later takes it into account.
      child.activeSelf_ = child.definition()->value("active", true);
    }
  }
  return object;
}

void SceneBuilder::ResolveDeferred() {
  // The list is moved out before running, so a binding that queues another does not disturb the
  // loop.
  auto pending = std::move(deferred_);
  deferred_.clear();
  for (auto& bind : pending) bind();
}

GameObject& Scene::Instantiate(const GameObject& original, GameObject* parent) {
  if (!original.definition_)
    throw SceneError(original.Path() + ": made in code, it has no definition to copy");
  return Instantiate(original.definition_, parent);
}

GameObject& Scene::Instantiate(const std::shared_ptr<const nlohmann::json>& definition,
                               GameObject* parent) {
  SceneBuilder builder(*this, name_);
  return builder.BuildObject(definition, parent);
}

GameObject& Scene::InstantiatePrefab(const std::string& prefab, GameObject* parent,
                                     const std::string& objectName) {
  // Wrapping the name as a placement node sends it through the same expansion as a prefab placed
  // in a scene file.
  auto instance = std::make_shared<nlohmann::json>(nlohmann::json{{"prefab", prefab}});
  // An empty name is left out of the node, since a "name" key would replace the prefab's own.
  if (!objectName.empty()) (*instance)["name"] = objectName;
  SceneBuilder builder(*this, name_ + " (" + prefab + ")");
  return builder.BuildObject(std::move(instance), parent);
}

}  // namespace Kelo::Platform
