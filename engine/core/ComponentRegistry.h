#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Folders.h"
#include "engine/core/Json.h"
#include "engine/core/Numbers.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

/// Turns reference paths of data files into objects once every object of a scene or template
/// exists. Field readers defer their reference work to it.
class ReferenceResolver {
public:
    virtual ~ReferenceResolver() = default;
    /// The object at a path ("Canvas/Score", "Main Camera"); throws with a clear message.
    virtual SceneObject* resolve(const std::string& path) = 0;
    /// The path a reference to `target` is written as.
    virtual std::string pathOf(const SceneObject& target) const { return target.transform().path(); }
    /// The assets folder that asset fields (materials, meshes, textures, shaders) are read from.
    virtual std::filesystem::path assetsFolder() const { return Folders::processDefaults().assets; }

    /// Queues work for when every object exists; `where` names the object and field for errors.
    void defer(std::string where, std::function<void()> work) {
        deferred_.push_back({std::move(where), std::move(work)});
    }
    /// Runs the queued work; an error names where it came from.
    void resolveAll();

    template <class T> T* resolveAs(const std::string& path);

private:
    struct Deferred {
        std::string where;
        std::function<void()> work;
    };
    std::vector<Deferred> deferred_;
};

/// One editor-set field of a component type: how to read it from and write it to data.
struct FieldInfo {
    std::string name;
    std::function<void(Component&, const Json&, ReferenceResolver&)> read;
    std::function<Json(const Component&, const ReferenceResolver&)> write;
};

/// What the engine knows of a component class: its type name, how to make one, its fields, the
/// no-argument operations that buttons and scripts call by name, and its named routines.
struct TypeInfo {
    std::string name;
    std::type_index type = std::type_index(typeid(void));
    std::function<std::unique_ptr<Component>()> create;
    std::uint16_t hooks = 0;
    std::vector<FieldInfo> fields;
    std::map<std::string, std::function<void(Component&)>> operations;
    std::map<std::string, std::function<Routine(Component&)>> routines;

    const FieldInfo* field(const std::string& fieldName) const;
};

/// The process-wide table of component classes (class metadata only; no run-time state).
class ComponentRegistry {
public:
    static ComponentRegistry& instance();

    /// Registers a class; throws EngineError when its type name is taken already.
    TypeInfo& add(TypeInfo info);
    const TypeInfo* find(const std::string& name) const;
    const TypeInfo* find(std::type_index type) const;
    std::vector<const TypeInfo*> all() const;
    /// Calls "Type.Operation" on the first component of that type on `object`; throws EngineError
    /// when the type, the component or the operation does not exist.
    static void callOperation(SceneObject& object, const std::string& qualifiedName);

private:
    std::map<std::string, std::unique_ptr<TypeInfo>> byName_;
    std::map<std::type_index, TypeInfo*> byType_;
};

template <class T> struct IsHandle : std::false_type {};
template <class T> struct IsHandle<Handle<T>> : std::true_type { using Target = T; };

/// A plain field value from data: numbers through the strict helper (whole and in range for
/// integers, finite for floats), everything else through its JSON conversion.
template <class V> V readFieldValue(const Json& j, const std::string& what) {
    if constexpr (std::is_integral_v<V> && !std::is_same_v<V, bool>) {
        return jsonInt<V>(j, what);
    } else if constexpr (std::is_same_v<V, float>) {
        return jsonFloat(j, what);
    } else if constexpr (std::is_same_v<V, double>) {
        return jsonDouble(j, what);
    } else {
        return j.get<V>();
    }
}

/// Reads and writes one field value of type V.
template <class V> struct FieldCodec {
    static void read(V& value, const Json& j, ReferenceResolver&, const std::string& where) {
        value = readFieldValue<V>(j, where);
    }
    static Json write(const V& value, const ReferenceResolver&) { return Json(value); }
};

