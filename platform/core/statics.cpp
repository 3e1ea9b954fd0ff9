// Statics registry: typed pointers with their initial values, addressed by text.
#include "platform/core/statics.h"

#include <fmt/format.h>

#include <charconv>
#include <cstdlib>
#include <map>
#include <variant>

namespace cubi {
namespace {

// Exposes program variables by name so they can be listed, read and written as text, and put back
// to their starting values. Registration stores a typed pointer and a copy of the values held at
// that moment. Read() and Write() resolve the name through Lookup(), which uses Split() to
// separate a subscript, then try each pointer type in turn. The table does not own the variables,
// so they must outlive its use of them.
struct Entry {
    std::variant<int*, float*, bool*, std::string*> ptr;
    std::variant<std::vector<int>, std::vector<float>, std::vector<bool>, std::vector<std::string>> initial;
    int count = 1;  // > 1 or array flag for arrays
    bool isArray = false;
};

std::map<std::string, Entry>& Table() {
    static std::map<std::string, Entry> t;
    return t;
}

template <class T>
void Add(const std::string& name, T* p, int count, bool isArray) {
    Entry e;
    e.ptr = p;
    // This copy is what ResetAll() restores, so register a variable before anything changes it.
    e.initial = std::vector<T>(p, p + count);
    e.count = count;
    e.isArray = isArray;
    // A repeated name replaces the earlier entry, its saved values included.
    Table()[name] = std::move(e);
}

// Splits "A.B[3]" into ("A.B", 3); index -1 when there is no subscript.
bool Split(const std::string& name, std::string& base, int& index) {
    index = -1;
    std::size_t lb = name.find('[');
    if (lb == std::string::npos) {
        base = name;
        return true;
    }
    if (name.back() != ']') return false;
    base = name.substr(0, lb);
    // The text between the brackets: for "A.B[3]" lb is 3 and the size 6, giving one character
    // from position 4.
    std::string num = name.substr(lb + 1, name.size() - lb - 2);
    auto [p, ec] = std::from_chars(num.data(), num.data() + num.size(), index);
    // from_chars() stops at the first character it can't use, so the end check refuses "3x"; it
    // also accepts a minus sign, hence the range check.
    return ec == std::errc() && p == num.data() + num.size() && index >= 0;
}

const Entry* Lookup(const std::string& name, int& index) {
    std::string base;
    if (!Split(name, base, index)) return nullptr;
    auto it = Table().find(base);
    if (it == Table().end()) return nullptr;
    const Entry& e = it->second;
    if (e.isArray) {
        // An array named without a subscript arrives with -1 and is refused here; a subscript on a
        // single value is refused below.
        if (index < 0 || index >= e.count) return nullptr;
    } else if (index != -1) {
        return nullptr;
    } else {
        // A single value is treated as element 0, so Read() and Write() index both kinds alike.
        index = 0;
    }
    return &e;
}

}  // namespace

void Statics::Register(const std::string& name, int* v) {
    Add(name, v, 1, false);
}
void Statics::Register(const std::string& name, float* v) {
    Add(name, v, 1, false);
}
void Statics::Register(const std::string& name, std::string* v) {
    Add(name, v, 1, false);
}
void Statics::Register(const std::string& name, bool* v) {
    Add(name, v, 1, false);
}
void Statics::RegisterArray(const std::string& name, int* v, int count) {
    Add(name, v, count, true);
}
void Statics::RegisterArray(const std::string& name, bool* v, int count) {
    Add(name, v, count, true);
}
void Statics::RegisterArray(const std::string& name, float* v, int count) {
    Add(name, v, count, true);
}

bool Statics::Has(const std::string& name) {
    int i;
    return Lookup(name, i) != nullptr;
}

std::optional<std::string> Statics::Read(const std::string& name) {
    int i;
    const Entry* e = Lookup(name, i);
    if (!e) return std::nullopt;
    if (auto p = std::get_if<int*>(&e->ptr)) return std::to_string((*p)[i]);
    // "{}" gives the shortest text that reads back as the same float.
    if (auto p = std::get_if<float*>(&e->ptr)) return fmt::format("{}", (*p)[i]);
    if (auto p = std::get_if<bool*>(&e->ptr)) return std::string((*p)[i] ? "true" : "false");
    return std::get<std::string*>(e->ptr)[i];
}

bool Statics::Write(const std::string& name, const std::string& text) {
    int i;
    const Entry* e = Lookup(name, i);
    if (!e) return false;
    if (auto p = std::get_if<int*>(&e->ptr)) {
        int v;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        // The whole text must be a number that fits in an int; "12abc" or empty text leaves the
        // variable untouched.
        if (ec != std::errc() || end != text.data() + text.size()) return false;
        (*p)[i] = v;
        return true;
    }
    if (auto p = std::get_if<float*>(&e->ptr)) {
        char* end = nullptr;
        float v = std::strtof(text.c_str(), &end);
        // Empty text needs its own test: strtof() would stop at the start, which is also the end,
        // and pass it as 0.
        if (text.empty() || end != text.c_str() + text.size()) return false;
        (*p)[i] = v;
        return true;
    }
    if (auto p = std::get_if<bool*>(&e->ptr)) {
        if (text == "true" || text == "1" || text == "True")
            (*p)[i] = true;
        else if (text == "false" || text == "0" || text == "False")
            (*p)[i] = false;
        else
            return false;
        return true;
    }
    std::get<std::string*>(e->ptr)[i] = text;
    return true;
}

void Statics::ResetAll() {
    // A plain reference, not a structured binding: clang 14 cannot capture those in a lambda.
    for (auto& entry : Table()) {
        auto& e = entry.second;
        std::visit(
            [&](auto* p) {
                using T = std::remove_pointer_t<decltype(p)>;
                // T follows the pointer's type, and Add() fills ptr and initial from the same T,
                // so this get matches. A mismatch would throw.
                const auto& init = std::get<std::vector<T>>(e.initial);
                for (int k = 0; k < e.count; ++k) p[k] = init[static_cast<std::size_t>(k)];
            },
            e.ptr);
    }
}

std::vector<std::string> Statics::Names() {
    std::vector<std::string> out;
    // Names come out sorted. An array is listed once without a subscript, and Read() needs one
    // added.
    for (const auto& [k, v] : Table()) out.push_back(k);
    return out;
}

}  // namespace cubi
