#pragma once
// A cache that keeps its most recently used entries up to a size in bytes: adding past
// the cap drops the least recently used ones. Entries may still be in use elsewhere
// when they leave (values are shared pointers); they only stop being kept here.
#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>

namespace engine {

template <class Value>
class LruCache {
public:
    explicit LruCache(size_t capBytes) : _cap(capBytes) {}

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
        while (_bytes > _cap && _order.size() > 1) {
            _bytes -= _order.back().bytes;
            _index.erase(_order.back().key);
            _order.pop_back();
            ++_evictions;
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
    size_t _bytes = 0;
    std::list<Entry> _order;  // most recent first
    std::unordered_map<std::string, typename std::list<Entry>::iterator> _index;
    uint64_t _hits = 0, _misses = 0, _evictions = 0;
};

}  // namespace engine