template <class T> struct FieldCodec<Handle<T>> {
    static void read(Handle<T>& value, const Json& j, ReferenceResolver& r, const std::string& where) {
        if (j.is_null()) {
            value.reset();
            return;
        }
        if (!j.is_string()) throw std::invalid_argument("a reference must be a path string, got " + j.dump());
        std::string path = j.get<std::string>();
        r.defer(where, [&value, &r, path] { value = Handle<T>(r.template resolveAs<T>(path)); });
    }
    static Json write(const Handle<T>& value, const ReferenceResolver& r) {
        T* t = value.get();
        if (!t) return nullptr;
        if constexpr (std::is_same_v<T, SceneObject>) {
            return r.pathOf(*t);
        } else {
            return r.pathOf(t->sceneObject());
        }
    }
};

template <class E> struct FieldCodec<std::vector<E>> {
    static void read(std::vector<E>& value, const Json& j, ReferenceResolver& r, const std::string& where) {
        if (!j.is_array()) throw std::invalid_argument("expected a list, got " + j.dump());
        value.clear();
        value.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i)
            FieldCodec<E>::read(value[i], j[i], r, where);
    }
    static Json write(const std::vector<E>& value, const ReferenceResolver& r) {
        Json out = Json::array();
        for (const auto& e : value)
            out.push_back(FieldCodec<E>::write(e, r));
        return out;
    }
};

/// Registers component class T under a type name: put one of these in T's own source file.
///     static const auto reg = ComponentType<Timer>("Timer").operation("Run", &Timer::Run);
template <class T> class ComponentType {
public:
    explicit ComponentType(const std::string& name) {
        TypeInfo info;
        info.name = name;
        info.type = std::type_index(typeid(T));
        info.create = [] { return std::unique_ptr<Component>(new T()); };
        info.hooks = hookMaskOf<T>();
        info_ = &ComponentRegistry::instance().add(std::move(info));
    }

    /// An editor-set field backed by a member. Throws EngineError for "type" and "enabled", the
    /// keys of a component entry that the scene format keeps for itself.
    template <class V> ComponentType& field(const std::string& name, V T::*member) {
        if (name == "type" || name == "enabled")
            throw EngineError("field name '" + name + "' of " + info_->name +
                              " is reserved by the scene format");
        info_->fields.push_back(FieldInfo{name,
                                          [member, name](Component& c, const Json& j, ReferenceResolver& r) {
                                              FieldCodec<V>::read(static_cast<T&>(c).*member, j, r, name);
                                          },
                                          [member](const Component& c, const ReferenceResolver& r) {
                                              return FieldCodec<V>::write(static_cast<const T&>(c).*member,
                                                                          r);
                                          }});
        return *this;
    }
    /// An editor-set property backed by a getter and a setter (no references).
    template <class V>
    ComponentType& property(const std::string& name, V (T::*getter)() const, void (T::*setter)(V)) {
        info_->fields.push_back(FieldInfo{name,
                                          [setter, name](Component& c, const Json& j, ReferenceResolver&) {
                                              (static_cast<T&>(c).*setter)(readFieldValue<V>(j, name));
                                          },
                                          [getter](const Component& c, const ReferenceResolver&) {
                                              return Json((static_cast<const T&>(c).*getter)());
                                          }});
        return *this;
    }
    ComponentType& operation(const std::string& name, void (T::*fn)()) {
        info_->operations[name] = [fn](Component& c) { (static_cast<T&>(c).*fn)(); };
        return *this;
    }
    ComponentType& routine(const std::string& name, Routine (T::*fn)()) {
        info_->routines[name] = [fn](Component& c) { return (static_cast<T&>(c).*fn)(); };
        return *this;
    }

private:
    TypeInfo* info_;
};

template <class T> T* ReferenceResolver::resolveAs(const std::string& path) {
    SceneObject* object = resolve(path);
    if constexpr (std::is_same_v<T, SceneObject>) {
        return object;
    } else if constexpr (std::is_same_v<T, Transform>) {
        return &object->transform();
    } else {
        T* c = object->getComponent<T>();
        if (!c) {
            const TypeInfo* info = ComponentRegistry::instance().find(std::type_index(typeid(T)));
            throw EngineError("object '" + path + "' has no " + (info ? info->name : std::string("such")) +
                              " component");
        }
        return c;
    }
}

} // namespace engine
