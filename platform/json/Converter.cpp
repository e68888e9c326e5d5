/*
 * Holds the parts of the converters that look inside a Value, so the templates in Converter.h can
 * work with its name alone. Integer and enum reads funnel into readIntegerBits, which checks kind
 * and range and hands back raw bits for the template to cast. Reads test the kind first and assign
 * the destination only once the value is known to fit, so a refused value leaves it as it was.
 */
#include "platform/json/Converter.h"

#include <cmath>
#include <limits>

#include "platform/json/Value.h"

namespace platform::json {

namespace detail {

bool isObject(const Value& in) { return in.is_object(); }

bool isArray(const Value& in) { return in.is_array(); }

std::size_t arraySize(const Value& in) { return in.size(); }

const Value& arrayElement(const Value& in, std::size_t index) { return in[index]; }

void makeObject(Value& out) { out = Value::object(); }

void makeArray(Value& out) { out = Value::array(); }

// The reference points into the array. A later append may move the elements, so the list writers
// fill each one before adding the next.
Value& appendNull(Value& out) {
    out.push_back(Value());
    return out.back();
}

// The pointer refers into `in` and is good only while that object stays unchanged.
const Value* findMember(const Value& in, std::string_view name) {
    const auto it = in.find(std::string(name));
    return it != in.end() ? &*it : nullptr;
}

Value& nullMember(Value& out, std::string_view name) {
    Value& member = out[std::string(name)];
    member = nullptr;
    return member;
}

void writeSigned(std::int64_t v, Value& out) { out = v; }

void writeUnsigned(std::uint64_t v, Value& out) { out = v; }

bool readIntegerBits(const Value& in, bool isSigned, std::int64_t min, std::uint64_t max, int digits,
                     std::uint64_t& bits) {
    // Must come before the is_number_integer test, which is also true for unsigned values; values
    // above the int64 range would be misread there.
    if (in.is_number_unsigned()) {
        const auto v = in.get<std::uint64_t>();
        if (v > max) return false;
        bits = v;
        return true;
    }
    if (in.is_number_integer()) {
        const auto v = in.get<std::int64_t>();
        if (isSigned) {
            if (v < min || v > static_cast<std::int64_t>(max)) return false;
        } else {
            if (v < 0 || static_cast<std::uint64_t>(v) > max) return false;
        }
        bits = static_cast<std::uint64_t>(v);
        return true;
    }
    if (in.is_number_float()) {
        const double d = in.get<double>();
        if (!std::isfinite(d) || d != std::trunc(d)) return false;
        // Compare against 2^k bounds computed in double, which are exact.
        const double lo = static_cast<double>(min);
        // For int64 max itself rounds up to 2^63 as a double, so testing d > max would let 2^63
        // through; digits = 63 gives that bound exactly and >= refuses it.
        const double hiExclusive = std::ldexp(1.0, digits);
        if (d < lo || d >= hiExclusive) return false;
        // A negative double goes through int64 first, because converting it straight to an
        // unsigned type is undefined.
        bits = isSigned ? static_cast<std::uint64_t>(static_cast<std::int64_t>(d)) : static_cast<std::uint64_t>(d);
        return true;
    }
    return false;
}

}  // namespace detail

void Converter<bool>::write(const bool& v, Value& out) { out = v; }

bool Converter<bool>::read(const Value& in, bool& v) {
    if (!in.is_boolean()) return false;
    v = in.get<bool>();
    return true;
}

void Converter<float>::write(const float& v, Value& out) { out = detail::floatToDocumentDouble(v); }

bool Converter<float>::read(const Value& in, float& v) {
    if (!in.is_number()) return false;
    const double d = in.get<double>();
    // This is (2 - 2^-24) * 2^127, halfway between the largest float and 2^128. The tie itself
    // would round to infinity, hence >= below.
    const double overflow = std::ldexp(2.0 - std::ldexp(1.0, -24), 127);
    if (std::isfinite(d) && std::fabs(d) >= overflow) return false;
    v = static_cast<float>(d);
    return true;
}

void Converter<double>::write(const double& v, Value& out) { out = v; }

bool Converter<double>::read(const Value& in, double& v) {
    if (!in.is_number()) return false;
    v = in.get<double>();
    return true;
}

void Converter<std::string>::write(const std::string& v, Value& out) { out = v; }

bool Converter<std::string>::read(const Value& in, std::string& v) {
    if (in.is_null()) {
        v.clear();
        return true;
    }
    if (!in.is_string()) return false;
    v = in.get_ref<const std::string&>();
    return true;
}

}  // namespace platform::json
