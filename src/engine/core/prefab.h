#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"

namespace engine {

class GameObject;

// A parsed prefab file: a template (one object node) or a scene ({"roots": [nodes]}).
//
// Node: {"name", "tag", "layer", "active",
//        "rect": {"anchorMin", "anchorMax", "pivot", "pos", "size", "scale", "rot"},
//        "pos"/"scale"/"rot" (for plain transforms),
//        "components": [{"type": "Image", field: value, ...}], "children": [...]}
// A node {"prefab": "templates/X", ...} nests a template; its own name, tag, layer,
// active and rect replace the template root's, its "components" entries set fields
// on the root's component of that type (or add one), its "children" are appended,
// and "overrides": {"Child/Path": {node fields}} reaches deeper objects.
//
// Errors in a node (unknown type or field, a bad value, a reference that does not
// resolve, a template that cannot load) name the file, the object path and the
// field; the rest of the tree still loads.
class Prefab {
public:
    ~Prefab();
    Prefab(const Prefab&) = delete;
    Prefab& operator=(const Prefab&) = delete;

    // Fails only when the text is not JSON or not an object.
    static Result<std::shared_ptr<Prefab>> Parse(std::string_view json, std::string fileName);
    // Loads "templates/X" through the loader (cached); null (and an error logged)
    // when missing or malformed.
    static std::shared_ptr<Prefab> Load(const std::string& path);
    // Where the text comes from: defaults to <path>.json under the first asset root that has it.
    static void SetLoader(std::function<std::optional<std::string>(const std::string& path)> loader);
    static void ClearCache();

    const std::string& fileName() const;
    bool isScene() const;

    // Errors go to the log, or into *errors when given.
    GameObject* Instantiate(GameObject* parent = nullptr) const;
    GameObject* Instantiate(GameObject* parent, std::vector<std::string>* errors) const;
    // Every root of a scene (a template gives its single root).
    std::vector<GameObject*> InstantiateRoots(GameObject* parent, std::vector<std::string>* errors) const;

    struct Impl;  // the parsed JSON; opaque outside prefab.cpp

private:
    explicit Prefab(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
