/*
 * Holds the untyped half of the record conversions: the templates in Json.h pass a plain function
 * pointer and a void pointer, so parsing and dumping are compiled once, not per record type.
 */
#include "platform/json/Json.h"

#include "platform/json/Document.h"
#include "platform/json/Value.h"

namespace platform::json::detail {

std::string dumpWritten(void (*write)(const void* source, Value& out), const void* source) {
    Value out;
    write(source, out);
    return dumpCompact(out);
}

bool readParsedObject(std::string_view text, std::string* error, void (*read)(void* target, const Value& doc),
                      void* target) {
    auto doc = parse(text, error);
    if (!doc) return false;
    // parse accepts any JSON value, so a text like "[1]" gets this far.
    if (!doc->is_object()) {
        if (error) *error = std::string("JSON top level is ") + doc->type_name() + ", not an object";
        return false;
    }
    read(target, *doc);
    return true;
}

}  // namespace platform::json::detail
