#pragma once
// A component of which one instance counts: the first one created (or, when none
// has been created yet, the first active one found in the loaded scenes). A later
// copy says so in the log and stays out of the way; it is not removed.
#include <string>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"

namespace Tesselink {

template <class T>
class SingletonComponent : public engine::Component {
  public:
    static T* Instance() {
        if (T* cached = instance.get()) return cached;
        T* found = engine::GameObject::FindObjectOfType<T>();
        instance = found;
        return found;
    }
    static bool Exists() { return Instance() != nullptr; }

    bool SetInstance() {
        T* self = GetComponent<T>();
        if (instance && instance.get() != self) {
            engine::Log::Warning("[SingletonComponent] Instance already set for type " +
                                 engine::detail::ShortTypeName(typeid(T)));
            return false;
        }
        instance = self;
        return true;
    }

    void Awake() override { OnCreated(); }

  protected:
    // What creation does; a derived type may do more (or less).
    virtual void OnCreated() { SetInstance(); }

    static inline engine::Ref<T> instance;
};

}  // namespace Tesselink
