#pragma once
// Multicast event. Handlers are identified by (object, member function) or by a free
// function, so Remove takes away exactly one subscription of that same handler on that
// same object (the most recent one when it was added twice).
//
// Raising while handlers change is safe: the handlers called are those subscribed when
// Raise began; one removed during the raise is not called any more, one added during
// the raise is called from the next raise on.
//
// Lambdas can be subscribed with an owner pointer as their identity:
//   ev.Add(this, [this](int v) { ... });   ...   ev.RemoveAll(this);
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

template <class... Args>
class Event {
public:
    template <class T>
    void Add(T* object, void (T::*method)(Args...)) {
        Push(object, KeyOf(method), [object, method](Args... a) { (object->*method)(a...); });
    }
    template <class T>
    void Remove(T* object, void (T::*method)(Args...)) {
        RemoveOne(object, KeyOf(method));
    }

    void Add(void (*fn)(Args...)) { Push(nullptr, KeyOf(fn), fn); }
    void Remove(void (*fn)(Args...)) { RemoveOne(nullptr, KeyOf(fn)); }

    // A callable owned by `owner`; removed with RemoveAll(owner).
    void Add(const void* owner, std::function<void(Args...)> fn) { Push(owner, Key{}, std::move(fn)); }
    void RemoveAll(const void* owner) {
        for (auto& e : _entries)
            if (e->object == owner) e->alive = false;
        Compact();
    }

    void Clear() {
        for (auto& e : _entries) e->alive = false;
        _entries.clear();
    }
    size_t Count() const { return _entries.size(); }
    explicit operator bool() const { return !_entries.empty(); }

    void Raise(Args... args) {
        auto snapshot = _entries;  // shared entries: removal marks them dead
        for (auto& e : snapshot)
            if (e->alive) e->fn(args...);
    }
    void operator()(Args... args) { Raise(args...); }

private:
    using Key = std::array<unsigned char, 2 * sizeof(void*)>;
    struct Entry {
        const void* object;
        Key key;
        std::function<void(Args...)> fn;
        bool alive = true;
    };

    template <class F>
    static Key KeyOf(F f) {
        static_assert(sizeof(F) <= sizeof(Key));
        Key k{};
        std::memcpy(k.data(), &f, sizeof(F));
        return k;
    }
    void Push(const void* object, Key key, std::function<void(Args...)> fn) {
        _entries.push_back(std::make_shared<Entry>(Entry{object, key, std::move(fn)}));
    }
    void RemoveOne(const void* object, const Key& key) {
        for (auto it = _entries.rbegin(); it != _entries.rend(); ++it) {
            if ((*it)->object == object && (*it)->key == key) {
                (*it)->alive = false;
                _entries.erase(std::next(it).base());
                return;
            }
        }
    }
    void Compact() {
        std::erase_if(_entries, [](auto& e) { return !e->alive; });
    }

    std::vector<std::shared_ptr<Entry>> _entries;
};

}  // namespace engine
