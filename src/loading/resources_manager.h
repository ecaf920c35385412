#pragma once
// Fetches resources by name, either from the built-in store or from a content
// server. Always held by shared_ptr: running fetches keep their manager alive.
#include <memory>

#include "engine/core/routine.h"
#include "loading/resource.h"
#include "loading/task_with_data.h"

namespace quiz {

class ResourcesManager : public std::enable_shared_from_this<ResourcesManager> {
public:
    virtual ~ResourcesManager() = default;

    // Fills resource.payload from what is at hand now.
    virtual void LoadSync(ResourceBase& resource) = 0;
    // Fills it across frames; true when it ended with a result.
    virtual engine::Task<bool> LoadAsync(std::shared_ptr<ResourceBase> resource) = 0;

    template <class R>
    std::shared_ptr<R> Get() {
        auto r = std::make_shared<R>();
        LoadSync(*r);
        return r;
    }
    template <class R>
    std::shared_ptr<R> Get(const IResource& resObj) {
        auto r = std::make_shared<R>();
        r->SetResourceObject(resObj);
        LoadSync(*r);
        return r;
    }

    template <class R>
    std::shared_ptr<TaskWithData<std::shared_ptr<R>>> GetAsync(bool trySync) {
        if (trySync)
            if (auto r = Get<R>(); r->PayloadSize() > 0) return TaskWithData<std::shared_ptr<R>>::Start(Ready(r));
        return TaskWithData<std::shared_ptr<R>>::Start(Fetch(shared_from_this(), std::make_shared<R>()));
    }
    template <class R>
    std::shared_ptr<TaskWithData<std::shared_ptr<R>>> GetAsync(const IResource& resObj, bool trySync) {
        if (trySync)
            if (auto r = Get<R>(resObj); r->PayloadSize() > 0)
                return TaskWithData<std::shared_ptr<R>>::Start(Ready(r));
        auto r = std::make_shared<R>();
        r->SetResourceObject(resObj);
        return TaskWithData<std::shared_ptr<R>>::Start(Fetch(shared_from_this(), r));
    }

private:
    // Hands over a resource that is already filled, one frame later like any task.
    template <class R>
    static engine::Task<std::shared_ptr<R>> Ready(std::shared_ptr<R> r) {
        co_await engine::NextFrame{};
        co_return r;
    }
    template <class R>
    static engine::Task<std::shared_ptr<R>> Fetch(std::shared_ptr<ResourcesManager> self, std::shared_ptr<R> r) {
        engine::Task<bool> load = self->LoadAsync(r);
        const bool ok = co_await load;
        co_return ok ? r : nullptr;
    }
};

}  // namespace quiz
