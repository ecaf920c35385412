/*
 * Turns JSON text into a live tree of game objects. Parse checks the text and keeps it as a JSON
 * tree; LoadPrefab caches the result by path; InstantiateRoots hands that tree to a Builder, which
 * creates objects, sets fields and collects "@" references to resolve once its roots exist. A
 * nested template goes back through LoadPrefab and InstantiateRoots with a Builder of its own, but
 * shares the caller's error list. The loader, the cache and the stack of templates being built are
 * process-wide statics, and building leaves the parsed JSON unchanged, so one Prefab can be
 * instantiated repeatedly.
 */
#include "engine/core/prefab.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/assets/resources.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/object_system.h"
#include "engine/core/transform.h"

namespace engine {

using Json = nlohmann::ordered_json;

struct Prefab::Impl {
    std::string fileName;
    Json root;
    // Set by Parse once "roots" is known to be an array, so BuildRoots can index that key without
    // checking it again.
    bool scene = false;
};

namespace {

// An empty function means no loader was installed, and LoadPrefab then reads from the asset roots.
// Being a function-local static, it is constructed on first use, whatever the order of static
// initialisation.
std::function<std::optional<std::string>(const std::string&)>& Loader() {
    static std::function<std::optional<std::string>(const std::string&)> loader;
    return loader;
}

// Keyed by the path as requested, without ".json". Clearing it drops only the cache's own
// reference; a Prefab still held elsewhere stays alive.
std::map<std::string, std::shared_ptr<Prefab>>& Cache() {
    static std::map<std::string, std::shared_ptr<Prefab>> cache;
    return cache;
}

// Roots are tried in order and the first file that opens wins. An empty file counts as found: it
// yields an empty string, which Parse then rejects as invalid JSON, rather than "not found".
std::optional<std::string> ReadAssetFile(const std::string& path) {
    for (const auto& root : Resources::Roots()) {
        std::ifstream in(root + "/" + path + ".json", std::ios::binary);
        if (!in) continue;
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    return std::nullopt;
}

// Writes error only when it returns null. Failures are not cached, so a later call for the same
// path tries again.
std::shared_ptr<Prefab> LoadPrefab(const std::string& path, std::string& error) {
    auto& cache = Cache();
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    auto& loader = Loader();
    // An installed loader replaces the file lookup entirely; when it returns nothing, the asset
    // roots are not searched as a fallback.
    std::optional<std::string> text = loader ? loader(path) : ReadAssetFile(path);
    if (!text) {
        error = path + ".json: not found";
        return nullptr;
    }
    auto parsed = Prefab::Parse(*text, path + ".json");
    if (!parsed) {
        error = parsed.error();
        return nullptr;
    }
    cache[path] = *parsed;
    return *parsed;
}

// Templates being built right now, to catch a template that contains itself.
std::vector<std::string>& BuildStack() {
    // Shared by all builders, because each nested template gets a new Builder and a per-builder
    // list could not see the outer ones.
    static std::vector<std::string> stack;
    return stack;
}

// Registered during static initialisation, so component fields that hold a Prefab load through the
// same cache. The callback returns only a pointer, so a failed load shows up as null without its
// message.
[[maybe_unused]] const bool kPrefabFieldsRegistered = [] {
    Fields::RegisterResourceType<Prefab>([](const std::string& path) {
        std::string error;
        return LoadPrefab(path, error);
    });
    return true;
}();

// Splits "Enemy[2]" into {"Enemy", 2}. The number must fill the brackets completely: "Enemy[]" and
// "Enemy[2x]" come back whole with index 0, as does a plain "Enemy", so a missing index means the
// first match.
std::pair<std::string_view, int> SplitIndex(std::string_view s) {
    if (s.size() >= 3 && s.back() == ']') {
        const auto open = s.rfind('[');
        int i = 0;
        if (open != std::string_view::npos) {
            auto [p, ec] = std::from_chars(s.data() + open + 1, s.data() + s.size() - 1, i);
            if (ec == std::errc() && p == s.data() + s.size() - 1) return {s.substr(0, open), i};
        }
    }
    return {s, 0};
}

// Keeps error messages short: a dump of 61 characters or more is cut to 57 plus "...", which makes
// exactly 60.
std::string Describe(const Json& j) {
    std::string s = j.dump();
    return s.size() > 60 ? s.substr(0, 57) + "..." : s;
}

// One instantiation of one prefab file. Nested templates get their own builder,
// so their "@" references stay relative to their own root.
class Builder final : public FieldReader {
public:
    Builder(const Prefab::Impl& prefab, std::vector<std::string>& errors) : prefab_(prefab), errors_(errors) {}

    std::vector<GameObject*> BuildRoots(GameObject* parent) {
        if (prefab_.scene) {
            const Json& list = prefab_.root["roots"];
            for (std::size_t i = 0; i < list.size(); ++i) {
                // A node that fails to build is left out, so roots_ can be shorter than the JSON
                // list, and an index in a reference counts only the roots that were built.
                if (GameObject* o = BuildNode(list[i], parent, "")) roots_.push_back(o);
            }
        } else if (GameObject* o = BuildNode(prefab_.root, parent, "")) {
            roots_.push_back(o);
        }
        // Must follow the loop, since Resolve searches roots_ and a root is added there only after
        // its whole subtree is built.
        ResolveReferences();
        return roots_;
    }

    // Field readers know the value but not which object it belongs to, so the location comes from
    // where_, which has to be set before each read.
    void Fail(std::string message) override { errors_.push_back(where_ + ": " + message); }
    // Copies where_ and current_ now, because both will have moved on by the time the reference is
    // resolved.
    void DeferReference(std::string path, Resolver resolve) override {
        refs_.push_back({std::move(path), std::move(resolve), where_, current_.first, current_.second});
    }

private:
    struct Deferred {
        std::string path;
        Resolver resolve;
        std::string where;
        // Together with field, identifies the value this reference belongs to, so that setting the
        // same field again can discard it.
        const Component* component = nullptr;
        const FieldInfo* field = nullptr;
    };

    // Builds the location prefix of an error, for example "menu.json: Panel/Title: rect.size". An
    // empty object path is shown as "(root)".
    std::string At(const std::string& objectPath, const std::string& what = {}) const {
        std::string s = prefab_.fileName + ": " + (objectPath.empty() ? "(root)" : objectPath);
        if (!what.empty()) s += ": " + what;
        return s;
    }
    void Error(const std::string& objectPath, const std::string& what, const std::string& message) {
        errors_.push_back(At(objectPath, what) + ": " + message);
    }

    // A name of the wrong type gives the fallback here without an error; ApplyNode reports it when
    // it reaches the "name" key.
    static std::string NodeName(const Json& node, const char* fallback) {
        auto it = node.find("name");
        return it != node.end() && it->is_string() ? it->get<std::string>() : std::string(fallback);
    }

    GameObject* BuildNode(const Json& node, GameObject* parent, const std::string& parentPath) {
        if (!node.is_object()) {
            Error(parentPath, "children", "expected an object node, found " + Describe(node));
            return nullptr;
        }
        const bool isTemplate = node.contains("prefab");
        // The empty fallback for a template marks "no name given", so that below the path takes
        // the name of the template's own root.
        const std::string name = NodeName(node, isTemplate ? "" : "GameObject");
        std::string path = parentPath.empty() ? name : parentPath + "/" + name;

        GameObject* o = nullptr;
        if (isTemplate) {
            o = BuildTemplate(node, parent, path);
            if (!o) return nullptr;
            if (name.empty()) path = parentPath.empty() ? o->name() : parentPath + "/" + o->name();
        } else {
            // The transform kind has to be chosen at creation: ApplyRect only fills in an existing
            // RectTransform and fails if there is none.
            o = GameObject::Create(name, parent, node.contains("rect"));
        }
        ApplyNode(node, o, path, isTemplate);
        return o;
    }

    // Returns null after recording an error, and BuildNode then drops the whole node, including
    // its children and overrides.
    GameObject* BuildTemplate(const Json& node, GameObject* parent, const std::string& path) {
        const Json& ref = node["prefab"];
        if (!ref.is_string()) {
            Error(path, "prefab", "expected a template path, found " + Describe(ref));
            return nullptr;
        }
        const std::string templatePath = ref.get<std::string>();
        auto& stack = BuildStack();
        // Only paths currently being built are on the stack, so two siblings may use the same
        // template. If A nests B and B nests A, the chain ends when a path already on the stack
        // comes up again.
        if (std::find(stack.begin(), stack.end(), templatePath) != stack.end()) {
            Error(path, "prefab", "template \"" + templatePath + "\" contains itself");
            return nullptr;
        }
        std::string loadError;
        auto prefab = LoadPrefab(templatePath, loadError);
        if (!prefab) {
            Error(path, "prefab", "cannot load template \"" + templatePath + "\" (" + loadError + ")");
            return nullptr;
        }
        if (prefab->isScene()) {
            Error(path, "prefab", "\"" + templatePath + "\" is a scene, not a template");
            return nullptr;
        }
        stack.push_back(templatePath);
        // The template's own references are resolved before this returns, relative to its own
        // root. The caller's name, components and overrides are applied afterwards, on top of the
        // finished tree. The local shared_ptr keeps the parsed template alive meanwhile, even if
        // the cache is cleared.
        auto roots = prefab->InstantiateRoots(parent, &errors_);
        stack.pop_back();
        return roots.empty() ? nullptr : roots.front();
    }

    // Keys are applied in file order, since ordered_json keeps it. isOverride is true for a
    // template's root and for targets of "overrides": it makes component entries update existing
    // components and allows the "overrides" key, which is an unknown property on a plain node.
    void ApplyNode(const Json& node, GameObject* o, const std::string& path, bool isOverride) {
        for (auto it = node.begin(); it != node.end(); ++it) {
            const std::string& key = it.key();
            const Json& v = it.value();
            where_ = At(path, key);
            if (key == "name") {
                if (v.is_string()) {
                    o->SetName(v.get<std::string>());
                } else {
                    Fail("expected a string, found " + Describe(v));
                }
            } else if (key == "tag") {
                if (v.is_string()) {
                    o->SetTag(v.get<std::string>());
                } else {
                    Fail("expected a string, found " + Describe(v));
                }
            } else if (key == "layer") {
                // Starts from the current value, so if the read reports an error without writing,
                // the setter puts back what was there. The other properties follow the same
                // pattern.
                int layer = o->layer();
                FieldType<int>::Read(FieldValue(v), layer, *this);
                o->SetLayer(layer);
            } else if (key == "active") {
                bool active = o->activeSelf();
                FieldType<bool>::Read(FieldValue(v), active, *this);
                o->SetActive(active);
            } else if (key == "rect") {
                ApplyRect(v, o, path);
            } else if (key == "pos" || key == "scale" || key == "rot") {
                ApplyPlacement(key, v, o->transform());
            } else if (key == "components") {
                ApplyComponents(v, o, path, isOverride);
            } else if (key == "children") {
                if (!v.is_array()) {
                    Fail("expected an array, found " + Describe(v));
                    continue;
                }
                for (std::size_t i = 0; i < v.size(); ++i) BuildNode(v[i], o, path);
            } else if (key == "prefab") {
                // handled by BuildNode
            } else if (key == "overrides" && isOverride) {
                ApplyOverrides(v, o, path);
            } else {
                Fail("unknown property");
            }
        }
    }

    // Also serves "scale" and "rot" inside "rect". There "pos" is handled by ApplyRect as the
    // anchored position, while here it is the local position. Any key other than "pos" and "scale"
    // is taken as a rotation, so callers must filter keys first.
    void ApplyPlacement(const std::string& key, const Json& v, Transform& t) {
        const FieldValue fv(v);
        if (key == "pos") {
            Vec3 p = t.localPosition();
            FieldType<Vec3>::Read(fv, p, *this);
            t.SetLocalPosition(p);
        } else if (key == "scale") {
            Vec3 s = t.localScale();
            FieldType<Vec3>::Read(fv, s, *this);
            t.SetLocalScale(s);
        } else {
            float r = t.localRotation();
            FieldType<float>::Read(fv, r, *this);
            t.SetLocalRotation(r);
        }
    }

    void ApplyRect(const Json& v, GameObject* o, const std::string& path) {
        RectTransform* rt = o->rectTransform();
        if (!rt) {
            Fail("the object has a plain transform (a template root without \"rect\")");
            return;
        }
        if (!v.is_object()) {
            Fail("expected an object, found " + Describe(v));
            return;
        }
        for (auto it = v.begin(); it != v.end(); ++it) {
            const std::string& key = it.key();
            const FieldValue fv(it.value());
            // Narrows the location from "rect" to the single key, so a bad value is reported as,
            // say, "rect.pivot".
            where_ = At(path, "rect." + key);
            Vec2 x;
            if (key == "anchorMin" || key == "anchorMax" || key == "pivot" || key == "pos" || key == "size") {
                x = key == "anchorMin"   ? rt->anchorMin()
                    : key == "anchorMax" ? rt->anchorMax()
                    : key == "pivot"     ? rt->pivot()
                    : key == "pos"       ? rt->anchoredPosition()
                                         : rt->sizeDelta();
                FieldType<Vec2>::Read(fv, x, *this);
                if (key == "anchorMin") rt->SetAnchorMin(x);
                if (key == "anchorMax") rt->SetAnchorMax(x);
                if (key == "pivot") rt->SetPivot(x);
                if (key == "pos") rt->SetAnchoredPosition(x);
                if (key == "size") rt->SetSizeDelta(x);
            } else if (key == "scale" || key == "rot") {
                ApplyPlacement(key, it.value(), *rt);
            } else {
                Fail("unknown property");
            }
        }
    }

    void ApplyComponents(const Json& list, GameObject* o, const std::string& path, bool isOverride) {
        if (!list.is_array()) {
            Fail("expected an array, found " + Describe(list));
            return;
        }
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Json& entry = list[i];
            const std::string slot = "components[" + std::to_string(i) + "]";
            // The order of the tests matters: indexing a const JSON object by a key it lacks is
            // undefined, so contains must come before entry["type"].
            if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
                Error(path, slot, "expected {\"type\": \"Name\", ...}, found " + Describe(entry));
                continue;
            }
            const std::string typeName = entry["type"].get<std::string>();
            const ComponentType* type = ComponentRegistry::Find(typeName);
            if (!type) {
                Error(path, slot, "unknown component type \"" + typeName + "\"");
                continue;
            }
            Component* c = nullptr;
            if (isOverride) {
                // Takes the first live component whose exact type matches; a derived type does not
                // count. A plain node skips this search, so two entries of one type there create
                // two components, while in an override the second entry updates the component the
                // first one found or added.
                for (Component* existing : o->components())
                    if (existing->IsAlive() && std::type_index(typeid(*existing)) == type->type) {
                        c = existing;
                        break;
                    }
            }
            if (!c) {
                c = type->create();
                // Attached before its fields are read. This relies on Awake being suspended for
                // the build, otherwise the component would wake with default values.
                o->AttachComponent(c);
            }
            for (auto it = entry.begin(); it != entry.end(); ++it) {
                const std::string& key = it.key();
                if (key == "type") continue;
                where_ = At(path, typeName + "." + key);
                if (key == "enabled") {
                    bool enabled = c->enabled();
                    FieldType<bool>::Read(FieldValue(it.value()), enabled, *this);
                    c->SetEnabled(enabled);
                    continue;
                }
                const FieldInfo* field = type->FindField(key);
                if (!field) {
                    Fail("unknown field");
                    continue;
                }
                // A field set twice (a template override, then "overrides"): the
                // references waiting for the first value point into storage that
                // the second read replaces.
                std::erase_if(refs_, [&](const Deferred& d) { return d.component == c && d.field == field; });
                // Tags references deferred by this read with their component and field; it is
                // cleared right after, so the tag cannot leak onto references from elsewhere.
                current_ = {c, field};
                field->read(*c, FieldValue(it.value()), *this);
                current_ = {};
            }
        }
    }

