/*
 * Turns untrusted JSON bodies into checked requests and stored values back into JSON. ParseSave
 * and ParseKey both parse the object and read the key first, then go through the remaining members
 * and refuse any they don't know. The helpers report a problem as a text, empty meaning success,
 * and the first problem found becomes the request's `error`. Merge states the rules for combining
 * two saves, and ToJson builds the reply.
 */
#include "cloud/save_record.h"

#include <algorithm>

namespace cloud {

namespace {

using nlohmann::json;

bool IsKeyMember(const std::string& name) { return name == "appID" || name == "authP" || name == "usrID"; }

// Reads the three key members; returns a reason when one is missing or unfit.
std::string ReadKey(const json& body, PlayerKey& key) {
    struct Member {
        const char* name;
        std::string* target;
        bool mayBeEmpty;
    };
    // Only authP may be empty, but it must still be present as a string.
    const Member members[] = {{"appID", &key.appId, false}, {"authP", &key.authP, true}, {"usrID", &key.usrId, false}};
    for (const Member& m : members) {
        auto it = body.find(m.name);
        if (it == body.end()) return std::string("missing member \"") + m.name + "\"";
        if (!it->is_string()) return std::string("member \"") + m.name + "\" must be a string";
        const auto& text = it->get_ref<const std::string&>();
        if (text.empty() && !m.mayBeEmpty) return std::string("member \"") + m.name + "\" must not be empty";
        // size() counts UTF-8 bytes, not characters, so 256 passes and 129 two-byte letters (258)
        // do not.
        if (text.size() > MAX_KEY_LENGTH)
            return std::string("member \"") + m.name + "\" is longer than " + std::to_string(MAX_KEY_LENGTH) + " bytes";
        // The PostgreSQL store passes keys as C strings, which end at the first NUL, so two
        // different keys could otherwise name the same save.
        if (text.find('\0') != std::string::npos)
            return std::string("member \"") + m.name + "\" must not contain a NUL character";
        *m.target = text;
    }
    return {};
}

// An integer member within [0, max]; the reason when it is not.
std::string ReadNumber(const json& value, const std::string& name, int64_t max, int64_t& out) {
    // Decides by the JSON type, not the value: 5 passes, while 5.0 and "5" are refused.
    if (!value.is_number_integer()) return "member \"" + name + "\" must be an integer";
    // The parser stores non-negative integers as unsigned. Comparing before the cast matters:
    // 18446744073709551615 read as int64_t would turn into -1.
    if (value.is_number_unsigned()) {
        auto v = value.get<uint64_t>();
        if (v > static_cast<uint64_t>(max)) return "member \"" + name + "\" is above " + std::to_string(max);
        out = static_cast<int64_t>(v);
        return {};
    }
    auto v = value.get<int64_t>();
    if (v < 0) return "member \"" + name + "\" is negative";
    if (v > max) return "member \"" + name + "\" is above " + std::to_string(max);
    out = v;
    return {};
}

// Parses the body as a JSON object; the reason when it is not one.
std::string ParseObject(std::string_view body, json& out) {
    // The last argument turns exceptions off, so bad input gives a discarded value instead of a
    // throw.
    out = json::parse(body.begin(), body.end(), nullptr, false);
    if (out.is_discarded()) return "body is not valid JSON";
    if (!out.is_object()) return "body is not a JSON object";
    return {};
}

}  // namespace

SaveValues Merge(const SaveValues& stored, const SaveValues& incoming) {
    SaveValues merged;
    // With 500 stored, an incoming 120 gives 120 and an absent balance leaves 500.
    merged.coins = incoming.coins ? incoming.coins : stored.coins;
    merged.no_ad = std::max(stored.no_ad, incoming.no_ad);
    // A position the client left out is 0 and so cannot lower the stored one: 40 stored and 35 or
    // nothing sent both give 40.
    for (size_t i = 0; i < merged.positions.size(); ++i)
        merged.positions[i] = std::max(stored.positions[i], incoming.positions[i]);
    return merged;
}

SaveRequest ParseSave(std::string_view body) {
    SaveRequest request;
    json doc;
    if (std::string e = ParseObject(body, doc); !e.empty()) return {.error = e};
    // Returns a fresh object, so key members already read do not leak into a refused request.
    if (std::string e = ReadKey(doc, request.key); !e.empty()) return {.error = e};
    for (const auto& [name, value] : doc.items()) {
        if (IsKeyMember(name)) continue;
        int64_t number = 0;
        std::string e;
        if (name == "coins") {
            e = ReadNumber(value, name, MAX_COINS, number);
            // On a refused value `number` is still 0; the check after the branches drops the whole
            // request, so that 0 is never used.
            request.values.coins = number;
        } else if (name == "no_ad") {
            e = ReadNumber(value, name, 1, number);
            request.values.no_ad = static_cast<int>(number);
        } else {
            auto it = std::find(POSITION_MEMBERS.begin(), POSITION_MEMBERS.end(), name);
            if (it == POSITION_MEMBERS.end()) {
                e = "unknown member \"" + name + "\"";
            } else {
                e = ReadNumber(value, name, MAX_POSITION, number);
                // The index in POSITION_MEMBERS is the index in `positions`: "pos_es" is found at
                // 2 and fills positions[2].
                request.values.positions[it - POSITION_MEMBERS.begin()] = number;
            }
        }
        if (!e.empty()) return {.error = e};
    }
    return request;
}

KeyRequest ParseKey(std::string_view body) {
    KeyRequest request;
    json doc;
    if (std::string e = ParseObject(body, doc); !e.empty()) return {.error = e};
    if (std::string e = ReadKey(doc, request.key); !e.empty()) return {.error = e};
    for (const auto& [name, value] : doc.items())
        if (!IsKeyMember(name)) return {.error = "unknown member \"" + name + "\""};
    return request;
}

// ordered_json keeps the order of insertion, where plain json would sort the names. An absent
// balance is sent as 0.
nlohmann::ordered_json ToJson(const SaveValues& values) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["coins"] = values.coins.value_or(0);
    out["no_ad"] = values.no_ad;
    for (size_t i = 0; i < POSITION_MEMBERS.size(); ++i) out[std::string(POSITION_MEMBERS[i])] = values.positions[i];
    return out;
}

}  // namespace cloud
