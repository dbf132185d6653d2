#pragma once
// A cache that keeps its most recently used entries up to a size in bytes: adding past
// the cap drops the least recently used ones. An entry that the optional `inUse` test
// says is still in use elsewhere stays (and counts): dropping it would free nothing,
// and a second look-up would only make a copy of it.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>

namespace engine {

template <class Value>
class LruCache {
public:
    explicit LruCache(size_t capBytes, std::function<bool(const Value&)> inUse = {})
        : _cap(capBytes), _inUse(std::move(inUse)) {}

    // The value under key (now the most recent), or nullptr.
    const Value* Find(const std::string& key) {
        auto it = _index.find(key);
        if (it == _index.end()) {
            ++_misses;
            return nullptr;
        }
        ++_hits;
        _order.splice(_order.begin(), _order, it->second);
        return &it->second->value;
    }
    // Adds (or replaces) an entry, then drops the least recent unused ones while over
    // the cap; entries in use that keep it over stay until a later Put.
    void Put(const std::string& key, Value value, size_t bytes) {
        if (auto it = _index.find(key); it != _index.end()) {
            _bytes -= it->second->bytes;
            _order.erase(it->second);
            _index.erase(it);
        }
        _order.push_front({key, std::move(value), bytes});
        _index[key] = _order.begin();
        _bytes += bytes;
        // The newest entry stays even when it alone is over the cap.
        for (auto it = std::prev(_order.end()); _bytes > _cap && it != _order.begin();) {
            auto older = std::prev(it);
            if (!_inUse || !_inUse(it->value)) {
                _bytes -= it->bytes;
                _index.erase(it->key);
                _order.erase(it);
                ++_evictions;
            }
            it = older;
        }
    }
    void Clear() {
        _order.clear();
        _index.clear();
        _bytes = 0;
    }

    size_t Count() const { return _order.size(); }
    size_t Bytes() const { return _bytes; }
    size_t CapBytes() const { return _cap; }
    uint64_t Hits() const { return _hits; }
    uint64_t Misses() const { return _misses; }
    uint64_t Evictions() const { return _evictions; }

private:
    struct Entry {
        std::string key;
        Value value;
        size_t bytes;
    };
    size_t _cap;
    std::function<bool(const Value&)> _inUse;
    size_t _bytes = 0;
    std::list<Entry> _order;  // most recent first
    std::unordered_map<std::string, typename std::list<Entry>::iterator> _index;
    uint64_t _hits = 0, _misses = 0, _evictions = 0;
};

}  // namespace engine