    void ApplyOverrides(const Json& v, GameObject* o, const std::string& path) {
        if (!v.is_object()) {
            Fail("expected an object of \"Child/Path\": {...}, found " + Describe(v));
            return;
        }
        for (auto it = v.begin(); it != v.end(); ++it) {
            // Looked up relative to the template's root in the tree as it stands now, so objects
            // from "children" can be reached only if that key comes before "overrides" in the
            // file.
            GameObject* target = o->Find(it.key());
            if (!target) {
                Error(path, "overrides." + it.key(), "no such object in the template");
                continue;
            }
            if (!it.value().is_object()) {
                Error(path, "overrides." + it.key(), "expected an object, found " + Describe(it.value()));
                continue;
            }
            ApplyNode(it.value(), target, path + "/" + it.key(), true);
        }
    }

    // In a template an empty path means the root and other paths start below it. In a scene,
    // "Enemy[1]/Gun" splits at the slash into "Enemy[1]" and "Gun"; the first root named Enemy is
    // passed over, and Gun is searched for under the second.
    GameObject* Resolve(const std::string& path) const {
        if (roots_.empty()) return nullptr;
        if (!prefab_.scene) return path.empty() ? roots_.front() : roots_.front()->Find(path);
        // Scenes: the first segment names a root.
        const auto slash = path.find('/');
        auto [name, index] = SplitIndex(std::string_view(path).substr(0, slash));
        int seen = 0;
        for (GameObject* r : roots_) {
            // seen advances only when the name matches, because the || stops early otherwise; it
            // therefore counts roots of the same name, not all roots.
            if (r->name() != name || seen++ != index) continue;
            return slash == std::string::npos ? r : r->Find(std::string_view(path).substr(slash + 1));
        }
        return nullptr;
    }

