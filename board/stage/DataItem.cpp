/*
 * Turns a cell's optional drop path into JSON and back, and compiles the grid's converter; a null
 * path is written as a default PathData, so it comes back non-null after a round trip.
 */
#include "board/stage/DataItem.h"

#include <memory>

#include "platform/json/Converter.h"

using tovanest::stage::PathData;

void platform::json::Converter<std::shared_ptr<PathData>>::write(const std::shared_ptr<PathData>& v, Value& out) {
    if (v)
        Converter<PathData>::write(*v, out);
    else
        Converter<PathData>::write(PathData{}, out);
}

bool platform::json::Converter<std::shared_ptr<PathData>>::read(const Value& in, std::shared_ptr<PathData>& v) {
    // Refusing here leaves the caller's v untouched.
    if (!detail::isObject(in)) return false;
    auto path = std::make_shared<PathData>();
    Converter<PathData>::read(in, *path);
    v = std::move(path);
    return true;
}

PJ_RECORD_CONVERTER_BODY(tovanest::stage::ArrayDataItem)
