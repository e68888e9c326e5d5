#pragma once

#include <string>
#include <type_traits>

#include "platform/scene/Object.h"

namespace platform {

// A data record of a bundle: JSON whose meta "type" names a record type registered with
// Bundles::registerDataType<T>(typeName).
//
// A record type may derive from DataAsset itself; the loaded object is then that type, so
// loadAsset<T>() finds it directly. Any other record is held inside a DataRecord<T>; value<T>()
// reaches the record either way.
class DataAsset : public Object {
public:
    explicit DataAsset(std::string name = {}) : Object(std::move(name)) {}

    // The registered type name the record was read as.
    const std::string& typeName() const { return m_typeName; }
    void setTypeName(std::string typeName) { m_typeName = std::move(typeName); }

    // The record when it is a T, else nullptr.
    template <class T>
    const T* value() const;
    template <class T>
    T* value() {
        return const_cast<T*>(static_cast<const DataAsset*>(this)->value<T>());
    }

private:
    std::string m_typeName;
};

// The asset form of a record type that does not derive from DataAsset.
template <class T>
class DataRecord final : public DataAsset {
public:
    T& record() { return m_record; }
    const T& record() const { return m_record; }

private:
    T m_record{};
};

template <class T>
const T* DataAsset::value() const {
    if constexpr (std::is_base_of_v<DataAsset, T>) {
        return dynamic_cast<const T*>(this);
    } else {
        auto* holder = dynamic_cast<const DataRecord<T>*>(this);
        return holder ? &holder->record() : nullptr;
    }
}

}  // namespace platform
