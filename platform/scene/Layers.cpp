#include "platform/scene/Layers.h"

#include "platform/scene/ProjectSettings.h"

namespace platform {

namespace {

// The index of name in a project's name list, or -1.
int indexOf(const std::vector<std::string>& names, std::string_view name) {
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return int(i);
    }
    return -1;
}

// The name at index, or "" when index is outside the list.
std::string nameAt(const std::vector<std::string>& names, int index) {
    if (index < 0 || size_t(index) >= names.size()) return {};
    return names[size_t(index)];
}

}  // namespace

int Layers::byName(std::string_view name) {
    if (name.empty()) return -1;
    return indexOf(ProjectSettings::current().layers, name);
}

std::string Layers::nameOf(int layer) { return nameAt(ProjectSettings::current().layers, layer); }

int Layers::sortingLayerByName(std::string_view name) {
    return indexOf(ProjectSettings::current().sortingLayers, name);
}

int Layers::sortingLayerOrDefault(std::string_view name) {
    const int index = sortingLayerByName(name);
    return index < 0 ? 0 : index;
}

std::string Layers::sortingLayerName(int index) { return nameAt(ProjectSettings::current().sortingLayers, index); }

}  // namespace platform
