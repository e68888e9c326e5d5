#include "platform/scene/Layers.h"

#include "platform/scene/ProjectSettings.h"

namespace platform {

int Layers::byName(std::string_view name) {
    if (name.empty()) return -1;
    const auto& layers = ProjectSettings::current().layers;
    for (size_t i = 0; i < layers.size(); ++i) {
        if (layers[i] == name) return int(i);
    }
    return -1;
}

std::string Layers::nameOf(int layer) {
    const auto& layers = ProjectSettings::current().layers;
    if (layer < 0 || size_t(layer) >= layers.size()) return {};
    return layers[size_t(layer)];
}

int Layers::sortingLayerByName(std::string_view name) {
    const auto& layers = ProjectSettings::current().sortingLayers;
    for (size_t i = 0; i < layers.size(); ++i) {
        if (layers[i] == name) return int(i);
    }
    return -1;
}

std::string Layers::sortingLayerName(int index) {
    const auto& layers = ProjectSettings::current().sortingLayers;
    if (index < 0 || size_t(index) >= layers.size()) return {};
    return layers[size_t(index)];
}

}  // namespace platform