    // A reference can fail in two ways, with a missing target or with a target the resolver
    // refuses, giving its reason in why. Either is recorded and the rest are still resolved.
    void ResolveReferences() {
        for (Deferred& d : refs_) {
            GameObject* target = Resolve(d.path);
            if (!target) {
                errors_.push_back(d.where + ": reference \"@" + d.path + "\" not found");
                continue;
            }
            std::string why;
            if (!d.resolve(target, why)) errors_.push_back(d.where + ": \"@" + d.path + "\" " + why);
        }
        refs_.clear();
    }

    const Prefab::Impl& prefab_;
    std::vector<std::string>& errors_;
    std::vector<GameObject*> roots_;
    std::vector<Deferred> refs_;
    std::string where_;
    std::pair<const Component*, const FieldInfo*> current_{nullptr, nullptr};
};

}  // namespace

Prefab::Prefab(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because destroying the unique_ptr needs the complete Impl, which the header only
// declares.
Prefab::~Prefab() = default;

// Checks only the outer shape; bad nodes, types and fields surface at instantiation. An empty
// object is a valid template and builds one object named "GameObject".
Result<std::shared_ptr<Prefab>> Prefab::Parse(std::string_view json, std::string fileName) {
    auto impl = std::make_unique<Impl>();
    impl->fileName = std::move(fileName);
    try {
        impl->root = Json::parse(json.begin(), json.end());
    } catch (const Json::parse_error& e) {
        return Result<std::shared_ptr<Prefab>>::Fail(impl->fileName + ": not valid JSON (" + e.what() + ")");
    }
    if (!impl->root.is_object()) {
        return Result<std::shared_ptr<Prefab>>::Fail(impl->fileName + ": expected an object node or {\"roots\": [...]}");
    }
    if (impl->root.contains("roots")) {
        if (!impl->root["roots"].is_array()) {
            return Result<std::shared_ptr<Prefab>>::Fail(impl->fileName + ": \"roots\" must be an array of nodes");
        }
        impl->scene = true;
    }
    // The constructor is private, so make_shared could not call it.
    return Result<std::shared_ptr<Prefab>>::Ok(std::shared_ptr<Prefab>(new Prefab(std::move(impl))));
}

std::shared_ptr<Prefab> Prefab::Load(const std::string& path) {
    std::string error;
    auto p = LoadPrefab(path, error);
    if (!p) Log::Error(error);
    return p;
}

void Prefab::SetLoader(std::function<std::optional<std::string>(const std::string& path)> loader) {
    Loader() = std::move(loader);
    // Cached prefabs came from the previous source, and the same path may give different text
    // under the new loader.
    Cache().clear();
}

void Prefab::ClearCache() { Cache().clear(); }

const std::string& Prefab::fileName() const { return impl_->fileName; }
bool Prefab::isScene() const { return impl_->scene; }

GameObject* Prefab::Instantiate(GameObject* parent) const { return Instantiate(parent, nullptr); }

// For a scene this returns just the first root, though all of them are created. Null means no root
// was built.
GameObject* Prefab::Instantiate(GameObject* parent, std::vector<std::string>* errors) const {
    auto roots = InstantiateRoots(parent, errors);
    return roots.empty() ? nullptr : roots.front();
}

std::vector<GameObject*> Prefab::InstantiateRoots(GameObject* parent, std::vector<std::string>* errors) const {
    std::vector<std::string> local;
    // With a caller's list, local stays empty and the logging loop below does nothing. Nested
    // templates pass their builder's list, so their errors reach the outermost call and are
    // reported once.
    std::vector<std::string>& sink = errors ? *errors : local;
    // Nested templates come through here as well, so these calls nest; objects wake only at the
    // outermost ResumeAwake, after the outer overrides have been applied.
    ObjectSystem::SuspendAwake();
    Builder builder(*impl_, sink);
    auto roots = builder.BuildRoots(parent);
    // Awake once the whole tree, fields and references included, is in place.
    ObjectSystem::ResumeAwake(roots);
    for (const std::string& e : local) Log::Error(e);
    return roots;
}

}  // namespace engine
