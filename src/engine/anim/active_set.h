#pragma once
#include <algorithm>
#include <vector>

#include "engine/core/ref.h"

namespace engine::detail {

// Components of one kind that are enabled on active objects, in the order they
// were enabled. Ticking goes over a snapshot of Refs, so a tick may enable,
// disable or destroy anything.
template <class T>
class ActiveSet {
public:
    static void Add(T* c) {
        auto& l = List();
        if (std::find(l.begin(), l.end(), c) == l.end()) l.push_back(c);
    }
    static void Remove(T* c) { std::erase(List(), c); }
    // The members as they are now, into a list kept by the type: ticking every
    // frame takes a snapshot (a tick may add or remove members) without
    // allocating. Valid until the next Snapshot of the same type.
    static const std::vector<Ref<T>>& Snapshot() {
        static std::vector<Ref<T>> out;
        out.clear();
        for (T* c : List()) out.emplace_back(c);
        return out;
    }
    static std::vector<T*>& List() {
        static std::vector<T*> list;
        return list;
    }
};

}  // namespace engine::detail
